#pragma once
#include <string>

#include "platform/Component.h"

namespace korvane {

// The sounds of a highlight: when it comes up, and each time it flashes (while looping audio
// is allowed).
class FTUEHighlightSoundTriggers : public Component {
public:
    bool allowLoopingAudio = true;

    void PlayHighlightAppear();
    void PlayHighlightLoopOnce();
    void AllowLoopingAudio(bool allow) { allowLoopingAudio = allow; }
    std::string TypeName() const override { return "FTUEHighlightSoundTriggers"; }
};

} // namespace korvane
