#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "AudioTestSupport.h"
#include "audio/OggInfo.h"
#include "audio/PlaylistPlayer.h"
#include "audio/SdlMixerAudioBackend.h"
#include "audio/SoundManager.h"
#include "core/LogCapture.h"

using namespace korvane;

namespace {

std::string GameSetupPath() { return std::string(KORVANE_SOURCE_DIR) + "/assets/audio/audio_setup.json"; }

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

std::vector<std::string> AllGroupsTheGamePlays() {
    std::vector<std::string> names = kNamedGroups;
    for (const auto& [sd, group] : SoundManager::soundDefineToClipnameMap()) names.push_back(group);
    return names;
}

} // namespace

TEST(GameSounds, EveryNameTheGamePlaysIsInTheSetupWithAFileThatLoads) {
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
    system.LoadSetup(setup);
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    for (const auto& name : AllGroupsTheGamePlays()) EXPECT_TRUE(system.HasSoundGroup(name)) << name;
}

TEST(GameSounds, ButtonsAreShortLoopsAreLongAndTheFolderIsSmall) {
    AudioSetup setup = GameSetup();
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
            if (g.name.rfind("Korvane_button_", 0) == 0) {
                EXPECT_LE(length, 0.3) << file;
            }
        }
    }
    for (const auto& p : setup.playlists)
        for (const auto& file : p.clips) EXPECT_GE(lengthOf(file), 4.0) << file;

    uintmax_t bytes = 0;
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
    AudioBackend::ClipId shortest = AudioBackend::kNoClip;
    for (const auto& file : files) {
        std::string path = setup.baseDir + "/" + file;
        std::string why;
        AudioBackend::ClipId clip = device->LoadClip(path, why);
        ASSERT_NE(clip, AudioBackend::kNoClip) << file << ": " << why;
        EXPECT_GT(device->PeakLevel(clip), 0.05f) << file << " is nearly silent";
        auto headerLength = OggInfo::DurationSeconds(path);
        ASSERT_TRUE(headerLength) << file;
        EXPECT_NEAR(device->ClipLengthSeconds(clip), *headerLength, 0.02) << file;
        if (shortest == AudioBackend::kNoClip || device->ClipLengthSeconds(clip) < device->ClipLengthSeconds(shortest))
            shortest = clip;
    }

    AudioBackend::VoiceId loop = device->Play(shortest, 0.5f, true);
    ASSERT_NE(loop, AudioBackend::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(loop));
    device->FadeOut(loop, 0);
    EXPECT_FALSE(device->IsPlaying(loop));
    EXPECT_FALSE(device->IsPlaying(loop + 1000));

    // A short clip ends by itself; the dummy driver plays in real time.
    AudioBackend::VoiceId once = device->Play(shortest, 0.5f, false);
    ASSERT_NE(once, AudioBackend::kNoVoice);
    for (int i = 0; i < 200 && device->IsPlaying(once); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(once));
}
