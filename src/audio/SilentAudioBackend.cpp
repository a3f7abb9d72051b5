/*
 * Simulates playback with arithmetic alone: loading a new path adds a slot to _clips, playing adds
 * an entry to _voices, and Update ages the entries and erases those that have ended. A voice
 * counts as playing exactly as long as its entry exists. Clips are never removed, so an id, which
 * is a slot index, stays valid for the backend's life.
 */
#include "audio/SilentAudioBackend.h"

#include <filesystem>

#include "audio/OggInfo.h"

namespace korvane {

SilentAudioBackend::SilentAudioBackend(double defaultClipLengthSeconds)
    : _defaultLength(defaultClipLengthSeconds > 0 ? defaultClipLengthSeconds : 1.0) {}

AudioBackend::ClipId SilentAudioBackend::LoadClip(const std::string& path, std::string& failure) {
    // Loading a path again returns its first id, even if the file has since vanished.
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i].path == path) return ClipId(i);
    std::error_code ec;
    bool exists = std::filesystem::is_regular_file(path, ec);
    if (!exists && !_acceptMissingFiles) {
        failure = "file not found";
        return kNoClip;
    }
    Clip clip{path, _defaultLength};
    if (exists) {
        // An unreadable or non-positive length leaves the default in place, and the clip still
        // loads.
        if (auto length = OggInfo::DurationSeconds(path); length && *length > 0) clip.length = *length;
    }
    _clips.push_back(clip);
    return ClipId(_clips.size() - 1);
}

double SilentAudioBackend::ClipLengthSeconds(ClipId clip) const {
    if (clip < 0 || size_t(clip) >= _clips.size()) return 0.0;
    return _clips[size_t(clip)].length;
}

void SilentAudioBackend::SetClipLength(const std::string& path, double seconds) {
    for (auto& c : _clips)
        if (c.path == path) c.length = seconds;
}

AudioBackend::VoiceId SilentAudioBackend::Play(ClipId clip, float volume, bool loop) {
    if (clip < 0 || size_t(clip) >= _clips.size()) return kNoVoice;
    VoiceId id = _nextVoice++;
    _voices[id] = VoiceState{clip, _clips[size_t(clip)].path, volume, loop, 0.0, -1.0};
    return id;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const { return _voices.count(voice) != 0; }

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
}

void SilentAudioBackend::FadeOut(VoiceId voice, double seconds) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    if (seconds <= 0) {
        _voices.erase(it);
        return;
    }
    // A later fade can only bring the end nearer: with 0.2 s left, asking for 1.0 changes nothing,
    // while asking for 0.05 takes over.
    if (it->second.fadeRemaining < 0 || seconds < it->second.fadeRemaining) it->second.fadeRemaining = seconds;
}

void SilentAudioBackend::Update(double dt) {
    if (dt < 0) dt = 0;
    for (auto it = _voices.begin(); it != _voices.end();) {
        VoiceState& v = it->second;
        v.elapsed += dt;
        // A looping voice ends only by a fade. With a 1.0 s clip and steps of 0.4, elapsed runs
        // 0.4, 0.8, 1.2, and the third step ends the voice.
        bool done = !v.loop && v.elapsed >= _clips[size_t(v.clip)].length;
        if (v.fadeRemaining >= 0) {
            v.fadeRemaining -= dt;
            if (v.fadeRemaining <= 0) done = true;
        }
        it = done ? _voices.erase(it) : std::next(it);
    }
}

std::vector<AudioBackend::VoiceId> SilentAudioBackend::PlayingVoices() const {
    std::vector<VoiceId> ids;
    for (const auto& [id, v] : _voices) ids.push_back(id);
    return ids;
}

std::optional<SilentAudioBackend::VoiceState> SilentAudioBackend::Voice(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return std::nullopt;
    return it->second;
}

} // namespace korvane
