/*
 * Checks the sound manager's static play calls, stored volume and mute, playlist requests and
 * one-instance rule. In the fixture's tests a call goes through SoundManager to an AudioSystem
 * with a small made-up setup, and the result is read from the voices of its silent backend. Time
 * passes there only as frames are stepped, so lengths and fades can be counted in frames. A
 * manager must exist before the static calls play anything, and a PlaylistPlayer before a request
 * starts music.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/PlaylistPlayer.h"
#include "audio/SoundManager.h"
#include "core/LogCapture.h"

using namespace korvane;
using korvane::testing_audio::AudioFixture;
using eSoundDefine = SoundManager::eSoundDefine;
using eBGMusicStartMode = SoundManager::eBGMusicStartMode;

namespace {

// Holds just the groups and playlists that the tests below play. The files need not exist, since
// the fixture's backend accepts made-up names.
const char* kSetup = R"({
  "soundGroups": {
    "Korvane_button_gen_ui": { "variations": ["gen.ogg"] },
    "Korvane_button_accept": { "variations": ["accept.ogg"] },
    "Korvane_gunfire_1_burst": { "variations": ["burst.ogg"] },
    "itsquarrow": { "variations": ["itsquarrow.ogg"] }
  },
  "playlists": {
    "combatBackgroundAudio": { "clips": ["combat.ogg"] },
    "mainAmbientBackgroundAudio": { "clips": ["main.ogg"] }
  }
})";

class SoundManagerTest : public AudioFixture {
protected:
    // The base goes first, so that globals and settings are fresh before the audio system is made.
    void SetUp() override {
        AudioFixture::SetUp();
        system = MakeSystem(backend, kSetup);
        // Clips last 1 s by default; this one differs so that the wait test can tell a clip's own
        // length from the default.
        backend->SetClipLength("/sounds/itsquarrow.ogg", 1.5);
    }
    void TearDown() override {
        // The system goes before the base resets the globals and settings.
        system.reset();
        AudioFixture::TearDown();
    }
    // Gives -1 for a voice the backend does not know, which no volume between 0 and 1 can equal,
    // so a lost voice fails a comparison and cannot pass for a muted one.
    float VolumeOf(AudioBackend::VoiceId v) const { return backend->Voice(v) ? backend->Voice(v)->volume : -1.f; }
    size_t Voices() const { return backend->PlayingVoices().size(); }

    // Owned by system through MakeSystem, so it is no longer valid once TearDown has reset system.
    SilentAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> system;
};

} // namespace

TEST(SoundDefineTable, EveryDefinitionHasAGroupAndOnlyInvalidSharesOne) {
    const auto& map = SoundManager::soundDefineToClipnameMap();
    // The table turned round, from group to definitions, so that a group used twice shows up as a
    // list of more than one name.
    std::map<std::string, std::vector<std::string>> definitionsByGroup;
    // Goes through the enum and not the table, so a definition added without a group is caught.
    for (const auto& e : EnumTraits<eSoundDefine>::Entries()) {
        auto it = map.find(e.value);
        ASSERT_NE(it, map.end()) << e.name;
        EXPECT_FALSE(it->second.empty()) << e.name;
        EXPECT_EQ(SoundManager::GetClipnameForSoundDefine(e.value), it->second);
        definitionsByGroup[it->second].push_back(std::string(e.name));
    }
    for (const auto& [group, definitions] : definitionsByGroup) {
        if (group == "Korvane_button_gen_ui")
            EXPECT_EQ(definitions, (std::vector<std::string>{"INVALID", "button_general"}));
        else
            EXPECT_EQ(definitions.size(), 1u) << group;
    }
    // A value outside the enum's entries gives an empty name.
    EXPECT_EQ(SoundManager::GetClipnameForSoundDefine(static_cast<eSoundDefine>(999)), "");
}

TEST_F(SoundManagerTest, WithoutAManagerEveryCallPlaysNothing) {
    ASSERT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_FALSE(SoundManager::PlaySound(eSoundDefine::button_accept));
    EXPECT_FALSE(SoundManager::PlaySound("Korvane_button_accept"));
    SoundManager::PlaySoundAndForget("Korvane_button_accept");
    // The wait comes back already finished, so a caller that waits on it is not held up when no
    // sound was played.
    EXPECT_TRUE(SoundManager::PlaySoundAndGetWait(eSoundDefine::button_accept).Finished());
    EXPECT_TRUE(SoundManager::PlaySoundAndGetWait("itsquarrow").Finished());
    EXPECT_EQ(Voices(), 0u);
}

TEST_F(SoundManagerTest, AFirstRunReadsVolumeHalfAndMusicUnmutedAndStoresBoth) {
    SoundManager manager;
    EXPECT_FALSE(AudioSettings::MixerVolume());
    EXPECT_FALSE(AudioSettings::MusicMuted());
    // Making the manager stored nothing, as the two checks above show. The reads themselves fall
    // back to the defaults and write them, which the checks after Reload confirm.
    EXPECT_FLOAT_EQ(manager.GetMasterVolume(), 0.5f);
    EXPECT_FALSE(manager.IsMusicMuted());
    AudioSettings::Reload();  // what is on disk
    EXPECT_EQ(AudioSettings::MixerVolume(), 0.5f);
    EXPECT_EQ(AudioSettings::MusicVolume(), 0.5f);
    EXPECT_EQ(AudioSettings::MusicMuted(), false);
}

TEST_F(SoundManagerTest, StartAppliesTheStoredVolumeAndBecomesReady) {
    AudioSettings::SetMixerVolume(0.3f);  // a previous run's value, music volume unset
    SoundManager manager;
    EXPECT_FALSE(manager.soundManagerReady());
    manager.Start();
    EXPECT_TRUE(manager.soundManagerReady());
    // An unset music volume takes the stored mixer volume and not the first-run default of 0.5.
    EXPECT_EQ(AudioSettings::MusicVolume(), 0.3f);
    SoundManager::PlaySound(eSoundDefine::button_accept);
    EXPECT_FLOAT_EQ(VolumeOf(backend->PlayingVoices().back()), 0.3f);
}

TEST_F(SoundManagerTest, DefinitionsPlayTheirGroupAndInvalidPlaysNothing) {
    SoundManager manager;
    manager.Start();
    // INVALID does have a group in the table, the one it shares with button_general. The refusal
    // therefore depends on the definition, and the same group plays when asked for by the other
    // name below.
    EXPECT_FALSE(SoundManager::PlaySound(eSoundDefine::INVALID));
    EXPECT_TRUE(SoundManager::PlaySoundAndGetWait(eSoundDefine::INVALID).Finished());
    EXPECT_EQ(Voices(), 0u);

    auto general = SoundManager::PlaySound(eSoundDefine::button_general);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->groupName, "Korvane_button_gen_ui");
    auto burst = SoundManager::PlaySound(eSoundDefine::combat_gunfire_1);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->groupName, "Korvane_gunfire_1_burst");
    EXPECT_EQ(Voices(), 2u);
}

TEST_F(SoundManagerTest, PlayAndWaitLastsAsLongAsTheSound) {
    SoundManager manager;
    manager.Start();
    SoundWait wait = SoundManager::PlaySoundAndGetWait("itsquarrow");  // 1.5 s
    // 88 frames are about 1.467 s, just short of 1.5 s; the three after them bring the total to 91
    // frames, about 1.517 s.
    RunFrames(*system, 88);
    EXPECT_FALSE(wait.Finished());
    RunFrames(*system, 3);
    EXPECT_TRUE(wait.Finished());
}

TEST_F(SoundManagerTest, StopSoundFadesThePlayingVariationOut) {
    SoundManager manager;
    auto handle = SoundManager::PlaySound(eSoundDefine::button_accept);
    ASSERT_TRUE(handle);
    SoundManager::StopSound(handle);
    // After two frames (about 33 ms) the fade is still running and after four (about 67 ms) it is
    // over. The clip lasts 1 s, so it cannot have ended by itself.
    RunFrames(*system, 2);
    EXPECT_TRUE(system->IsPlaying(*handle));  // still fading
    RunFrames(*system, 2);
    EXPECT_FALSE(system->IsPlaying(*handle));
    // Stopping what has ended, or nothing, does nothing.
    SoundManager::StopSound(handle);
    // A play call that was refused returns an empty handle, which can be passed on here unchecked.
    SoundManager::StopSound(std::nullopt);
}

TEST_F(SoundManagerTest, AlwaysRestartsThePlaylistAndOnlyIfDifferentLeavesItPlaying) {
    SoundManager manager;
    manager.Start();
    PlaylistPlayer player;
    ASSERT_TRUE(manager.RequestBGMusic("combatBackgroundAudio", eBGMusicStartMode::eAlways));
    AudioBackend::VoiceId first = player.CurrentVoice();
    // 30 frames are 0.5 s, half of the 1 s clip, so the voice is still on its first pass and the
    // elapsed time below can be compared with 0.5.
    RunFrames(*system, 30, &player);
    ASSERT_TRUE(backend->IsPlaying(first));

    EXPECT_TRUE(manager.RequestBGMusic("combatBackgroundAudio", eBGMusicStartMode::eOnlyIfDifferent));
    EXPECT_EQ(player.CurrentVoice(), first);
    EXPECT_NEAR(backend->Voice(first)->elapsed, 0.5, 1e-9);  // undisturbed

    EXPECT_TRUE(manager.RequestBGMusic("combatBackgroundAudio", eBGMusicStartMode::eAlways));
    AudioBackend::VoiceId restarted = player.CurrentVoice();
    // A restart is a new voice beginning at zero, not the old one wound back.
    EXPECT_NE(restarted, first);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_EQ(backend->Voice(restarted)->elapsed, 0.0);
    EXPECT_EQ(player.CurrentPlaylistName(), "combatBackgroundAudio");

    // A different playlist replaces it even with eOnlyIfDifferent.
    EXPECT_TRUE(manager.RequestBGMusic("mainAmbientBackgroundAudio", eBGMusicStartMode::eOnlyIfDifferent));
    EXPECT_EQ(player.CurrentPlaylistName(), "mainAmbientBackgroundAudio");
    EXPECT_FALSE(backend->IsPlaying(restarted));
    // The replaced playlist leaves no voice behind.
    EXPECT_EQ(Voices(), 1u);
}

TEST_F(SoundManagerTest, AnUnknownPlaylistStillStopsTheMusicAndSaysSo) {
    SoundManager manager;
    PlaylistPlayer player;
    manager.RequestBGMusic("combatBackgroundAudio", eBGMusicStartMode::eAlways);
    AudioBackend::VoiceId playing = player.CurrentVoice();
    LogCapture log;
    // The current music is stopped even though there is nothing to put in its place, so a false
    // result does not mean that nothing changed.
    EXPECT_FALSE(manager.RequestBGMusic("danceBackgroundAudio", eBGMusicStartMode::eOnlyIfDifferent));
    EXPECT_TRUE(log.HasWarning("requested pl does not exist : danceBackgroundAudio"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(backend->IsPlaying(playing));
}

TEST_F(SoundManagerTest, WithoutAPlaylistPlayerARequestOnlyTellsWhetherThePlaylistExists) {
    SoundManager manager;
    // Stored so that there is a volume to carry over: the music volume staying unset below then
    // shows that the request ended before that step.
    AudioSettings::SetMixerVolume(0.8f);
    EXPECT_TRUE(manager.RequestBGMusic("combatBackgroundAudio", eBGMusicStartMode::eAlways));
    EXPECT_FALSE(manager.RequestBGMusic("nothing", eBGMusicStartMode::eAlways));
    EXPECT_EQ(Voices(), 0u);
    EXPECT_FALSE(AudioSettings::MusicVolume());  // the volume step did not run either
}

TEST_F(SoundManagerTest, MasterVolumeLowersEffectsAndMusicAlikeAndOutlivesARestart) {
    PlaylistPlayer player;
    {
        // Lives in its own block because only one manager can be registered at a time: it has to
        // be gone before the next one is made.
        SoundManager manager;
        manager.Start();
        SoundManager::PlaySound(eSoundDefine::button_accept);
        AudioBackend::VoiceId effect = backend->PlayingVoices().back();
        manager.RequestBGMusic("combatBackgroundAudio", eBGMusicStartMode::eAlways);
        EXPECT_FLOAT_EQ(VolumeOf(effect), 0.5f);
        EXPECT_FLOAT_EQ(VolumeOf(player.CurrentVoice()), 0.5f);

        manager.SetMasterVolume(0.2f);
        EXPECT_FLOAT_EQ(VolumeOf(effect), 0.2f);
        EXPECT_FLOAT_EQ(VolumeOf(player.CurrentVoice()), 0.2f);

        manager.MuteMusic(true);
        // Muting sets the voice's volume to 0 but keeps the voice, as VolumeOf would give -1 for
        // one that is gone.
        EXPECT_FLOAT_EQ(VolumeOf(player.CurrentVoice()), 0.f);
        EXPECT_FLOAT_EQ(VolumeOf(effect), 0.2f);
    }
    // Drops the values in memory, so the second manager can learn the volume and the mute only
    // from the file.
    AudioSettings::Reload();
    SoundManager next;
    next.Start();
    EXPECT_FLOAT_EQ(next.GetMasterVolume(), 0.2f);
    EXPECT_TRUE(next.IsMusicMuted());
}

TEST_F(SoundManagerTest, VolumeChangesAreLoggedWithTheOldValue) {
    GlobalSettings::ALLOW_DEBUG_LOGS = true;
    SoundManager::DEBUG_SOUND_MANAGER.enableDebug = true;
    LogCapture log;
    SoundManager manager;
    manager.SetMasterVolume(0.2f);
    manager.SetMasterVolume(0.75f);
    manager.RequestBGMusic("combatBackgroundAudio", eBGMusicStartMode::eAlways);
    // The flag is static and outlives this manager, so it is switched off by hand before the
    // checks.
    SoundManager::DEBUG_SOUND_MANAGER.enableDebug = false;
    // The old value is null because this is a first run and nothing read the volume before it was
    // set.
    EXPECT_TRUE(log.HasInfo("OSTREL :: SoundManager :: SetMasterVolume : Was : null, New : 0.2"));
    EXPECT_TRUE(log.HasInfo("OSTREL :: SoundManager :: SetMasterVolume : Was : 0.2, New : 0.75"));
    EXPECT_TRUE(log.HasInfo("OSTREL :: SoundManager :: RequestBGMusic : 'combatBackgroundAudio'"));
}

TEST_F(SoundManagerTest, OneManagerAtATime) {
    LogCapture log;
    // Held by pointer so that the test can end its life itself and then look at Instance.
    auto first = std::make_unique<SoundManager>();
    {
        SoundManager second;
        EXPECT_FALSE(second.IsRegistered());
        EXPECT_EQ(SoundManager::Instance(), first.get());
        EXPECT_TRUE(log.HasWarning("SoundManager recreation attempt - Destroying new instance"));
        // Starting a manager that is not registered leaves it not ready.
        second.Start();
        EXPECT_FALSE(second.soundManagerReady());
    }
    EXPECT_TRUE(log.HasWarning("destroying extra instance of SoundManager"));
    // The destructor of the extra manager must not clear the registration of the first; only the
    // reset below does that.
    EXPECT_EQ(SoundManager::Instance(), first.get());
    first.reset();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}
