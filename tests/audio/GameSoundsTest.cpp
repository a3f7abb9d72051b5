/*
 * Checks the game's real audio setup and sound files against the names the code plays, then drives
 * the SDL mixer backend with them. The first tests need only the parsed setup, the Ogg headers and
 * a silent backend; the later ones open a device and follow clips through loading, decoding,
 * playing, fading and ending. The device plays in real time, so those tests poll with short sleeps
 * and an upper limit where others would step frames. Header lengths are the reference for what the
 * mixer decodes.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "AudioTestSupport.h"
#include "audio/OggInfo.h"
#include "audio/PlaylistPlayer.h"
#include "audio/SdlMixerAudioBackend.h"
#include "audio/SoundManager.h"
#include "core/LogCapture.h"

using namespace korvane;

namespace {

std::string GameSetupPath() { return std::string(KORVANE_SOURCE_DIR) + "/assets/audio/audio_setup.json"; }

// Parses the file anew on each call. A failed parse is recorded as a test failure, but the setup
// is still returned and the test goes on.
AudioSetup GameSetup() {
    bool ok = false;
    AudioSetup setup = AudioSetup::FromFile(GameSetupPath(), ok);
    EXPECT_TRUE(ok);
    return setup;
}

// Groups the game plays by name, outside the definition table.
const std::vector<std::string> kNamedGroups = {
    "Korvane_FTUE_Popup", "Korvane_FTUE_wrong", "Korvane_FTUE_Highlight", "Korvane_FTUE_Highlight_Flash",
    "Korvane_FTUE_Text_loop", "Korvane_FTUE_Song", "Korvane_FTUE_Reveal", "Korvane_ashgrid_VO_begin",
    "Korvane_ashgrid_VO_terminated", "Korvane_ashgrid_VO_casualties", "Korvane_ashgrid_VO_survived",
    "Korvane_ashgrid_VO_melee", "Korvane_ashgrid_VO_tank", "Korvane_ashgrid_VO_aerial", "Korvane_ashgrid_VO_support",
    "Story_drama", "Korvane_timer_one", "itsquarrow", "itslumenhall", "itsostrel"};
const std::vector<std::string> kPlaylists = {"mainAmbientBackgroundAudio", "combatBackgroundAudio",
                                             "replicatorBackgroundAudio"};

// A name can appear twice, since INVALID and button_general share a group; that does no harm to
// the lookups made with the list.
std::vector<std::string> AllGroupsTheGamePlays() {
    std::vector<std::string> names = kNamedGroups;
    for (const auto& [sd, group] : SoundManager::soundDefineToClipnameMap()) names.push_back(group);
    return names;
}

} // namespace

TEST(GameSounds, EveryNameTheGamePlaysIsInTheSetupWithAFileThatLoads) {
    // Opened before the setup is parsed, so warnings from the parse count against the empty check
    // below as well as those from LoadSetup.
    LogCapture log;
    AudioSetup setup = GameSetup();
    for (const auto& name : AllGroupsTheGamePlays()) {
        const auto* group = setup.FindGroup(name);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_FALSE(group->variations.empty()) << name;
    }
    // The typewriter's sound loops until the text is typed and the story card's song until the
    // player taps; nothing else loops on its own.
    for (const auto& g : setup.soundGroups)
        EXPECT_EQ(g.loop, g.name == "Korvane_FTUE_Text_loop" || g.name == "Korvane_FTUE_Song") << g.name;
    for (const auto& name : kPlaylists) {
        const auto* list = setup.FindPlaylist(name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_TRUE(list->loop) << name;
    }

    // Loaded for real through the silent backend: every file is there and is Ogg Vorbis.
    AudioSystem system(std::make_unique<SilentAudioBackend>());
    // Unlike the fixture's backend, this one is not told to accept missing files, so a name
    // without a file shows up here.
    system.LoadSetup(setup);
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    for (const auto& name : AllGroupsTheGamePlays()) EXPECT_TRUE(system.HasSoundGroup(name)) << name;
}

TEST(GameSounds, ButtonsAreShortLoopsAreLongAndTheFolderIsSmall) {
    AudioSetup setup = GameSetup();
    // A file without a readable length fails here and counts as 0 seconds, which then fails the
    // lower bounds below too.
    auto lengthOf = [&](const std::string& file) {
        auto length = OggInfo::DurationSeconds(setup.baseDir + "/" + file);
        EXPECT_TRUE(length) << file;
        return length.value_or(0.0);
    };
    for (const auto& g : setup.soundGroups) {
        for (const auto& file : g.variations) {
            double length = lengthOf(file);
            EXPECT_GT(length, 0.01) << file;
            // A sound that loops until it is stopped may be a song; the rest are effects.
            EXPECT_LE(length, g.loop ? 10.0 : 4.0) << file;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (g.name.rfind("Korvane_button_", 0) == 0) {
                EXPECT_LE(length, 0.3) << file;
            }
        }
    }
    for (const auto& p : setup.playlists)
        for (const auto& file : p.clips) EXPECT_GE(lengthOf(file), 4.0) << file;

    uintmax_t bytes = 0;
    // The walk does not descend, so files in subfolders add nothing. The limit below is 2 * 1024 *
    // 1024 = 2,097,152 bytes.
    for (const auto& entry : std::filesystem::directory_iterator(setup.baseDir))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_LT(bytes, uintmax_t(2) * 1024 * 1024);
}

// The real device path, on SDL's dummy driver when there is no sound card.
TEST(GameSounds, TheMixerDecodesEverySoundToTheLengthTheHeadersGive) {
    std::string failure;
    auto device = SdlMixerAudioBackend::Open(failure);
    ASSERT_TRUE(device) << failure;
    AudioSetup setup = GameSetup();
    std::vector<std::string> files;
    for (const auto& g : setup.soundGroups) files.insert(files.end(), g.variations.begin(), g.variations.end());
    for (const auto& p : setup.playlists) files.insert(files.end(), p.clips.begin(), p.clips.end());
    // The shortest clip is remembered so that the real-time playback after the loop stays brief.
    AudioBackend::ClipId shortest = AudioBackend::kNoClip;
    for (const auto& file : files) {
        std::string path = setup.baseDir + "/" + file;
        std::string why;
        AudioBackend::ClipId clip = device->LoadClip(path, why);
        ASSERT_NE(clip, AudioBackend::kNoClip) << file << ": " << why;
        auto headerLength = OggInfo::DurationSeconds(path);
        ASSERT_TRUE(headerLength) << file;
        // Asked before the peak and decoded length, which need the samples, so this value can only
        // come from the headers.
        EXPECT_DOUBLE_EQ(device->ClipLengthSeconds(clip), *headerLength) << file << ": known before decoding";
        EXPECT_GT(device->PeakLevel(clip), 0.05f) << file << " is nearly silent";
        EXPECT_NEAR(device->DecodedLengthSeconds(clip), *headerLength, 0.02) << file;
        if (shortest == AudioBackend::kNoClip || device->ClipLengthSeconds(clip) < device->ClipLengthSeconds(shortest))
            shortest = clip;
    }

    AudioBackend::VoiceId loop = device->Play(shortest, 0.5f, true);
    ASSERT_NE(loop, AudioBackend::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(loop));
    // A looping voice does not end by itself. A fade of zero seconds must stop it within the call,
    // as there is no wait before the next check.
    device->FadeOut(loop, 0);
    EXPECT_FALSE(device->IsPlaying(loop));
    // An id that belongs to no voice reads as not playing.
    EXPECT_FALSE(device->IsPlaying(loop + 1000));

    // A short clip ends by itself; the dummy driver plays in real time.
    AudioBackend::VoiceId once = device->Play(shortest, 0.5f, false);
    ASSERT_NE(once, AudioBackend::kNoVoice);
    // Waits at most 200 * 10 ms = 2 s and leaves as soon as the voice ends.
    for (int i = 0; i < 200 && device->IsPlaying(once); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(once));
}

// The launch decodes nothing: effects are decoded on their first play or by the worker that
// the second frame starts, and music streams from its file, never decoded whole.
TEST(GameSounds, NothingIsDecodedAtLoadEffectsOnFirstPlayOrByTheWorkerMusicNever) {
    std::string failure;
    auto owned = SdlMixerAudioBackend::Open(failure);
    ASSERT_TRUE(owned) << failure;
    // The system takes ownership of the device below; this pointer stays usable because the system
    // lives until the test ends.
    SdlMixerAudioBackend* device = owned.get();
    AudioSystem system(std::move(owned));
    system.LoadSetup(GameSetup());
    EXPECT_EQ(device->DecodedBytes(), 0u);

    auto click = system.PlaySound("Korvane_button_accept");
    ASSERT_TRUE(click);
    // The baseline for the rest of the test: any growth beyond it means that something other than
    // this one click was decoded.
    size_t oneEffect = device->DecodedBytes();
    EXPECT_GT(oneEffect, 0u);

    const auto* music = system.FindPlaylist("combatBackgroundAudio");
    ASSERT_NE(music, nullptr);
    // Looped, so that the stream is still there to be checked after all the effects have been
    // played.
    AudioBackend::VoiceId stream = system.PlayMusicClip(*music, 0, true);
    ASSERT_NE(stream, AudioBackend::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(stream));
    EXPECT_EQ(device->DecodedBytes(), oneEffect) << "music is not decoded to play";
    EXPECT_GT(device->ClipLengthSeconds(music->clips[0]), 4.0);

    system.Update(1.0 / 60);
    EXPECT_EQ(device->DecodedBytes(), oneEffect) << "the first frame starts no decoding";
    system.Update(1.0 / 60);
    // The second update only starts the worker. Without this wait the byte count would be read
    // while decoding is still going on.
    device->WaitForPreload();
    size_t effects = 0;
    for (const auto& g : GameSetup().soundGroups) effects += g.variations.size();
    // A loose lower bound, which shows that the worker decoded far more than the one sound played
    // above.
    EXPECT_GT(device->DecodedBytes(), oneEffect * 5);
    // Every effect is now ready: playing each one decodes nothing more.
    size_t preloaded = device->DecodedBytes();
    // Had the worker skipped an effect, its first play here would decode it and raise the count.
    for (const auto& g : GameSetup().soundGroups) system.PlaySound(g.name);
    EXPECT_EQ(device->DecodedBytes(), preloaded) << effects << " effects";
    EXPECT_TRUE(device->IsPlaying(stream)) << "effects and the music sound together";

    // One music stream: a second streamed voice takes it over.
    const auto* other = system.FindPlaylist("mainAmbientBackgroundAudio");
    ASSERT_NE(other, nullptr);
    // The old voice is not stopped by hand: starting this one has to end it, and its id must then
    // read as not playing.
    AudioBackend::VoiceId next = system.PlayMusicClip(*other, 0, true);
    EXPECT_TRUE(device->IsPlaying(next));
    EXPECT_FALSE(device->IsPlaying(stream));
    device->SetVolume(next, 0.25f);
    device->FadeOut(next, 0.05);
    // The 0.05 s fade should end well inside the limit of 100 * 10 ms = 1 s; the clip loops, so
    // only the fade can end it.
    for (int i = 0; i < 100 && device->IsPlaying(next); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(next));
    system.StopAllSounds();
}

// A streamed clip played once ends by itself, so a playlist moves on to its next clip.
TEST(GameSounds, AStreamedClipPlayedOnceEndsByItself) {
    std::string failure;
    auto device = SdlMixerAudioBackend::Open(failure);
    ASSERT_TRUE(device) << failure;
    AudioSetup setup = GameSetup();
    std::string shortest;
    double shortestLength = 1e9;
    for (const auto& g : setup.soundGroups)
        for (const auto& file : g.variations) {
            double length = OggInfo::DurationSeconds(setup.baseDir + "/" + file).value_or(1e9);
            // The comma joins both assignments into one statement, so the path changes only
            // together with the length.
            if (length < shortestLength) shortestLength = length, shortest = setup.baseDir + "/" + file;
        }
    ASSERT_LT(shortestLength, 1.0);
    std::string why;
    // An effect file is loaded as a stream on purpose: the music clips last at least 4 s and would
    // make the wait below long.
    AudioBackend::ClipId clip = device->LoadStreamedClip(shortest, why);
    ASSERT_NE(clip, AudioBackend::kNoClip) << why;
    AudioBackend::VoiceId voice = device->Play(clip, 0.5f, false);
    ASSERT_NE(voice, AudioBackend::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(voice));
    // Up to 300 * 10 ms = 3 s, for a clip already known to be shorter than 1 s.
    for (int i = 0; i < 300 && device->IsPlaying(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_EQ(device->DecodedBytes(), 0u);

    std::string missing;
    // Failure is told by kNoClip, with the reason in the second argument.
    EXPECT_EQ(device->LoadStreamedClip(setup.baseDir + "/no_such_music.ogg", missing), AudioBackend::kNoClip);
    EXPECT_EQ(missing, "file not found");
}

// A file whose headers give a length but whose sound does not decode registers, then plays
// nothing with one warning, whether its first play or the worker comes to it first.
TEST(GameSounds, ASoundThatDoesNotDecodeIsWarnedAboutOnceAndPlaysNothing) {
    AudioSetup setup = GameSetup();
    std::ifstream in(setup.baseDir + "/Korvane_button_accept.ogg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 400u);
    // Past the identification page the codebooks and the sound become noise; the pages'
    // headers, and so the length, stay.
    int pages = 0;
    // Walks the Ogg pages: a 27-byte header whose last byte is the segment count, then one size
    // byte per segment, then a body as long as those sizes together. With two segments of 255 and
    // 10, the body starts 29 bytes in, is 265 long, and the next page begins at 294. The walk ends
    // where no further "OggS" page starts.
    for (size_t at = 0; at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0; ++pages) {
        size_t segments = uint8_t(bytes[at + 26]), body = at + 27 + segments, length = 0;
        for (size_t i = 0; i < segments; ++i) length += uint8_t(bytes[at + 27 + i]);
        // Page 0 is left whole. The noise depends only on the position, so each run damages the
        // file alike: at 100 it is 3711, whose low byte is 127.
        if (pages > 0)
            for (size_t i = body; i < body + length && i < bytes.size(); ++i) bytes[i] = char(i * 37 + 11);
        at = body + length;
    }
    // At least two pages after the first must have been overwritten for the damage to mean
    // anything.
    ASSERT_GT(pages, 2);
    // The length must have survived, or the test would be about a file that fails to load and not
    // one that fails to decode.
    ASSERT_GT(OggInfo::DurationSecondsOfBytes(bytes).value_or(0.0), 0.0);
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("korvane_broken_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "broken.ogg").string();
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before it is loaded.
    std::ofstream(path, std::ios::binary) << bytes;

    for (bool workerFirst : {false, true}) {
        SCOPED_TRACE(workerFirst ? "decoded by the worker" : "decoded on its first play");
        std::string failure;
        // A new device for each pass, so the second does not start with a clip whose decoding has
        // already failed.
        auto device = SdlMixerAudioBackend::Open(failure);
        ASSERT_TRUE(device) << failure;
        AudioBackend::ClipId clip = device->LoadClip(path, failure);
        ASSERT_NE(clip, AudioBackend::kNoClip) << failure;
        EXPECT_GT(device->ClipLengthSeconds(clip), 0.0);
        if (workerFirst) {
            device->StartPreload();
            device->WaitForPreload();
        }
        // Opened after the worker is done, yet one warning is expected in both passes: a failure
        // the worker met is reported when the clip is played.
        LogCapture log;
        EXPECT_EQ(device->Play(clip, 1.f, false), AudioBackend::kNoVoice);
        EXPECT_EQ(device->Play(clip, 1.f, false), AudioBackend::kNoVoice);
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find("sound '" + path + "' could not be decoded ("), std::string::npos)
            << log.warnings()[0];
        EXPECT_EQ(device->DecodedBytes(), 0u);
    }
    std::filesystem::remove_all(dir);
}
