/*
 * Resolves a configured name to a sound definition and plays it through SoundManager whenever the
 * button on the same node, hooked up in Start, is clicked.
 */
#include "audio/PlaySoundOnButtonClick.h"

#include "platform/Button.h"
#include "platform/Node.h"

namespace korvane {

SoundManager::eSoundDefine PlaySoundOnButtonClick::soundClipToPlay() {
    // INVALID doubles as the not-yet-parsed mark, so once a name has parsed, later changes to the
    // text are ignored.
    if (_soundClipToPlay == SoundManager::eSoundDefine::INVALID)
        _soundClipToPlay = Utility::StringToEnum(soundClipToPlayAsString, SoundManager::eSoundDefine::INVALID);
    return _soundClipToPlay;
}

void PlaySoundOnButtonClick::OnButtonClicked() { (void)SoundManager::PlaySound(soundClipToPlay()); }

void PlaySoundOnButtonClick::Start() {
    Button* button = node() ? node()->GetComponent<Button>() : nullptr;
    if (button == nullptr) {
        Utility::DebugWarning("PlaySoundOnButtonClick on '" + (node() ? node()->name() : std::string("?")) +
                              "' has no button to listen to");
        return;
    }
    button->onClick.Add(this, [this] { OnButtonClicked(); });
}

} // namespace korvane
