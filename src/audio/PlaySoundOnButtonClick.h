#pragma once
#include <string>

#include "audio/SoundManager.h"

namespace korvane {

// Plays one sound definition each time its button is clicked. The definition is named by its
// member name in the interface definition and parsed on first use; a misspelt name plays
// nothing and is parsed again on the next click, so a later fix of the text takes effect.
class PlaySoundOnButtonClick {
public:
    std::string soundClipToPlayAsString;

    SoundManager::eSoundDefine soundClipToPlay();
    void OnButtonClicked();

private:
    SoundManager::eSoundDefine _soundClipToPlay = SoundManager::eSoundDefine::INVALID;
};

} // namespace korvane
