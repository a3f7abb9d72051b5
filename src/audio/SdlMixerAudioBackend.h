#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

struct Mix_Chunk;

namespace korvane {

// The real device through SDL2_mixer. Every clip is decoded once into a chunk; every voice is
// a mixer channel. Whether a voice still sounds is asked on the main thread (Mix_Playing), so
// nothing of ours runs on the audio thread.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    // Opens the device; with no sound card it falls back to SDL's dummy driver. Null (and a
    // reason) when even that fails, so the caller can go silent.
    static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& failure);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    std::string Name() const override;
    ClipId LoadClip(const std::string& path, std::string& failure) override;
    double ClipLengthSeconds(ClipId clip) const override;
    VoiceId Play(ClipId clip, float volume, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void FadeOut(VoiceId voice, double seconds) override;
    void Update(double dt) override;

    // The loudest sample of a decoded clip, 0..1 (checks that a sound is not silent).
    float PeakLevel(ClipId clip) const;

private:
    SdlMixerAudioBackend() = default;
    int ChannelOf(VoiceId voice) const;

    struct Clip {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        double length = 0.0;
    };
    std::vector<Clip> _clips;
    std::vector<VoiceId> _channelVoice;  // which voice each channel was last given
    std::map<VoiceId, int> _voiceChannel;
    VoiceId _nextVoice = 1;
    int _frequency = 0;
    int _channels = 0;
    int _bytesPerSample = 2;
    uint16_t _format = 0;
    std::string _driver;
    bool _initedSubsystem = false;
};

} // namespace korvane
