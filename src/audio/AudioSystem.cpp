/*
 * Plays sound groups by name, and starts playlist clips for the playlist player, through a single
 * backend. Loading a setup turns file names into backend clips; a play request then picks a clip,
 * records a play under a new id and either starts a voice or leaves it waiting for its delay. The
 * per-frame update moves the backend on, starts plays whose delay has run out and forgets those
 * whose voice has ended. Volumes come from the shared audio settings, whose change counter tells
 * the update when sounding voices need new ones.
 */
#include "audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "audio/AudioSettings.h"
#include "audio/PlaylistPlayer.h"
#include "audio/SdlMixerAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "core/ManagerInstance.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "core/Utility.h"

namespace korvane {

namespace {
std::string StemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }
} // namespace

// Id 0 stands for no play and counts as finished, as does a system that is gone, so a waiting
// caller is not held up by a sound that cannot end.
bool SoundWait::Finished() const {
    AudioSystem* system = AudioSystem::Instance();
    return _playId == 0 || system == nullptr || !system->IsPlaying(_playId);
}

// A null backend is replaced by the silent one, so the other methods use the backend without a
// check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    if (!_backend) _backend = std::make_unique<SilentAudioBackend>();
    _registered = ManagerInstance<AudioSystem>::Register(this, "AudioSystem recreation attempt");
    // Taking the counter now keeps the first Update from refreshing volumes for changes made
    // before this system existed.
    _seenSettingsChange = AudioSettings::ChangeCount();
}

AudioSystem::~AudioSystem() {
    _plays.clear();
    // Only the instance that registered may unregister; a rejected second one must leave the first
    // in place.
    if (_registered) ManagerInstance<AudioSystem>::Unregister(this, "AudioSystem");
}

AudioSystem* AudioSystem::Instance() { return ManagerInstance<AudioSystem>::Instance(); }
bool AudioSystem::IsRegistered() const { return _registered; }

std::unique_ptr<AudioBackend> AudioSystem::OpenDefaultBackend() {
    std::string failure;
    if (auto device = SdlMixerAudioBackend::Open(failure)) return device;
    Utility::DebugWarning("audio device could not be opened (" + failure + "); the game runs silent");
    return std::make_unique<SilentAudioBackend>();
}

std::string AudioSystem::DefaultSetupPath() {
    return (std::filesystem::path(Paths::AssetsDir()) / "audio" / "audio_setup.json").string();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateForGame() {
    auto system = std::make_unique<AudioSystem>(OpenDefaultBackend());
    system->LoadSetupFile(DefaultSetupPath());
    return system;
}

// The setup is loaded even on failure; it is then empty and adds nothing. True means the text was
// usable, not that each clip loaded.
bool AudioSystem::LoadSetupFile(const std::string& path) {
    bool ok = false;
    AudioSetup setup = AudioSetup::FromFile(path, ok);
    LoadSetup(setup);
    return ok;
}

// Entries are stored by name: loading a second setup replaces groups and playlists of the same
// name and keeps the others. Plays already running hold their own copy of clip and volume, so they
// carry on.
void AudioSystem::LoadSetup(const AudioSetup& setup) {
    // Effects are clips; playlists stream theirs.
    auto load = [&](const std::string& file, const std::string& owner, AudioBackend::ClipId& clip, bool streamed) {
        std::string path = (std::filesystem::path(setup.baseDir) / file).string();
        std::string failure;
        clip = streamed ? _backend->LoadStreamedClip(path, failure) : _backend->LoadClip(path, failure);
        if (clip == AudioBackend::kNoClip)
            Utility::DebugWarning("audio setup: " + owner + ": '" + path + "' could not be loaded (" + failure +
                                  "); left out");
        return clip != AudioBackend::kNoClip;
    };
    for (const auto& g : setup.soundGroups) {
        // Clips and names grow together, one pair per loaded file, so an index found in one is
        // valid in the other. A failed file leaves no gap.
        Group group{g.name, g.volume, g.loop, {}, {}};
        for (const auto& file : g.variations) {
            AudioBackend::ClipId clip;
            if (load(file, "sound group '" + g.name + "'", clip, false)) {
                group.clips.push_back(clip);
                group.names.push_back(StemOf(file));
            }
        }
        // A group whose files all failed stays known: it plays nothing, without further warnings.
        _groups[g.name] = std::move(group);
    }
    for (const auto& p : setup.playlists) {
        LoadedPlaylist list{p.name, p.volume, p.loop, {}, {}};
        for (const auto& file : p.clips) {
            AudioBackend::ClipId clip;
            if (load(file, "playlist '" + p.name + "'", clip, true)) {
                list.clips.push_back(clip);
                list.clipNames.push_back(StemOf(file));
            }
        }
        _playlists[p.name] = std::move(list);
    }
}

bool AudioSystem::HasSoundGroup(const std::string& name) const { return _groups.count(name) != 0; }

const AudioSystem::LoadedPlaylist* AudioSystem::FindPlaylist(const std::string& name) const {
    auto it = _playlists.find(name);
    return it == _playlists.end() ? nullptr : &it->second;
}

float AudioSystem::EffectsVolume() const { return AudioSettings::MixerVolume().value_or(1.f); }

// Muting gives volume 0 rather than refusing to play, so a muted clip still gets its voice and can
// be heard again by a volume change alone.
float AudioSystem::MusicVolume(const LoadedPlaylist& playlist) const {
    if (AudioSettings::MusicMuted().value_or(false)) return 0.f;
    return playlist.volume * AudioSettings::MusicVolume().value_or(1.f);
}

std::optional<SoundPlayHandle> AudioSystem::PlaySound(const std::string& groupName, float volume, double delaySeconds,
                                                      const std::string& variationName) {
    auto it = _groups.find(groupName);
    if (it == _groups.end()) {
        // The insert succeeds only the first time for a name, so an unknown group warns once
        // however often it is asked for.
        if (_warnedUnknown.insert(groupName).second)
            Utility::DebugWarning("sound group '" + groupName + "' is not in the audio setup; it plays nothing");
        return std::nullopt;
    }
    const Group& group = it->second;
    // This must come before the random draw, which needs at least one clip to choose from.
    if (group.clips.empty()) return std::nullopt;
    size_t variation = 0;
    if (variationName.empty()) {
        variation = size_t(Random::PresentationRange(0, int(group.clips.size())));
    } else {
        auto found = std::find(group.names.begin(), group.names.end(), variationName);
        if (found == group.names.end()) {
            Utility::DebugWarning("sound group '" + groupName + "' has no variation '" + variationName +
                                  "'; it plays nothing");
            return std::nullopt;
        }
        variation = size_t(found - group.names.begin());
    }
    // Ids count up and are not reused, so a handle kept after its sound ended cannot reach a newer
    // play.
    uint64_t id = _nextPlayId++;
    Play& play = _plays[id];
    play.group = group.name;
    play.clip = group.clips[variation];
    play.groupVolume = group.volume;
    play.loop = group.loop;
    play.volume = volume;
    play.delay = delaySeconds > 0 ? delaySeconds : 0.0;
    if (play.delay <= 0) {
        StartVoice(play);
        // An undelayed play that gets no voice is removed at once, so the caller receives no
        // handle. A delayed one returns its handle before it is known whether a voice will be
        // free.
        if (play.voice == AudioBackend::kNoVoice) {
            _plays.erase(id);
            return std::nullopt;
        }
    }
    return SoundPlayHandle{id, group.name, group.names[variation]};
}

// The three volumes multiply: a request of 0.8 in a group at 0.5 with the mixer at 0.5 starts at
// 0.2. The mixer volume is read here, so a delayed play uses the setting in force when it starts.
// Only a start that got a voice is counted.
void AudioSystem::StartVoice(Play& play) {
    play.voice = _backend->Play(play.clip, play.volume * play.groupVolume * EffectsVolume(), play.loop);
    if (play.voice != AudioBackend::kNoVoice) ++_started[play.group];
}

uint64_t AudioSystem::StartedCount(const std::string& groupName) const {
    auto it = _started.find(groupName);
    return it == _started.end() ? 0 : it->second;
}

SoundWait AudioSystem::PlaySoundAndWait(const std::string& groupName, float volume, double delaySeconds) {
    auto handle = PlaySound(groupName, volume, delaySeconds);
    return handle ? SoundWait(handle->playId) : SoundWait();
}

// A play still waiting for its delay counts as playing, so a wait covers the delay as well as the
// sound.
bool AudioSystem::IsPlaying(uint64_t playId) const {
    auto it = _plays.find(playId);
    if (it == _plays.end()) return false;
    const Play& play = it->second;
    return play.voice == AudioBackend::kNoVoice ? play.delay > 0 : _backend->IsPlaying(play.voice);
}

void AudioSystem::FadeOutSound(const SoundPlayHandle& handle, double seconds) {
    auto it = _plays.find(handle.playId);
    if (it == _plays.end()) return;
    if (it->second.voice == AudioBackend::kNoVoice) {
        _plays.erase(it); // still waiting for its delay: it never starts
        return;
    }
    // The entry stays until Update sees that the voice has ended, so the play is still known
    // during the fade.
    _backend->FadeOut(it->second.voice, seconds);
}

// Delayed plays are dropped before they start. Music is not touched, since its voices are not
// recorded among the plays.
void AudioSystem::StopAllSounds() {
    for (auto& [id, play] : _plays)
        if (play.voice != AudioBackend::kNoVoice) _backend->FadeOut(play.voice, 0);
    _plays.clear();
}

// The voice goes to the caller and is not tracked here, so following and stopping it is up to the
// caller.
AudioBackend::VoiceId AudioSystem::PlayMusicClip(const LoadedPlaylist& playlist, size_t index, bool loop) {
    if (index >= playlist.clips.size()) return AudioBackend::kNoVoice;
    return _backend->Play(playlist.clips[index], MusicVolume(playlist), loop);
}

// Waiting plays are skipped because they take the current volume when they start. Music voices are
// refreshed by the player that holds them.
void AudioSystem::RefreshVolumes() {
    _seenSettingsChange = AudioSettings::ChangeCount();
    float effects = EffectsVolume();
    for (auto& [id, play] : _plays)
        if (play.voice != AudioBackend::kNoVoice)
            _backend->SetVolume(play.voice, play.volume * play.groupVolume * effects);
    if (PlaylistPlayer* player = PlaylistPlayer::Instance()) player->RefreshVolume();
}

void AudioSystem::Update(double dt) {
    // The backend moves first, so voices that end in this frame are dropped below, and a voice
    // started below is not advanced by time that passed before it began.
    _backend->Update(dt);
    if (AudioSettings::ChangeCount() != _seenSettingsChange) RefreshVolumes();
    for (auto it = _plays.begin(); it != _plays.end();) {
        Play& play = it->second;
        if (play.voice == AudioBackend::kNoVoice) {
            // Delays are checked once a frame, so a start falls on the first frame at or past the
            // delay: with 0.05 s left and frames of 0.02 s the sound starts on the third update.
            play.delay -= dt;
            if (play.delay <= 0) {
                StartVoice(play);
                if (play.voice == AudioBackend::kNoVoice) {
                    // A delayed play that finds no free voice is given up, not tried again; erase
                    // returns the next entry, so the loop must not step on as well.
                    it = _plays.erase(it);
                    continue;
                }
            }
            ++it;
            continue;
        }
        it = _backend->IsPlaying(play.voice) ? std::next(it) : _plays.erase(it);
    }
}

} // namespace korvane
