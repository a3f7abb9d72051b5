#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace korvane {

// Plays nothing, but keeps time like a device would: a voice "finishes" after its clip's
// length in frame time (read from the Ogg headers, or set by a test), so play-and-wait and
// playlists behave the same with no sound card and under a manual clock.
class SilentAudioBackend final : public AudioBackend {
public:
    struct VoiceState {
        ClipId clip = kNoClip;
        std::string path;
        float volume = 0.f;
        bool loop = false;
        double elapsed = 0.0;        // since the voice started (keeps counting across loops)
        double fadeRemaining = -1.0; // seconds until a fade-out ends the voice; -1: none
    };

    // Length given to a clip whose file has no readable Ogg length.
    explicit SilentAudioBackend(double defaultClipLengthSeconds = 1.0);

    std::string Name() const override { return "silent"; }
    ClipId LoadClip(const std::string& path, std::string& failure) override;
    double ClipLengthSeconds(ClipId clip) const override;
    VoiceId Play(ClipId clip, float volume, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void FadeOut(VoiceId voice, double seconds) override;
    void Update(double dt) override;

    // For tests: missing files load too (with the default length) when allowed.
    void SetAcceptMissingFiles(bool accept) { _acceptMissingFiles = accept; }
    void SetClipLength(const std::string& path, double seconds);
    // The voices still sounding, oldest first.
    std::vector<VoiceId> PlayingVoices() const;
    std::optional<VoiceState> Voice(VoiceId voice) const;

private:
    struct Clip {
        std::string path;
        double length = 1.0;
    };
    double _defaultLength;
    bool _acceptMissingFiles = false;
    std::vector<Clip> _clips;
    std::map<VoiceId, VoiceState> _voices;
    VoiceId _nextVoice = 1;
};

} // namespace korvane
