/*
 * Passes fixed sound names to SoundManager; allowLoopingAudio is tested at each flash, so a change
 * counts from the next.
 */
#include "tutorial/FTUEHighlightSoundTriggers.h"

#include "audio/SoundManager.h"

namespace korvane {

void FTUEHighlightSoundTriggers::PlayHighlightAppear() { SoundManager::PlaySoundAndForget("Korvane_FTUE_Highlight"); }

void FTUEHighlightSoundTriggers::PlayHighlightLoopOnce() {
    if (allowLoopingAudio) SoundManager::PlaySoundAndForget("Korvane_FTUE_Highlight_Flash");
}

} // namespace korvane
