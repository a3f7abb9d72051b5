#include "audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvane {

namespace {
constexpr int kMixChannels = 32;

int ToMixVolume(float volume) {
    if (!(volume > 0.f)) return 0;  // also NaN
    return std::clamp(int(std::lround(double(volume) * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool OpenMixer() {
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}
} // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& failure) {
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    bool opened = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        backend->_initedSubsystem = true;
        opened = OpenMixer();
        if (!opened) failure = Mix_GetError();
    } else {
        failure = SDL_GetError();
    }
    if (!opened) {
        // No sound card: SDL picked a real driver that cannot open. Start over on the dummy
        // driver, which plays in real time into nothing.
        if (backend->_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        backend->_initedSubsystem = false;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            backend->_initedSubsystem = true;
            opened = OpenMixer();
            if (!opened) failure += std::string("; dummy driver: ") + Mix_GetError();
        } else {
            failure += std::string("; dummy driver: ") + SDL_GetError();
        }
    }
    if (!opened) {
        if (backend->_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        backend->_initedSubsystem = false;
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Uint16 format = 0;
    Mix_QuerySpec(&backend->_frequency, &format, &backend->_channels);
    backend->_bytesPerSample = std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8);
    backend->_format = format;
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->_driver = driver ? driver : "unknown";
    Mix_AllocateChannels(kMixChannels);
    backend->_channelVoice.assign(kMixChannels, kNoVoice);
    failure.clear();
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& c : _clips)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudioBackend::Name() const { return "SDL2_mixer (" + _driver + ")"; }

AudioBackend::ClipId SdlMixerAudioBackend::LoadClip(const std::string& path, std::string& failure) {
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].path == path) return ClipId(i);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        failure = Mix_GetError();
        return kNoClip;
    }
    double bytesPerSecond = double(_frequency) * _channels * _bytesPerSample;
    double length = bytesPerSecond > 0 ? double(chunk->alen) / bytesPerSecond : 0.0;
    _clips.push_back(Clip{path, chunk, length});
    return ClipId(_clips.size() - 1);
}

double SdlMixerAudioBackend::ClipLengthSeconds(ClipId clip) const {
    if (clip < 0 || size_t(clip) >= _clips.size()) return 0.0;
    return _clips[size_t(clip)].length;
}

AudioBackend::VoiceId SdlMixerAudioBackend::Play(ClipId clip, float volume, bool loop) {
    if (clip < 0 || size_t(clip) >= _clips.size()) return kNoVoice;
    int channel = Mix_PlayChannel(-1, _clips[size_t(clip)].chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: grow once rather than drop the sound.
        int count = Mix_AllocateChannels(-1);
        Mix_AllocateChannels(count * 2);
        _channelVoice.resize(size_t(count) * 2, kNoVoice);
        channel = Mix_PlayChannel(-1, _clips[size_t(clip)].chunk, loop ? -1 : 0);
        if (channel < 0) return kNoVoice;
    }
    Mix_Volume(channel, ToMixVolume(volume));
    VoiceId id = _nextVoice++;
    if (size_t(channel) >= _channelVoice.size()) _channelVoice.resize(size_t(channel) + 1, kNoVoice);
    _channelVoice[size_t(channel)] = id;
    _voiceChannel[id] = channel;
    return id;
}

float SdlMixerAudioBackend::PeakLevel(ClipId clip) const {
    if (clip < 0 || size_t(clip) >= _clips.size()) return 0.f;
    const Mix_Chunk* chunk = _clips[size_t(clip)].chunk;
    // The mixer is opened for signed 16-bit samples; anything else it converts to that.
    if (_format != AUDIO_S16SYS) return 0.f;
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    int peak = 0;
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return float(peak) / 32768.f;
}

int SdlMixerAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = _voiceChannel.find(voice);
    if (it == _voiceChannel.end()) return -1;
    int channel = it->second;
    // A channel given to a later voice means this one has ended.
    if (_channelVoice[size_t(channel)] != voice) return -1;
    return channel;
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

void SdlMixerAudioBackend::FadeOut(VoiceId voice, double seconds) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    int ms = int(std::lround(seconds * 1000.0));
    if (ms <= 0) Mix_HaltChannel(channel);
    else Mix_FadeOutChannel(channel, ms);
}

void SdlMixerAudioBackend::Update(double) {
    // Forget voices that have ended so the table stays small.
    for (auto it = _voiceChannel.begin(); it != _voiceChannel.end();) {
        bool ended = _channelVoice[size_t(it->second)] != it->first || Mix_Playing(it->second) == 0;
        it = ended ? _voiceChannel.erase(it) : std::next(it);
    }
}

} // namespace korvane
