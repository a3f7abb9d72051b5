#pragma once
#include <cstddef>
#include <string>

#include "audio/AudioBackend.h"

namespace korvane {

// The one persistent player of background playlists: plays a playlist's clips in order,
// starts again at the first after the last when the playlist loops, and stops otherwise.
// It plays through AudioSystem::Instance() and plays nothing while there is none.
class PlaylistPlayer {
public:
    PlaylistPlayer();
    ~PlaylistPlayer();
    PlaylistPlayer(const PlaylistPlayer&) = delete;
    PlaylistPlayer& operator=(const PlaylistPlayer&) = delete;

    static PlaylistPlayer* Instance();
    bool IsRegistered() const { return _registered; }

    // False (and nothing starts) when the playlist is not in the setup.
    bool StartPlaylist(const std::string& playlistName);
    void StopPlaylist();
    bool IsPlaying() const;
    // Empty when nothing plays.
    const std::string& CurrentPlaylistName() const { return _playlist; }
    size_t CurrentClipIndex() const { return _clip; }
    AudioBackend::VoiceId CurrentVoice() const { return _voice; }

    void RefreshVolume();
    void Update(double dt);

private:
    bool StartClip(size_t index);

    bool _registered = false;
    std::string _playlist;
    size_t _clip = 0;
    AudioBackend::VoiceId _voice = AudioBackend::kNoVoice;
};

} // namespace korvane
