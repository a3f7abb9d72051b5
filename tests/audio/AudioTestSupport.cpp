/*
 * Steps the audio system, then the playlist player if given, through fixed frames of 1/60 second.
 */
#include "AudioTestSupport.h"

#include "audio/PlaylistPlayer.h"

namespace korvane::testing_audio {

void AudioFixture::RunFrames(AudioSystem& system, int frames, PlaylistPlayer* player) {
    for (int i = 0; i < frames; ++i) {
        system.Update(1.0 / 60.0);
        if (player) player->Update(1.0 / 60.0);
    }
}

} // namespace korvane::testing_audio
