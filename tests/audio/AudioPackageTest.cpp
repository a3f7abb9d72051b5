/*
 * Tests the audio system below the components: reading the setup, drawing variations, delays,
 * fades, volumes, playlists and the length of Ogg files. Most tests share a fixture that builds
 * one AudioSystem from a small setup on a silent backend. RunFrames moves time on in steps of a
 * sixtieth of a second, and a PlaylistPlayer advances only when it is passed along. Results are
 * read from handles, from the backend's voices and from captured warnings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

#include "AudioTestSupport.h"
#include "audio/OggInfo.h"
#include "audio/PlaylistPlayer.h"
#include "core/LogCapture.h"

using namespace korvane;
using korvane::testing_audio::AudioFixture;

namespace {

// Each entry serves a case below: one clip, a looping group, a group with three variations and its
// own volume, and playlists that loop, stop or leave "loop" out.
const char* kSetup = R"({
  "soundGroups": {
    "click": { "variations": ["click.ogg"] },
    "typing": { "loop": true, "variations": ["typing.ogg"] },
    "shot": { "volume": 0.5, "variations": ["shot_a.ogg", "shot_b.ogg", "shot_c.ogg"] }
  },
  "playlists": {
    "two": { "clips": ["m1.ogg", "m2.ogg"], "loop": true },
    "once": { "clips": ["m1.ogg", "m2.ogg"], "loop": false },
    "single": { "volume": 0.5, "clips": ["m3.ogg"] }
  }
})";

class AudioPackageTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        system = MakeSystem(backend, kSetup);
        // Click lasts half a second, which the frame counts in the tests below rely on.
        backend->SetClipLength("/sounds/click.ogg", 0.5);
    }
    void TearDown() override {
        system.reset();
        AudioFixture::TearDown();
    }
    // Gives -1 for a voice the backend does not know, a value no expected volume equals.
    float VoiceVolume(AudioBackend::VoiceId v) const {
        auto state = backend->Voice(v);
        return state ? state->volume : -1.f;
    }
    SilentAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> system;
};

} // namespace

// Checks that one bad entry costs only itself: the usable groups and playlists beside it are still
// read, and only text that is no JSON object makes the reading fail.
TEST(AudioSetupTest, UnusableEntriesAreSkippedWithAWarningThatNamesThem) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        std::vector<std::string> groups;
        std::vector<std::string> playlists;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{ soundGroups", false, {}, {}, "not a JSON object"},
        {"no playlists", R"({"soundGroups": {"a": {"variations": ["a.ogg"]}}})", true, {"a"}, {},
         "'playlists' is missing"},
        {"group without variations", R"({"soundGroups": {"a": {"variations": []}, "b": {"variations": ["b.ogg"]}},
           "playlists": {}})",
         true, {"b"}, {}, "sound group 'a' has no variation"},
        {"bad file names are dropped", R"({"soundGroups": {"a": {"variations": ["a.ogg", 5, "  "]}}, "playlists": {}})",
         true, {"a"}, {}, "sound group 'a': 5 is not a file name"},
        {"group that is not an object", R"({"soundGroups": {"a": 3}, "playlists": {}})", true, {}, {},
         "sound group 'a' is not an object"},
        {"playlist without clips", R"({"soundGroups": {}, "playlists": {"p": {"clips": "x.ogg"}}})", true, {}, {},
         "playlist 'p': 'clips' is missing or not a list"},
        {"volume out of range", R"({"soundGroups": {"a": {"volume": 3, "variations": ["a.ogg"]}}, "playlists": {}})",
         true, {"a"}, {}, "volume 3 is not a number from 0 to 1"},
        {"group loop not a flag", R"({"soundGroups": {"a": {"loop": 1, "variations": ["a.ogg"]}}, "playlists": {}})",
         true, {"a"}, {}, "sound group 'a': 'loop' is not true or false; it plays once"},
        {"loop not a flag", R"({"soundGroups": {}, "playlists": {"p": {"loop": "yes", "clips": ["p.ogg"]}}})", true,
         {}, {"p"}, "playlist 'p': 'loop' is not true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        // Starts as the opposite of the expected result, so the check fails if FromText leaves the
        // flag untouched.
        bool ok = !c.ok;
        AudioSetup setup = AudioSetup::FromText(c.text, "setup.json", "/sounds", ok);
        EXPECT_EQ(ok, c.ok);
        std::vector<std::string> groups, playlists;
        for (const auto& g : setup.soundGroups) groups.push_back(g.name);
        for (const auto& p : setup.playlists) playlists.push_back(p.name);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(playlists, c.playlists);
        EXPECT_TRUE(log.HasWarningContaining(c.warning)) << "expected a warning with: " << c.warning;
        // Bad or absent values fall back to defaults: the volume of 3 becomes 1, and the playlist
        // with "yes" for its loop still loops.
        for (const auto& g : setup.soundGroups) EXPECT_FLOAT_EQ(g.volume, 1.f);
        for (const auto& p : setup.playlists) EXPECT_TRUE(p.loop);
    }
}

TEST_F(AudioPackageTest, VariationsAreDrawnAtRandomOrByName) {
    std::multiset<std::string> drawn;
    std::vector<std::string> firstRun;
    // No frames run in this loop, so the voices pile up and the newest one is last in the list.
    for (int i = 0; i < 300; ++i) {
        auto handle = system->PlaySound("shot");
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->groupName, "shot");
        EXPECT_EQ(backend->Voice(backend->PlayingVoices().back())->path, "/sounds/" + handle->variationName + ".ogg");
        drawn.insert(handle->variationName);
        // The first 20 draws are kept to be compared with a second run from the same seed.
        if (i < 20) firstRun.push_back(handle->variationName);
    }
    // An even draw gives each variation about 100 of the 300 plays. The bound of 60 is almost five
    // standard deviations lower, so it catches a lopsided draw without being tight.
    for (const char* v : {"shot_a", "shot_b", "shot_c"}) EXPECT_GT(drawn.count(v), 60u) << v;

    // The draw goes through the game's one generator: the same seed, the same variations.
    Random::Seed(20261223);
    // This matches only if the first loop also began from this seed with nothing drawn before it,
    // so no random draw may be added ahead of that loop.
    for (const auto& expected : firstRun) EXPECT_EQ(system->PlaySound("shot")->variationName, expected);

    auto named = system->PlaySound("shot", 1.f, 0.0, "shot_b");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->variationName, "shot_b");

    LogCapture log;
    // A wrong name is not replaced by a random variation.
    EXPECT_FALSE(system->PlaySound("shot", 1.f, 0.0, "shot_z"));
    EXPECT_TRUE(log.HasWarning("sound group 'shot' has no variation 'shot_z'; it plays nothing"));
}

TEST_F(AudioPackageTest, AGroupTheSetupLacksPlaysNothingAndIsReportedOnce) {
    LogCapture log;
    size_t voicesBefore = backend->PlayingVoices().size();
    EXPECT_FALSE(system->PlaySound("nope"));
    EXPECT_FALSE(system->PlaySound("nope"));
    // The wait is over at once, so a sequence waiting for a missing group cannot hang.
    EXPECT_TRUE(system->PlaySoundAndWait("nope").Finished());
    EXPECT_EQ(backend->PlayingVoices().size(), voicesBefore);
    // Comparing the whole list proves that three requests led to exactly one warning.
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"sound group 'nope' is not in the audio setup; it plays nothing"});
}

TEST_F(AudioPackageTest, PlayAndWaitEndsWhenTheClipHasPlayedInFrameTime) {
    SoundWait wait = system->PlaySoundAndWait("click");  // 0.5 s
    EXPECT_FALSE(wait.Finished());
    // The checks sit on either side of frame 30, where the clip ends, so rounding in the summed
    // time cannot decide the result.
    RunFrames(*system, 29);  // 0.483 s
    EXPECT_FALSE(wait.Finished());
    RunFrames(*system, 2);   // 0.517 s
    EXPECT_TRUE(wait.Finished());
}

TEST_F(AudioPackageTest, ADelayedPlayStartsAfterItsDelayAndCountsAsPlayingMeanwhile) {
    auto handle = system->PlaySound("click", 1.f, 0.25);
    // The handle is valid before there is a voice, so a waiting play can be asked about or faded
    // out.
    ASSERT_TRUE(handle);
    RunFrames(*system, 14);  // 0.233 s
    EXPECT_TRUE(system->IsPlaying(*handle));
    EXPECT_TRUE(backend->PlayingVoices().empty());
    EXPECT_EQ(system->StartedCount("click"), 0u) << "a play waiting for its delay has not started";
    // 16 frames in all make 0.267 s, just past the delay of 0.25 s.
    RunFrames(*system, 2);
    EXPECT_EQ(backend->PlayingVoices().size(), 1u);
    EXPECT_EQ(system->StartedCount("click"), 1u);
    // 47 frames in all make 0.783 s, past the 0.75 s of delay and clip together.
    RunFrames(*system, 31);  // its 0.5 s have passed
    EXPECT_FALSE(system->IsPlaying(*handle));

    // Faded out before its delay is over: it never starts.
    auto cancelled = system->PlaySound("click", 1.f, 0.25);
    // The fade takes 3 frames and the delay 15, so the fade is over first.
    system->FadeOutSound(*cancelled, 0.05);
    // 20 frames are 0.333 s, long enough for the play to have started had it not been cancelled.
    RunFrames(*system, 20);
    EXPECT_FALSE(system->IsPlaying(*cancelled));
    EXPECT_TRUE(backend->PlayingVoices().empty());
    // Still the one start from the first half of the test.
    EXPECT_EQ(system->StartedCount("click"), 1u);
    EXPECT_EQ(system->StartedCount("shot"), 0u);
}

TEST_F(AudioPackageTest, AFadeOutEndsTheSoundWithinTheFade) {
    auto handle = system->PlaySound("click");
    system->FadeOutSound(*handle, 0.05);
    // 2 frames are 0.033 s, still inside the fade of 0.05 s.
    RunFrames(*system, 2);
    EXPECT_TRUE(system->IsPlaying(*handle));
    RunFrames(*system, 2);  // 0.067 s: past the fade, long before the clip's end
    EXPECT_FALSE(system->IsPlaying(*handle));
}

TEST_F(AudioPackageTest, ALoopingGroupPlaysUntilItIsFadedOut) {
    auto typing = system->PlaySound("typing");  // a 1 s clip
    auto click = system->PlaySound("click");
    // 3 s, or three lengths of the typing clip and six of the click.
    RunFrames(*system, 180);
    EXPECT_TRUE(system->IsPlaying(*typing));
    EXPECT_FALSE(system->IsPlaying(*click));
    system->FadeOutSound(*typing, 0.05);
    RunFrames(*system, 4);
    EXPECT_FALSE(system->IsPlaying(*typing));
}

// An effect's volume is play times group times mixer, a music voice's is playlist times music. The
// two stored settings stay apart: the mixer volume does not touch the music.
TEST_F(AudioPackageTest, VolumesMultiplyAndFollowTheStoredSettings) {
    AudioSettings::SetMixerVolume(0.4f);
    AudioSettings::SetMusicVolume(0.3f);
    auto shot = system->PlaySound("shot", 0.8f);  // group 0.5
    // Taken before the playlist starts, while the shot is still the newest voice.
    AudioBackend::VoiceId effect = backend->PlayingVoices().back();
    // 0.8 times 0.5 times 0.4 is 0.16.
    EXPECT_FLOAT_EQ(VoiceVolume(effect), 0.8f * 0.5f * 0.4f);

    PlaylistPlayer player;
    ASSERT_TRUE(player.StartPlaylist("single"));  // playlist 0.5
    EXPECT_FLOAT_EQ(VoiceVolume(player.CurrentVoice()), 0.5f * 0.3f);

    // A change of the stored settings reaches the voices already playing.
    AudioSettings::SetMixerVolume(1.f);
    AudioSettings::SetMusicMuted(true);
    // The player is passed along so that its voice picks up the change too.
    RunFrames(*system, 1, &player);
    // With the mixer at 1 the effect rises to 0.4, and muting the music does not silence it.
    EXPECT_FLOAT_EQ(VoiceVolume(effect), 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(VoiceVolume(player.CurrentVoice()), 0.f);
    AudioSettings::SetMusicMuted(false);
    // RefreshVolumes applies the settings without a frame. The music returns to 0.15, so muting
    // had not overwritten its stored volume.
    system->RefreshVolumes();
    EXPECT_FLOAT_EQ(VoiceVolume(player.CurrentVoice()), 0.5f * 0.3f);
}

TEST_F(AudioPackageTest, PlaylistsPlayTheirClipsInOrderAndLoopOrStop) {
    PlaylistPlayer player;
    // Constructing a player is enough to make it the instance.
    ASSERT_EQ(PlaylistPlayer::Instance(), &player);
    EXPECT_FALSE(player.StartPlaylist("missing"));
    EXPECT_FALSE(player.IsPlaying());

    // Run this many frames, then compare; clip is not looked at when playing is false.
    struct Step {
        int frames;
        bool playing;
        size_t clip;
    };
    struct Case {
        const char* playlist;
        std::vector<Step> steps;
    };
    // Clips last 60 frames. "two" is checked at frames 30, 65, 125 and 185, which fall in the
    // first clip, the second, the first again and the second again. "once" is checked at 65 and
    // 125, the latter 5 frames after its last clip ended.
    const std::vector<Case> cases = {
        {"two", {{30, true, 0}, {35, true, 1}, {60, true, 0}, {60, true, 1}}},
        {"once", {{65, true, 1}, {60, false, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playlist);
        // "once" starts while "two" is still playing, so its steps also need the frame count to
        // begin anew.
        ASSERT_TRUE(player.StartPlaylist(c.playlist));
        for (const auto& step : c.steps) {
            RunFrames(*system, step.frames, &player);
            EXPECT_EQ(player.IsPlaying(), step.playing);
            if (step.playing) {
                EXPECT_EQ(player.CurrentPlaylistName(), c.playlist);
                EXPECT_EQ(player.CurrentClipIndex(), step.clip);
                EXPECT_TRUE(backend->IsPlaying(player.CurrentVoice()));
            }
        }
    }

    // One looping clip loops on the device: the same voice keeps playing.
    ASSERT_TRUE(player.StartPlaylist("single"));
    AudioBackend::VoiceId voice = player.CurrentVoice();
    RunFrames(*system, 300, &player);
    // After 5 s an unchanged id shows that the player did not start the clip again itself.
    EXPECT_EQ(player.CurrentVoice(), voice);
    EXPECT_TRUE(backend->IsPlaying(voice));

    // Starting another playlist stops the one playing.
    ASSERT_TRUE(player.StartPlaylist("two"));
    EXPECT_FALSE(backend->IsPlaying(voice));
    // Exactly one voice: the old one has stopped and the new one has begun.
    EXPECT_EQ(backend->PlayingVoices().size(), 1u);
}

TEST_F(AudioPackageTest, WaitsEndWhenTheAudioSystemGoes) {
    SoundWait wait = system->PlaySoundAndWait("click");
    EXPECT_FALSE(wait.Finished());
    system.reset();
    // The wait outlives the system it came from, so it must be able to answer without it.
    // Otherwise a sequence could wait for ever during shutdown.
    EXPECT_TRUE(wait.Finished());
    EXPECT_TRUE(SoundWait().Finished());
}

TEST_F(AudioPackageTest, ASecondAudioSystemIsRefused) {
    LogCapture log;
    // The second system brings its own backend but does not take over; Instance still gives the
    // fixture's system.
    AudioSystem second(std::make_unique<SilentAudioBackend>());
    EXPECT_FALSE(second.IsRegistered());
    EXPECT_EQ(AudioSystem::Instance(), system.get());
    EXPECT_TRUE(log.HasWarning("AudioSystem recreation attempt"));
}

// Uses the base fixture because it needs a system of its own: next to the one AudioPackageTest
// builds, this one would be refused.
TEST_F(AudioFixture, AMissingSetupOrSoundFileLeavesTheGameSilentWithWarnings) {
    LogCapture log;
    AudioSystem system(std::make_unique<SilentAudioBackend>());
    // The folder does not exist, so the load returns false and the system is left without any
    // groups.
    EXPECT_FALSE(system.LoadSetupFile((_dir / "nowhere" / "audio_setup.json").string()));
    EXPECT_TRUE(log.HasWarningContaining("could not be opened; no sound will play"));
    EXPECT_FALSE(system.PlaySound("click"));

    bool ok = false;
    system.LoadSetup(AudioSetup::FromText(R"({"soundGroups": {"gone": {"variations": ["gone.ogg"]}},
                                              "playlists": {"quiet": {"clips": ["gone.ogg"]}}})",
                                          "setup", _dir.string(), ok));
    EXPECT_TRUE(log.HasWarningContaining("sound group 'gone': '" + (_dir / "gone.ogg").string() +
                                         "' could not be loaded (file not found)"));
    // Drops the warnings of loading and of the click above, so the check below sees only what
    // playing "gone" adds.
    log.Clear();
    // Known but empty: plays nothing, and says nothing more on every play.
    EXPECT_TRUE(system.HasSoundGroup("gone"));
    EXPECT_FALSE(system.PlaySound("gone"));
    EXPECT_TRUE(log.warnings().empty());
    PlaylistPlayer player;
    // A known playlist is accepted even when none of its clips could be loaded, unlike an unknown
    // name, which returns false. Only IsPlaying tells that nothing is heard.
    EXPECT_TRUE(player.StartPlaylist("quiet"));
    EXPECT_FALSE(player.IsPlaying());
}

TEST(OggInfoTest, LengthNeedsAnOggVorbisStream) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // 27 bytes, the size of an Ogg page header before its segment table. The zeros are added by
    // count because a literal would end at the first one.
    std::string page = std::string("OggS") + std::string(23, '\0');
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not ogg", "RIFF....WAVEfmt "},
        {"ogg page without a vorbis header", page + std::string(40, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(OggInfo::DurationSecondsOfBytes(c.bytes));
    }
    // A file that cannot be opened gives no value, not a length of 0.
    EXPECT_FALSE(OggInfo::DurationSeconds("/nonexistent/file.ogg"));
}

// Long files (music) are read at their two ends only: that must give the length a walk over
// every page gives, and nothing when the end read does not hold a whole last page.
TEST(OggInfoTest, TheLengthFromTheEndsIsTheLengthFromEveryPage) {
    const std::string dir = std::string(KORVANE_SOURCE_DIR) + "/assets/audio";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".ogg") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The walk over every page is the reference that the shorter readings are compared with.
        auto whole = OggInfo::DurationSecondsOfBytes(bytes);
        ASSERT_TRUE(whole);
        std::string head = bytes.substr(0, 4096);
        // Tries the whole file as the tail, then its last 8192 bytes; the min keeps substr's start
        // from going below zero for a smaller file.
        for (size_t tailSize : {bytes.size(), std::min(bytes.size(), size_t(8192))}) {
            auto fromEnds = OggInfo::DurationSecondsOfHeadAndTail(head, bytes.substr(bytes.size() - tailSize));
            ASSERT_TRUE(fromEnds) << tailSize;
            EXPECT_DOUBLE_EQ(*fromEnds, *whole) << tailSize;
        }
        // 10 bytes cannot hold a page header of 27, so there is no length to be read.
        EXPECT_FALSE(OggInfo::DurationSecondsOfHeadAndTail(head, bytes.substr(bytes.size() - 10)));
        // A complete tail does not make up for a head that is not Ogg.
        EXPECT_FALSE(OggInfo::DurationSecondsOfHeadAndTail("RIFF....WAVEfmt ", bytes));
    }
    // Without this an almost empty folder would let the loop pass while checking next to nothing.
    EXPECT_GT(files, 50);

    // A file long enough to be read at its ends: a real one with pages of filler (no granule
    // position) put in after its first page.
    std::ifstream in(dir + "/combatBackgroundAudio.ogg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto expected = OggInfo::DurationSecondsOfBytes(bytes);
    ASSERT_TRUE(expected);
    // One page of the largest size: mark, version and flags, 8 bytes of 0xff as the granule
    // position, 12 zero bytes for serial, sequence and checksum, then 255 segments of 255 bytes
    // each.
    std::string filler = std::string("OggS") + '\0' + '\0' + std::string(8, '\xff') + std::string(12, '\0') +
                         char(255) + std::string(255, char(255)) + std::string(255 * 255, 'x');
    ASSERT_EQ(filler.size(), 27u + 255u + 255u * 255u);
    // The search starts at 4 to pass over the mark of the first page itself.
    size_t firstPageEnd = bytes.find("OggS", 4);
    std::string longFile = bytes.substr(0, firstPageEnd);
    for (int i = 0; i < 4; ++i) longFile += filler;
    longFile += bytes.substr(firstPageEnd);
    // Four fillers of 65307 bytes make 261228, which is 916 short of 256 KiB; the real file
    // supplies the rest.
    ASSERT_GT(longFile.size(), 256u * 1024u);
    // The process id keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("korvane_long_" + std::to_string(::getpid()) + ".ogg");
    // The unnamed stream is destroyed at the end of the statement, so the file is written out and
    // closed before it is read below.
    std::ofstream(path, std::ios::binary) << longFile;
    // The fillers add bytes but no time, so both ways of reading must still give the original
    // length.
    EXPECT_EQ(OggInfo::DurationSecondsOfBytes(longFile), expected);
    EXPECT_EQ(OggInfo::DurationSeconds(path.string()), expected);
    std::filesystem::remove(path);
}
