#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioSetup.h"

namespace korvane {

// One play of a sound group: which group, which of its variations, and the play's id.
struct SoundPlayHandle {
    uint64_t playId = 0;
    std::string groupName;
    std::string variationName;
};

// A play-and-wait in progress; finished once the sound has ended (or never could start).
class SoundWait {
public:
    SoundWait() = default;
    explicit SoundWait(uint64_t playId) : _playId(playId) {}
    bool Finished() const;
    uint64_t playId() const { return _playId; }

private:
    uint64_t _playId = 0;
};

// The audio package: sound groups with random variations and playlists from the audio setup,
// played on one backend. Effects sound at play volume x group volume x the stored mixer
// volume; playlists (through the PlaylistPlayer) at playlist volume x the stored music volume,
// silent while the music is muted. One instance, reached through Instance().
class AudioSystem {
public:
    struct LoadedPlaylist {
        std::string name;
        float volume = 1.f;
        bool loop = true;
        std::vector<AudioBackend::ClipId> clips;
        std::vector<std::string> clipNames;
    };

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Instance();
    bool IsRegistered() const;

    // The device when one opens (SDL's dummy driver when there is no sound card), else silence.
    static std::unique_ptr<AudioBackend> OpenDefaultBackend();
    // The game's own: default backend and assets/audio/audio_setup.json.
    static std::unique_ptr<AudioSystem> CreateForGame();
    static std::string DefaultSetupPath();

    // Registers every file of the setup (effects as clips, playlist clips streamed; nothing is
    // decoded here); a file that is missing or unusable is warned about and left out.
    // False when the setup file itself was unusable.
    bool LoadSetupFile(const std::string& path);
    void LoadSetup(const AudioSetup& setup);

    AudioBackend& Backend() { return *_backend; }
    bool HasSoundGroup(const std::string& name) const;
    const LoadedPlaylist* FindPlaylist(const std::string& name) const;

    // Plays one variation of the group (empty name: any, drawn at random). Nothing, and no
    // handle, for a group the setup lacks. A looping group plays until it is faded out.
    std::optional<SoundPlayHandle> PlaySound(const std::string& groupName, float volume = 1.f,
                                             double delaySeconds = 0.0, const std::string& variationName = "");
    SoundWait PlaySoundAndWait(const std::string& groupName, float volume = 1.f, double delaySeconds = 0.0);
    // True while the play waits for its delay or sounds.
    bool IsPlaying(uint64_t playId) const;
    bool IsPlaying(const SoundPlayHandle& handle) const { return IsPlaying(handle.playId); }
    // How many plays of the group have started sounding so far (a delayed play counts when
    // its delay is over). Only watched, by the script driver's sound checks.
    uint64_t StartedCount(const std::string& groupName) const;
    const std::map<std::string, uint64_t>& StartedCounts() const { return _started; }
    void FadeOutSound(const SoundPlayHandle& handle, double seconds);
    void StopAllSounds();

    // Music voices for the playlist player.
    AudioBackend::VoiceId PlayMusicClip(const LoadedPlaylist& playlist, size_t index, bool loop);
    float MusicVolume(const LoadedPlaylist& playlist) const;
    float EffectsVolume() const;

    // Puts the stored volumes on every voice now (also done by Update when they change).
    void RefreshVolumes();
    void Update(double dt);

private:
    struct Group {
        std::string name;
        float volume = 1.f;
        bool loop = false;
        std::vector<AudioBackend::ClipId> clips;
        std::vector<std::string> names;
    };
    struct Play {
        std::string group;
        AudioBackend::ClipId clip = AudioBackend::kNoClip;
        float groupVolume = 1.f;
        bool loop = false;
        float volume = 1.f;
        double delay = 0.0;
        AudioBackend::VoiceId voice = AudioBackend::kNoVoice;
    };
    void StartVoice(Play& play);

    std::unique_ptr<AudioBackend> _backend;
    bool _registered = false;
    std::map<std::string, Group> _groups;
    std::map<std::string, LoadedPlaylist> _playlists;
    std::map<uint64_t, Play> _plays;
    std::set<std::string> _warnedUnknown;
    std::map<std::string, uint64_t> _started;
    uint64_t _nextPlayId = 1;
    uint64_t _seenSettingsChange = 0;
};

} // namespace korvane
