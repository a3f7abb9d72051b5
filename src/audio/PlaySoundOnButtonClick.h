#pragma once
#include <string>

#include "audio/SoundManager.h"
#include "platform/Component.h"

namespace korvane {

class Button;

// Attached to a button: plays one sound definition on each click. The definition is named by
// its member name in the interface definition and parsed on first use; a misspelt name plays
// nothing and is parsed again on the next click, so a later fix of the text takes effect.
class PlaySoundOnButtonClick : public Component {
public:
    std::string soundClipToPlayAsString;

    SoundManager::eSoundDefine soundClipToPlay();
    void OnButtonClicked();

    // Before the first frame: listens to the button on the same node.
    void Start() override;
    std::string TypeName() const override { return "PlaySoundOnButtonClick"; }

private:
    SoundManager::eSoundDefine _soundClipToPlay = SoundManager::eSoundDefine::INVALID;
};

} // namespace korvane
