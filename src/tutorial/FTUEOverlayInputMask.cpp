/*
 * Answers touches that must not reach the game: a mask region plays the warning itself, while the
 * full-screen blocker leaves that choice to the manager.
 */
#include "tutorial/FTUEOverlayInputMask.h"

#include "audio/SoundManager.h"
#include "tutorial/FTUEOverlayManager.h"

namespace korvane {

void FTUEOverlayInputMask::InputMaskHit() { SoundManager::PlaySoundAndForget("Korvane_FTUE_wrong"); }

void FTUEOverlayInputMask::OnPointerDown(const PointerEvent&) { InputMaskHit(); }

void FTUEFullscreenBlocker::OnPointerDown(const PointerEvent&) {
    if (auto* m = FTUEOverlayManager::Instance()) m->FullscreenTapped();
}

} // namespace korvane
