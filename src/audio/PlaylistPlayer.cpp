/*
 * Keeps at most one playlist going by holding its name, clip index and voice, and looks the
 * playlist up in AudioSystem again at each step instead of keeping a pointer to it. StartPlaylist
 * begins at the first clip; Update then polls the voice and moves on once it has ended, so a
 * playlist of several clips advances only while Update is being called. A non-empty name is what
 * counts as playing.
 */
#include "audio/PlaylistPlayer.h"

#include "audio/AudioSystem.h"
#include "core/ManagerInstance.h"

namespace korvane {

PlaylistPlayer::PlaylistPlayer() {
    _registered = ManagerInstance<PlaylistPlayer>::Register(this, "PlaylistPlayer recreation attempt");
}

PlaylistPlayer::~PlaylistPlayer() {
    StopPlaylist();
    if (_registered) ManagerInstance<PlaylistPlayer>::Unregister(this, "PlaylistPlayer");
}

PlaylistPlayer* PlaylistPlayer::Instance() { return ManagerInstance<PlaylistPlayer>::Instance(); }

bool PlaylistPlayer::StartPlaylist(const std::string& playlistName) {
    StopPlaylist();
    AudioSystem* system = AudioSystem::Instance();
    if (system == nullptr || system->FindPlaylist(playlistName) == nullptr) return false;
    _playlist = playlistName;
    // A known playlist whose first clip cannot start, or that has no clips, still returns true,
    // but IsPlaying is false afterwards.
    if (!StartClip(0)) _playlist.clear();
    return true;
}

bool PlaylistPlayer::StartClip(size_t index) {
    AudioSystem* system = AudioSystem::Instance();
    const AudioSystem::LoadedPlaylist* list = system ? system->FindPlaylist(_playlist) : nullptr;
    if (list == nullptr || index >= list->clips.size()) return false;
    _clip = index;
    // A looping playlist of one clip loops on the device, without a gap.
    bool deviceLoop = list->loop && list->clips.size() == 1;
    _voice = system->PlayMusicClip(*list, index, deviceLoop);
    return _voice != AudioBackend::kNoVoice;
}

void PlaylistPlayer::StopPlaylist() {
    AudioSystem* system = AudioSystem::Instance();
    if (system && _voice != AudioBackend::kNoVoice) system->Backend().FadeOut(_voice, 0);
    _voice = AudioBackend::kNoVoice;
    _playlist.clear();
    _clip = 0;
}

bool PlaylistPlayer::IsPlaying() const { return !_playlist.empty(); }

void PlaylistPlayer::RefreshVolume() {
    AudioSystem* system = AudioSystem::Instance();
    const AudioSystem::LoadedPlaylist* list = system ? system->FindPlaylist(_playlist) : nullptr;
    if (list && _voice != AudioBackend::kNoVoice) system->Backend().SetVolume(_voice, system->MusicVolume(*list));
}

void PlaylistPlayer::Update(double) {
    if (_playlist.empty()) return;
    AudioSystem* system = AudioSystem::Instance();
    const AudioSystem::LoadedPlaylist* list = system ? system->FindPlaylist(_playlist) : nullptr;
    if (list == nullptr) {
        _voice = AudioBackend::kNoVoice;
        _playlist.clear();
        return;
    }
    if (system->Backend().IsPlaying(_voice)) return;
    size_t next = _clip + 1;
    // With three clips, _clip 2 gives next 3: a looping playlist wraps to 0, any other ends here.
    if (next >= list->clips.size()) {
        if (!list->loop) {
            _voice = AudioBackend::kNoVoice;
            _playlist.clear();
            return;
        }
        next = 0;
    }
    // A clip that cannot start ends the whole playlist; the ones after it are not tried.
    if (!StartClip(next)) {
        _voice = AudioBackend::kNoVoice;
        _playlist.clear();
    }
}

} // namespace korvane
