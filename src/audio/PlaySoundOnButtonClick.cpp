#include "audio/PlaySoundOnButtonClick.h"

namespace korvane {

SoundManager::eSoundDefine PlaySoundOnButtonClick::soundClipToPlay() {
    if (_soundClipToPlay == SoundManager::eSoundDefine::INVALID)
        _soundClipToPlay = Utility::StringToEnum(soundClipToPlayAsString, SoundManager::eSoundDefine::INVALID);
    return _soundClipToPlay;
}

void PlaySoundOnButtonClick::OnButtonClicked() { (void)SoundManager::PlaySound(soundClipToPlay()); }

} // namespace korvane
