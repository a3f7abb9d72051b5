/*
 * Plays effects on SDL_mixer channels and streamed clips on its single music stream, behind clip
 * and voice ids. Clip ids index _clips, which only grows, so they stay valid for the backend's
 * life. Effects are decoded once, either by a worker thread that Update starts or by the first
 * play that needs them; _decodeMutex guards the decode state both sides share. Voice ids come from
 * one counter, and _voiceChannel and _channelVoice together tell whether a voice still owns its
 * channel.
 */
#include "audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "audio/OggInfo.h"
#include "core/Utility.h"

namespace korvane {

namespace {
constexpr int kMixChannels = 32;
std::atomic<bool> gLeaveDeviceToProcessEnd{false};

int ToMixVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64, and 1.5 gives 192, which is clamped to 128.
    if (!(volume > 0.f)) return 0;  // also NaN
    return std::clamp(int(std::lround(double(volume) * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

bool OpenMixer() {
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}
} // namespace

void SdlMixerAudioBackend::LeaveDeviceToProcessEnd(bool leave) { gLeaveDeviceToProcessEnd = leave; }

// On success failure is empty, even when only the dummy driver opened; when both attempts fail it
// holds both errors, joined.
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
        // Returning destroys the backend, and its destructor would quit the subsystem a second
        // time if the flag were still set.
        backend->_initedSubsystem = false;
        return nullptr;
    }
    // After the device is open, so the Ogg decoder is opened here on the main thread and the
    // worker only ever uses it.
    Mix_Init(MIX_INIT_OGG);
    Uint16 format = 0;
    // The device may open with another rate or channel count than the one asked for, so lengths
    // are computed from what was really obtained.
    Mix_QuerySpec(&backend->_frequency, &format, &backend->_channels);
    // A 16-bit format gives 2; the lower bound of 1 covers a query that left the format at 0.
    backend->_bytesPerSample = std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8);
    backend->_format = format;
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->_driver = driver ? driver : "unknown";
    Mix_AllocateChannels(kMixChannels);
    // Indexed by channel, holding the voice last started there; an entry stays after its voice
    // ends, until the channel is used again.
    backend->_channelVoice.assign(kMixChannels, kNoVoice);
    failure.clear();
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // The worker must be joined before any clip is freed, because it writes into the clips; this
    // can wait for the one decode in progress.
    StopPreload();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();  // at once: freeing a music that fades out would wait for the fade
    for (auto& c : _clips) {
        if (c->chunk) Mix_FreeChunk(c->chunk);
        if (c->music) Mix_FreeMusic(c->music);
    }
    // Sounds are halted and clips freed by now; only the device, the mixer library and the
    // subsystem are left open.
    if (gLeaveDeviceToProcessEnd) return;
    Mix_CloseAudio();
    Mix_Quit();
    if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudioBackend::Name() const { return "SDL2_mixer (" + _driver + ")"; }

AudioBackend::ClipId SdlMixerAudioBackend::LoadClip(const std::string& path, std::string& failure) {
    return Register(path, false, failure);
}

AudioBackend::ClipId SdlMixerAudioBackend::LoadStreamedClip(const std::string& path, std::string& failure) {
    return Register(path, true, failure);
}

// The same path can be registered once as an effect and once as a stream, with separate ids;
// registering it again in the same mode returns the earlier id. The failure text is written only
// when kNoClip is returned.
AudioBackend::ClipId SdlMixerAudioBackend::Register(const std::string& path, bool streamed, std::string& failure) {
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i]->path == path && _clips[i]->streamed == streamed) return ClipId(i);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        failure = "file not found";
        return kNoClip;
    }
    auto clip = std::make_unique<Clip>();
    clip->path = path;
    clip->streamed = streamed;
    // An Ogg Vorbis file gets its length from its pages alone and is neither opened as music nor
    // decoded here. A length of 0 is treated like an unreadable one and takes the slower branches
    // below.
    if (auto length = OggInfo::DurationSeconds(path); length && *length > 0) {
        clip->length = *length;
    } else if (streamed) {
        // Not Ogg Vorbis: open it as the music stream would, to know it plays at all.
        clip->music = Mix_LoadMUS(path.c_str());
        if (clip->music == nullptr) {
            failure = Mix_GetError();
            return kNoClip;
        }
        // SDL_mixer reports an unknown duration as a negative number, which becomes 0 here.
        clip->length = std::max(0.0, Mix_MusicDuration(clip->music));
    } else {
        // Not Ogg Vorbis: no length without decoding, so it is decoded now.
        clip->chunk = DecodeWhole(path, failure);
        if (clip->chunk == nullptr) return kNoClip;
        clip->length = LengthOf(clip->chunk);
        // Set without the lock, since the worker cannot see this clip until it is in the list.
        clip->decode = Decode::eDone;
    }
    std::lock_guard lock(_decodeMutex);  // the worker reads the list; only this thread changes it
    _clips.push_back(std::move(clip));
    return ClipId(_clips.size() - 1);
}

double SdlMixerAudioBackend::ClipLengthSeconds(ClipId clip) const {
    if (clip < 0 || size_t(clip) >= _clips.size()) return 0.0;
    return _clips[size_t(clip)]->length;
}

double SdlMixerAudioBackend::LengthOf(const Mix_Chunk* chunk) const {
    // At 44100 Hz, 2 channels and 2 bytes per sample this is 176400 bytes a second, so a chunk of
    // 352800 bytes lasts 2 seconds.
    double bytesPerSecond = double(_frequency) * _channels * _bytesPerSample;
    return bytesPerSecond > 0 ? double(chunk->alen) / bytesPerSecond : 0.0;
}

Mix_Chunk* SdlMixerAudioBackend::DecodeWhole(const std::string& path, std::string& failure) const {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) failure = Mix_GetError();  // SDL keeps the error per thread
    return chunk;
}

// Returns the clip's samples, decoding them on the calling thread if nobody has yet, so the call
// can block for a whole decode. The id must already be checked. A failed decode is final: later
// calls return null without trying again, and the warning appears once.
Mix_Chunk* SdlMixerAudioBackend::DecodedChunk(ClipId id) {
    Clip& clip = *_clips[size_t(id)];
    std::string failure;
    {
        std::unique_lock lock(_decodeMutex);
        // The worker is on this very clip: wait for it rather than decode it twice.
        _decodeChanged.wait(lock, [&] { return clip.decode != Decode::eRunning; });
        if (clip.decode == Decode::eNotYet) {
            // Claiming the clip before the lock is released makes the worker pass over it;
            // decoding unlocked lets the worker carry on with other clips meanwhile.
            clip.decode = Decode::eRunning;
            lock.unlock();
            Mix_Chunk* chunk = DecodeWhole(clip.path, failure);
            lock.lock();
            clip.chunk = chunk;
            clip.failure = failure;
            clip.decode = chunk ? Decode::eDone : Decode::eFailed;
            _decodeChanged.notify_all();
        }
        if (clip.decode == Decode::eDone) return clip.chunk;
        failure = clip.failure;
    }
    if (!clip.warned) {
        clip.warned = true;
        Utility::DebugWarning("sound '" + clip.path + "' could not be decoded (" + failure + "); it plays nothing");
    }
    return nullptr;
}

void SdlMixerAudioBackend::StartPreload() {
    // The handle stays set after the thread has run to its end, so a second worker can start only
    // after WaitForPreload has joined the first.
    if (_worker) return;
    {
        std::lock_guard lock(_decodeMutex);
        _stopWorker = false;
    }
    _worker = SDL_CreateThread(
        [](void* self) {
            static_cast<SdlMixerAudioBackend*>(self)->PreloadLoop();
            return 0;
        },
        "korvane-sounds", this);
    // No thread: every effect is still decoded on its first play.
    if (!_worker) Utility::DebugWarning("sounds are decoded on first play (no worker: " + std::string(SDL_GetError()) + ")");
}

// Holds the lock except while decoding, so the stop flag is seen between clips, never in the
// middle of one. The list size is read again on each pass, which picks up clips registered while
// the worker runs.
void SdlMixerAudioBackend::PreloadLoop() {
    std::unique_lock lock(_decodeMutex);
    for (size_t next = 0; !_stopWorker && next < _clips.size(); ++next) {
        // Clips are held by pointer, so this reference survives the list growing while the lock is
        // released.
        Clip& clip = *_clips[next];
        if (clip.streamed || clip.decode != Decode::eNotYet) continue;
        clip.decode = Decode::eRunning;
        std::string path = clip.path;
        lock.unlock();
        std::string failure;
        Mix_Chunk* chunk = DecodeWhole(path, failure);
        lock.lock();
        clip.chunk = chunk;
        clip.failure = failure;  // warned about on its first play, on the main thread
        clip.decode = chunk ? Decode::eDone : Decode::eFailed;
        _decodeChanged.notify_all();
    }
}

void SdlMixerAudioBackend::StopPreload() {
    {
        std::lock_guard lock(_decodeMutex);
        _stopWorker = true;
    }
    WaitForPreload();
}

// Called on its own, without the stop flag, this waits until the worker has gone through the whole
// list.
void SdlMixerAudioBackend::WaitForPreload() {
    if (_worker) SDL_WaitThread(_worker, nullptr);
    _worker = nullptr;
}

size_t SdlMixerAudioBackend::DecodedBytes() const {
    std::lock_guard lock(_decodeMutex);
    size_t bytes = 0;
    for (const auto& c : _clips)
        if (c->decode == Decode::eDone && c->chunk) bytes += c->chunk->alen;
    return bytes;
}

AudioBackend::VoiceId SdlMixerAudioBackend::Play(ClipId clip, float volume, bool loop) {
    if (clip < 0 || size_t(clip) >= _clips.size()) return kNoVoice;
    return _clips[size_t(clip)]->streamed ? PlayStream(clip, volume, loop) : PlayEffect(clip, volume, loop);
}

AudioBackend::VoiceId SdlMixerAudioBackend::PlayEffect(ClipId clip, float volume, bool loop) {
    Mix_Chunk* chunk = DecodedChunk(clip);
    if (chunk == nullptr) return kNoVoice;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: grow once rather than drop the sound.
        int count = Mix_AllocateChannels(-1);
        // With 32 channels busy this makes 64, and the larger number is kept; the call with -1
        // above only asks for the current count.
        Mix_AllocateChannels(count * 2);
        _channelVoice.resize(size_t(count) * 2, kNoVoice);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return kNoVoice;
    }
    // The channel is known only once it plays, and it still carries the volume of its previous
    // sound until this call.
    Mix_Volume(channel, ToMixVolume(volume));
    VoiceId id = _nextVoice++;
    if (size_t(channel) >= _channelVoice.size()) _channelVoice.resize(size_t(channel) + 1, kNoVoice);
    _channelVoice[size_t(channel)] = id;
    _voiceChannel[id] = channel;
    return id;
}

// There is one music stream, so a new play replaces the current one, and the replaced voice then
// counts as ended because it no longer equals _musicVoice. The opened music is kept with the clip
// for later plays.
AudioBackend::VoiceId SdlMixerAudioBackend::PlayStream(ClipId id, float volume, bool loop) {
    Clip& clip = *_clips[size_t(id)];
    if (clip.music == nullptr) {
        clip.music = Mix_LoadMUS(clip.path.c_str());
        if (clip.music == nullptr) {
            if (!clip.warned)
                Utility::DebugWarning("music '" + clip.path + "' could not be opened (" + Mix_GetError() +
                                      "); it plays nothing");
            clip.warned = true;
            return kNoVoice;
        }
    }
    // Starting over a music that fades out would wait for the fade to end.
    if (Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
    Mix_VolumeMusic(ToMixVolume(volume));
    // The music call counts plays, so 1 means once, whereas the channel call in PlayEffect counts
    // repeats, so there 0 means once.
    if (Mix_PlayMusic(clip.music, loop ? -1 : 1) != 0) {
        if (!clip.warned)
            Utility::DebugWarning("music '" + clip.path + "' could not be played (" + Mix_GetError() +
                                  "); it plays nothing");
        clip.warned = true;
        return kNoVoice;
    }
    _musicVoice = _nextVoice++;
    return _musicVoice;
}

float SdlMixerAudioBackend::PeakLevel(ClipId clip) {
    if (clip < 0 || size_t(clip) >= _clips.size()) return 0.f;
    const Mix_Chunk* chunk = DecodedChunk(clip);
    // The mixer is opened for signed 16-bit samples; anything else it converts to that.
    if (chunk == nullptr || _format != AUDIO_S16SYS) return 0.f;
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    int peak = 0;
    // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits; it
    // yields a peak of exactly 1.0, and 16384 yields 0.5.
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return float(peak) / 32768.f;
}

// Measured from the decoded samples, unlike ClipLengthSeconds, so it may have to decode the clip
// first.
double SdlMixerAudioBackend::DecodedLengthSeconds(ClipId clip) {
    if (clip < 0 || size_t(clip) >= _clips.size()) return 0.0;
    const Mix_Chunk* chunk = DecodedChunk(clip);
    return chunk ? LengthOf(chunk) : 0.0;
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
    if (voice != kNoVoice && voice == _musicVoice) return Mix_PlayingMusic() != 0;
    int channel = ChannelOf(voice);
    // A voice that is fading out still counts as playing until the fade is over.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (voice != kNoVoice && voice == _musicVoice) {
        Mix_VolumeMusic(ToMixVolume(volume));
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

void SdlMixerAudioBackend::FadeOut(VoiceId voice, double seconds) {
    // 1.5 seconds gives 1500 ms; anything that rounds to 0 or below stops the voice at once.
    int ms = int(std::lround(seconds * 1000.0));
    if (voice != kNoVoice && voice == _musicVoice) {
        // A fade that cannot be started returns 0, and the music is then halted instead.
        if (ms <= 0 || Mix_FadeOutMusic(ms) == 0) Mix_HaltMusic();
        return;
    }
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (ms <= 0) Mix_HaltChannel(channel);
    else Mix_FadeOutChannel(channel, ms);
}

void SdlMixerAudioBackend::Update(double) {
    // The counter equals 2 on a single update, so a worker that could not be created is not tried
    // again from here.
    if (++_updates == 2) StartPreload();
    // Forget voices that have ended so the table stays small.
    for (auto it = _voiceChannel.begin(); it != _voiceChannel.end();) {
        // Once erased, a voice gets -1 from ChannelOf, the same answer as for a reused channel.
        // Music voices are never in this table.
        bool ended = _channelVoice[size_t(it->second)] != it->first || Mix_Playing(it->second) == 0;
        it = ended ? _voiceChannel.erase(it) : std::next(it);
    }
}

} // namespace korvane
