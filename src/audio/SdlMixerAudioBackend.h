#pragma once
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
struct SDL_Thread;
typedef struct _Mix_Music Mix_Music;

namespace korvane {

// The real device through SDL2_mixer. Loading a clip only reads its length from the Ogg
// headers (a file in another format is decoded at once to learn it): an effect is decoded into a chunk on a worker once the first frame is on screen,
// or on its first play if that comes sooner; a streamed clip (music) is never decoded whole,
// SDL_mixer's one music stream plays it from the file. Every effect voice is a mixer channel;
// whether a voice still sounds is asked on the main thread (Mix_Playing, Mix_PlayingMusic),
// so nothing of ours runs on the audio thread.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    // Opens the device; with no sound card it falls back to SDL's dummy driver. Null (and a
    // reason) when even that fails, so the caller can go silent.
    static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& failure);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // For the game's own process: when a backend goes, its sounds stop but the device stays
    // open for the end of the process to close. Closing it orderly waits for two buffers of
    // sound to drain (about 50 ms) that nobody will hear at exit.
    static void LeaveDeviceToProcessEnd(bool leave);

    std::string Name() const override;
    ClipId LoadClip(const std::string& path, std::string& failure) override;
    ClipId LoadStreamedClip(const std::string& path, std::string& failure) override;
    double ClipLengthSeconds(ClipId clip) const override;
    // A streamed clip takes the one music stream, ending the streamed voice before it.
    VoiceId Play(ClipId clip, float volume, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void FadeOut(VoiceId voice, double seconds) override;
    // The second call (the first frame has been presented) starts decoding the effects.
    void Update(double dt) override;

    // Decodes the effects not decoded yet on a worker; the frame loop starts it by itself.
    void StartPreload();
    // Until the worker has decoded every effect (tests, benchmarks).
    void WaitForPreload();
    // PCM bytes held by decoded effects.
    size_t DecodedBytes() const;
    // The loudest sample of a clip decoded whole, 0..1 (checks that a sound is not silent),
    // and its length as decoded; both decode the clip if it is not yet (streamed ones too).
    float PeakLevel(ClipId clip);
    double DecodedLengthSeconds(ClipId clip);

private:
    SdlMixerAudioBackend() = default;
    int ChannelOf(VoiceId voice) const;

    enum class Decode { eNotYet, eRunning, eDone, eFailed };
    struct Clip {
        std::string path;
        bool streamed = false;
        double length = 0.0;
        Decode decode = Decode::eNotYet;  // guarded by _decodeMutex
        Mix_Chunk* chunk = nullptr;       // guarded by _decodeMutex until eDone
        std::string failure;              // guarded by _decodeMutex: why decoding failed
        Mix_Music* music = nullptr;       // main thread only
        bool warned = false;
    };
    ClipId Register(const std::string& path, bool streamed, std::string& failure);
    // The clip's chunk, decoded here unless the worker has it (then waited for); null on failure.
    Mix_Chunk* DecodedChunk(ClipId clip);
    Mix_Chunk* DecodeWhole(const std::string& path, std::string& failure) const;
    double LengthOf(const Mix_Chunk* chunk) const;
    void PreloadLoop();
    void StopPreload();
    VoiceId PlayEffect(ClipId clip, float volume, bool loop);
    VoiceId PlayStream(ClipId clip, float volume, bool loop);

    // Stable addresses for the worker; the list grows on this thread only, under _decodeMutex.
    std::vector<std::unique_ptr<Clip>> _clips;
    mutable std::mutex _decodeMutex;
    std::condition_variable _decodeChanged;
    SDL_Thread* _worker = nullptr;  // an SDL thread, so SDL frees what it keeps per thread
    bool _stopWorker = false;  // guarded by _decodeMutex
    int _updates = 0;

    std::vector<VoiceId> _channelVoice;  // which voice each channel was last given
    std::map<VoiceId, int> _voiceChannel;
    VoiceId _musicVoice = kNoVoice;      // the voice the music stream was last given
    VoiceId _nextVoice = 1;
    int _frequency = 0;
    int _channels = 0;
    int _bytesPerSample = 2;
    uint16_t _format = 0;
    std::string _driver;
    bool _initedSubsystem = false;
};

} // namespace korvane
