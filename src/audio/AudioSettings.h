#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// The audio settings that outlive a run: the mixer volume (all sound groups), the music
// volume (playlists) and the music mute. Each may be unset, which tells a first run apart.
// They live in their own small file in the persistent-data directory, written whole to a
// temporary file and renamed over the old one, so a crash never leaves half a file.
class AudioSettings {
public:
    static constexpr const char* kFileName = "audio_settings.json";

    static std::optional<float> MixerVolume();
    static void SetMixerVolume(float volume);
    static std::optional<float> MusicVolume();
    static void SetMusicVolume(float volume);
    static std::optional<bool> MusicMuted();
    static void SetMusicMuted(bool muted);

    // Goes up on every change, so players of sound can tell when to apply volumes again.
    static uint64_t ChangeCount();
    static std::string FilePath();
    // Forgets what was read; the next read loads the file again (as a new run would).
    static void Reload();
};

} // namespace korvane
