#include "audio/SoundManager.h"

// The step-sequence forms of play-and-wait, kept apart so the rest of SoundManager builds
// and runs without the frame loop.
namespace korvane {

namespace {
Sequence WaitFor(SoundWait wait) { co_await Until{[wait] { return wait.Finished(); }}; }
} // namespace

Sequence SoundManager::PlaySoundAndWaitUntilFinished(eSoundDefine soundDefine) {
    return WaitFor(PlaySoundAndGetWait(soundDefine));
}

Sequence SoundManager::PlaySoundAndWaitUntilFinished(const std::string& soundName) {
    return WaitFor(PlaySoundAndGetWait(soundName));
}

} // namespace korvane
