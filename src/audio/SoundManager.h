#pragma once
#include <map>
#include <optional>
#include <string>

#include "audio/AudioSystem.h"
#include "core/EnumNames.h"
#include "core/Utility.h"
#include "platform/Sequence.h"

namespace korvane {

// The game's one door to the audio package: plays sounds by definition or by group name,
// switches the background playlist, and keeps the master volume and the music mute in the
// package's stored settings. Every sound call is static and safe without a manager: then it
// plays nothing and gives no handle.
class SoundManager {
public:
    enum class eSoundDefine {
        INVALID = 0,
        purchase_small,
        purchase_medium,
        purchase_large,
        purchase_massive,
        login_boot,
        login_entername,
        login_nameentered,
        login_hacking,
        button_accept,
        button_cancel,
        button_base,
        button_team,
        button_tools,
        button_troop,
        button_vault,
        button_supplies,
        button_general,
        unwrap_slide,
        unwrap_button,
        unwrap_tap,
        replicator_schematic,
        replicator_start,
        replicator_finished,
        replicator_progress,
        replicator_available,
        replicator_unavailable,
        debrief_slide_ashgrid,
        debrief_slide_retreat,
        debrief_slide_dead,
        debrief_slide_survived,
        closeup_troop_select,
        closeup_troop_deselect,
        precombat_leader_select,
        precombat_leader_fade,
        precombat_troop_select,
        precombat_troop_deselect,
        combat_deploy,
        combat_win,
        combat_lose,
        combat_troop_deal_1,
        combat_troop_deal_2,
        combat_troop_deal_3,
        combat_troop_deal_4,
        combat_troop_deal_5,
        combat_ashgrid_reveal,
        combat_hp_countdown,
        combat_troopassign_select,
        combat_troopassign_deselect,
        combat_troopassign_place,
        combat_death_troop,
        combat_death_ashgrid,
        combat_gunfire_1_single,
        combat_gunfire_1,
        combat_gunfire_2,
    };

    enum class eBGMusicStartMode {
        eAlways = 0,          // restart the playlist even if it is already playing
        eOnlyIfDifferent = 1, // leave it playing if the same playlist is already playing
    };

    static Utility::ConditionalDebug DEBUG_SOUND_MANAGER;

    // Definition -> sound-group name; every definition has an entry.
    static const std::map<eSoundDefine, std::string>& soundDefineToClipnameMap();

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    static SoundManager* Instance();
    // False for a second manager, which its owner removes.
    bool IsRegistered() const { return _registered; }
    bool soundManagerReady() const { return _soundManagerReady; }

    // Before the first frame: ready, and the stored volume (0.5 on a first run) applied.
    void Start();
    void Update(double dt);

    static std::optional<SoundPlayHandle> PlaySound(eSoundDefine soundDefine);
    static std::optional<SoundPlayHandle> PlaySound(const std::string& soundName);
    static void PlaySoundAndForget(const std::string& soundName);
    // Step sequences that end when the sound has finished; at once for INVALID, an empty
    // name or no manager. Callers co_await them.
    static Sequence PlaySoundAndWaitUntilFinished(eSoundDefine soundDefine);
    static Sequence PlaySoundAndWaitUntilFinished(const std::string& soundName);
    // The same play, watched by polling instead (frame loops of our own, tests).
    static SoundWait PlaySoundAndGetWait(eSoundDefine soundDefine);
    static SoundWait PlaySoundAndGetWait(const std::string& soundName);
    // Fades the playing variation out over 0.05 s.
    static void StopSound(const std::optional<SoundPlayHandle>& handle);
    static std::string GetClipnameForSoundDefine(eSoundDefine sd);

    // True when the playlist exists. There is no music stack: each request replaces the music.
    bool RequestBGMusic(const std::string& playlistName, eBGMusicStartMode restartMode);
    float GetMasterVolume();
    void SetMasterVolume(float newVolume);
    bool IsMusicMuted();
    void MuteMusic(bool mute);

    static constexpr double kStopFadeSeconds = 0.05;

private:
    bool _registered = false;
    bool _soundManagerReady = false;
};

KORVANE_ENUM_NAMES(SoundManager::eSoundDefine,
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, INVALID),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, purchase_small),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, purchase_medium),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, purchase_large),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, purchase_massive),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, login_boot),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, login_entername),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, login_nameentered),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, login_hacking),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_accept),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_cancel),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_base),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_team),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_tools),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_troop),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_vault),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_supplies),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, button_general),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, unwrap_slide),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, unwrap_button),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, unwrap_tap),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, replicator_schematic),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, replicator_start),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, replicator_finished),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, replicator_progress),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, replicator_available),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, replicator_unavailable),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, debrief_slide_ashgrid),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, debrief_slide_retreat),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, debrief_slide_dead),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, debrief_slide_survived),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, closeup_troop_select),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, closeup_troop_deselect),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, precombat_leader_select),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, precombat_leader_fade),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, precombat_troop_select),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, precombat_troop_deselect),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_deploy),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_win),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_lose),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troop_deal_1),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troop_deal_2),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troop_deal_3),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troop_deal_4),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troop_deal_5),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_ashgrid_reveal),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_hp_countdown),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troopassign_select),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troopassign_deselect),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_troopassign_place),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_death_troop),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_death_ashgrid),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_gunfire_1_single),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_gunfire_1),
    KORVANE_ENUM_ENTRY(SoundManager::eSoundDefine, combat_gunfire_2))

KORVANE_ENUM_NAMES(SoundManager::eBGMusicStartMode,
    KORVANE_ENUM_ENTRY(SoundManager::eBGMusicStartMode, eAlways),
    KORVANE_ENUM_ENTRY(SoundManager::eBGMusicStartMode, eOnlyIfDifferent))

} // namespace korvane
