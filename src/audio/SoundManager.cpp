/*
 * Turns sound requests into calls on AudioSystem and PlaylistPlayer, and keeps volume and mute in
 * AudioSettings. A sound definition is looked up in a fixed table for its name and then takes the
 * same path as a request by name, which plays nothing if the manager or the audio system is
 * absent. Volume and mute changes are stored first and then pushed out through RefreshVolumes; the
 * manager itself holds no volume, just its two flags.
 */
#include "audio/SoundManager.h"

#include <fmt/format.h>

#include "audio/AudioSettings.h"
#include "audio/PlaylistPlayer.h"
#include "core/ManagerInstance.h"

namespace korvane {

Utility::ConditionalDebug SoundManager::DEBUG_SOUND_MANAGER{false, "SoundManager"};

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. INVALID and button_general share one name, so a name can't always be mapped back to a
// single definition.
const std::map<SoundManager::eSoundDefine, std::string>& SoundManager::soundDefineToClipnameMap() {
    static const std::map<eSoundDefine, std::string> kMap = {
        {eSoundDefine::INVALID, "Korvane_button_gen_ui"},
        {eSoundDefine::purchase_small, "Korvane_purchase_small"},
        {eSoundDefine::purchase_medium, "Korvane_purchase_med"},
        {eSoundDefine::purchase_large, "Korvane_purchase_large"},
        {eSoundDefine::purchase_massive, "Korvane_purchase_massive"},
        {eSoundDefine::login_boot, "Korvane_FTUE_Boot"},
        {eSoundDefine::login_entername, "Korvane_FTUE_identify"},
        {eSoundDefine::login_nameentered, "Korvane_FTUE_id_accepted"},
        {eSoundDefine::login_hacking, "Korvane_FTUE_hack"},
        {eSoundDefine::button_accept, "Korvane_button_accept"},
        {eSoundDefine::button_cancel, "Korvane_button_back_cancel"},
        {eSoundDefine::button_base, "Korvane_button_base"},
        {eSoundDefine::button_team, "Korvane_button_team"},
        {eSoundDefine::button_tools, "Korvane_button_tools"},
        {eSoundDefine::button_troop, "Korvane_button_troops"},
        {eSoundDefine::button_vault, "Korvane_button_vault"},
        {eSoundDefine::button_supplies, "Korvane_button_supplies"},
        {eSoundDefine::button_general, "Korvane_button_gen_ui"},
        {eSoundDefine::unwrap_slide, "Korvane_card_collect_slide"},
        {eSoundDefine::unwrap_button, "Korvane_card_collect_button"},
        {eSoundDefine::unwrap_tap, "Korvane_card_collect_tap"},
        {eSoundDefine::replicator_schematic, "Korvane_replicator_select_blueprint"},
        {eSoundDefine::replicator_start, "Korvane_replicator_start"},
        {eSoundDefine::replicator_finished, "Korvane_replicator_finished"},
        {eSoundDefine::replicator_progress, "Korvane_replicator_progress"},
        {eSoundDefine::replicator_available, "Korvane_replicator_available"},
        {eSoundDefine::replicator_unavailable, "Korvane_replicator_unavailable"},
        {eSoundDefine::debrief_slide_ashgrid, "Korvane_cardslide_ashgrid"},
        {eSoundDefine::debrief_slide_retreat, "Korvane_cardslide_retreated"},
        {eSoundDefine::debrief_slide_dead, "Korvane_cardslide_terminated"},
        {eSoundDefine::debrief_slide_survived, "Korvane_cardslide_survived"},
        {eSoundDefine::closeup_troop_select, "Korvane_team_card_select"},
        {eSoundDefine::closeup_troop_deselect, "Korvane_team_card_deselect"},
        {eSoundDefine::precombat_leader_select, "Korvane_select_leader"},
        {eSoundDefine::precombat_leader_fade, "Korvane_card_fade_leader"},
        {eSoundDefine::precombat_troop_select, "Korvane_select_troops"},
        {eSoundDefine::precombat_troop_deselect, "Korvane_deselect_troops"},
        {eSoundDefine::combat_deploy, "Korvane_combat_deploy"},
        {eSoundDefine::combat_win, "Korvane_combat_win"},
        {eSoundDefine::combat_lose, "Korvane_combat_lose"},
        {eSoundDefine::combat_troop_deal_1, "Korvane_combat_deal_1"},
        {eSoundDefine::combat_troop_deal_2, "Korvane_combat_deal_2"},
        {eSoundDefine::combat_troop_deal_3, "Korvane_combat_deal_3"},
        {eSoundDefine::combat_troop_deal_4, "Korvane_combat_deal_4"},
        {eSoundDefine::combat_troop_deal_5, "Korvane_combat_deal_5"},
        {eSoundDefine::combat_ashgrid_reveal, "Korvane_ashgrid_reveal"},
        {eSoundDefine::combat_hp_countdown, "Korvane_hp_countdown"},
        {eSoundDefine::combat_troopassign_select, "Korvane_assign_troops_select"},
        {eSoundDefine::combat_troopassign_deselect, "Korvane_assign_troops_deselect"},
        {eSoundDefine::combat_troopassign_place, "Korvane_assign_troops_place"},
        {eSoundDefine::combat_death_troop, "Korvane_troop_death"},
        {eSoundDefine::combat_death_ashgrid, "Korvane_ashgrid_death"},
        {eSoundDefine::combat_gunfire_1_single, "Korvane_gunfire_1_single"},
        {eSoundDefine::combat_gunfire_1, "Korvane_gunfire_1_burst"},
        {eSoundDefine::combat_gunfire_2, "Korvane_gunfire_2_burst"},
    };
    return kMap;
}

SoundManager::SoundManager() {
    _registered =
        ManagerInstance<SoundManager>::Register(this, "SoundManager recreation attempt - Destroying new instance");
}

SoundManager::~SoundManager() { ManagerInstance<SoundManager>::Unregister(this, "SoundManager"); }

SoundManager* SoundManager::Instance() { return ManagerInstance<SoundManager>::Instance(); }

void SoundManager::Start() {
    // A refused duplicate stops here: it never becomes ready and leaves the stored volume alone.
    if (!_registered) return;
    _soundManagerReady = true;
    // On a first run the read itself stores 0.5. Writing the value back copies the mixer volume to
    // the music volume and refreshes the audio system.
    SetMasterVolume(GetMasterVolume());
}

void SoundManager::Update(double) {}

std::string SoundManager::GetClipnameForSoundDefine(eSoundDefine sd) {
    const auto& map = soundDefineToClipnameMap();
    auto it = map.find(sd);
    return it == map.end() ? std::string() : it->second;
}

std::optional<SoundPlayHandle> SoundManager::PlaySound(eSoundDefine soundDefine) {
    // Without this check INVALID would play the general button sound, because the table has a name
    // for it and the empty-name test below would let it through.
    if (soundDefine == eSoundDefine::INVALID) return std::nullopt;
    std::string name = GetClipnameForSoundDefine(soundDefine);
    if (name.empty()) return std::nullopt;
    return PlaySound(name);
}

std::optional<SoundPlayHandle> SoundManager::PlaySound(const std::string& soundName) {
    // The instance serves only as a gate: the sound itself goes to AudioSystem, but is refused
    // when there is no manager.
    if (Instance() == nullptr) return std::nullopt;
    AudioSystem* audio = AudioSystem::Instance();
    if (audio == nullptr) return std::nullopt;
    return audio->PlaySound(soundName, 1.f, 0.0);
}

void SoundManager::PlaySoundAndForget(const std::string& soundName) { (void)PlaySound(soundName); }

SoundWait SoundManager::PlaySoundAndGetWait(eSoundDefine soundDefine) {
    if (soundDefine == eSoundDefine::INVALID || Instance() == nullptr) return SoundWait();
    std::string name = GetClipnameForSoundDefine(soundDefine);
    if (name.empty()) return SoundWait();
    return PlaySoundAndGetWait(name);
}

SoundWait SoundManager::PlaySoundAndGetWait(const std::string& soundName) {
    if (Instance() == nullptr) return SoundWait();
    AudioSystem* audio = AudioSystem::Instance();
    if (audio == nullptr) return SoundWait();
    return audio->PlaySoundAndWait(soundName, 1.f, 0.0);
}

void SoundManager::StopSound(const std::optional<SoundPlayHandle>& handle) {
    AudioSystem* audio = AudioSystem::Instance();
    // The handle is tested before it is dereferenced. Unlike PlaySound, this asks for no manager,
    // so a sound can still be faded after the manager has gone.
    if (!handle || audio == nullptr || !audio->IsPlaying(*handle)) return;
    audio->FadeOutSound(*handle, kStopFadeSeconds);
}

// The result tells only whether the playlist exists, not whether music started: with no player it
// can be true while nothing plays. A request for a missing playlist can still stop the current
// one, since the stop below doesn't depend on the new one existing.
bool SoundManager::RequestBGMusic(const std::string& playlistName, eBGMusicStartMode restartMode) {
    Utility::ConditionalDebugLog(DEBUG_SOUND_MANAGER, "RequestBGMusic : '" + playlistName + "'");
    AudioSystem* audio = AudioSystem::Instance();
    bool exists = audio != nullptr && audio->FindPlaylist(playlistName) != nullptr;
    // The name, not the (always false) flag, so the warning says which playlist is missing.
    if (!exists) Utility::DebugWarning("requested pl does not exist : " + playlistName);

    PlaylistPlayer* player = PlaylistPlayer::Instance();
    if (player == nullptr) return exists;
    // While a playlist plays, asking for it again with eOnlyIfDifferent leaves it running; with
    // eAlways it is stopped and restarted. If the player isn't playing, both modes go on to the
    // start.
    if (restartMode == eBGMusicStartMode::eOnlyIfDifferent && player->IsPlaying() &&
        player->CurrentPlaylistName() == playlistName)
        return exists;

    player->StopPlaylist();
    // Brings the music volume back to the mixer volume before the new playlist starts: a music
    // volume set apart at 0.8 against a mixer volume of 0.3 becomes 0.3.
    SetMasterVolume(GetMasterVolume());
    if (exists) player->StartPlaylist(playlistName);
    return exists;
}

// Reading can write: with nothing stored, 0.5 is saved for both volumes and applied, so later
// reads find a value.
float SoundManager::GetMasterVolume() {
    std::optional<float> stored = AudioSettings::MixerVolume();
    if (!stored) {
        SetMasterVolume(0.5f);
        return 0.5f;
    }
    return *stored;
}

void SoundManager::SetMasterVolume(float newVolume) {
    // Reads the setting directly, not through GetMasterVolume: that method calls this one when
    // nothing is stored, and the two would call each other without end.
    std::optional<float> old = AudioSettings::MixerVolume();
    Utility::ConditionalDebugLog(DEBUG_SOUND_MANAGER, "SetMasterVolume : Was : " +
                                                          (old ? fmt::format("{}", *old) : std::string("null")) +
                                                          ", New : " + fmt::format("{}", newVolume));
    // One value drives effects and music together.
    AudioSettings::SetMixerVolume(newVolume);
    AudioSettings::SetMusicVolume(newVolume);
    // The refresh follows both writes so that it can work from the new values. With no audio
    // system the settings are still written.
    if (AudioSystem* audio = AudioSystem::Instance()) audio->RefreshVolumes();
}

bool SoundManager::IsMusicMuted() {
    std::optional<bool> stored = AudioSettings::MusicMuted();
    if (!stored) {
        AudioSettings::SetMusicMuted(false);
        return false;
    }
    return *stored;
}

// Leaves both volume settings as they are, so unmuting has no volume to restore.
void SoundManager::MuteMusic(bool mute) {
    AudioSettings::SetMusicMuted(mute);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->RefreshVolumes();
}

} // namespace korvane
