#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// What the audio package needs from a device: clips, voices that play them, and a way to ask
// whether a voice is still sounding. One implementation talks to SDL2_mixer, the
// other is silent and counts frame time (no device, and every test).
class AudioBackend {
public:
    using ClipId = int;           // -1: no clip
    using VoiceId = uint64_t;     // 0: no voice
    static constexpr ClipId kNoClip = -1;
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioBackend() = default;

    virtual std::string Name() const = 0;
    // Registers (or finds, when registered before) the file; kNoClip and a reason when it is
    // missing or unusable. Its length is known from here on; decoding may wait for its play.
    virtual ClipId LoadClip(const std::string& path, std::string& failure) = 0;
    // The same for a long clip (music) that plays streamed from its file, never decoded whole.
    // A device may sound only one streamed clip at a time.
    virtual ClipId LoadStreamedClip(const std::string& path, std::string& failure) { return LoadClip(path, failure); }
    virtual double ClipLengthSeconds(ClipId clip) const = 0;
    // Volume 0..1. kNoVoice when the clip is unknown or no voice is free.
    virtual VoiceId Play(ClipId clip, float volume, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Fades the voice to silence over the time and ends it; 0 ends it at once.
    virtual void FadeOut(VoiceId voice, double seconds) = 0;
    // Called once per frame with the frame time.
    virtual void Update(double dt) = 0;
};

} // namespace korvane
