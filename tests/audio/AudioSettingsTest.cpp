/*
 * Exercises the stored mixer volume, music volume and music mute against a real file in the
 * fixture's fresh data folder. The settings are static state, so Reload stands in for a restart:
 * what the getters return after it has to come from disk. Each test drives the setters or plants a
 * file, then compares the getters, the raw file text, the change count or the captured warnings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "AudioTestSupport.h"
#include "core/LogCapture.h"
#include "support/TestFiles.h"

using namespace korvane;
using korvane::testing_audio::AudioFixture;

namespace {
using korvane::test_files::ReadFile;
using korvane::test_files::WriteFile;
using AudioSettingsTest = AudioFixture;
} // namespace

TEST_F(AudioSettingsTest, AFirstRunHasNothingStoredAndValuesSurviveARestart) {
    EXPECT_FALSE(AudioSettings::MixerVolume());
    EXPECT_FALSE(AudioSettings::MusicVolume());
    EXPECT_FALSE(AudioSettings::MusicMuted());
    EXPECT_FALSE(std::filesystem::exists(AudioSettings::FilePath()));

    AudioSettings::SetMixerVolume(0.2f);
    AudioSettings::SetMusicVolume(0.7f);
    AudioSettings::SetMusicMuted(true);
    EXPECT_EQ(AudioSettings::FilePath(), (_dir / "audio_settings.json").string());
    // A save writes a temporary file and renames it into place, so nothing with this name may
    // remain after a successful one.
    EXPECT_FALSE(std::filesystem::exists(_dir / "audio_settings.json.tmp"));
    // Stored as written, not as the float's long double expansion.
    EXPECT_NE(ReadFile(_dir / "audio_settings.json").find("0.2,"), std::string::npos);

    AudioSettings::Reload();
    EXPECT_EQ(AudioSettings::MixerVolume(), 0.2f);
    EXPECT_EQ(AudioSettings::MusicVolume(), 0.7f);
    EXPECT_EQ(AudioSettings::MusicMuted(), true);
}

TEST_F(AudioSettingsTest, VolumesStayWithinZeroAndOne) {
    struct Case {
        float given;
        std::optional<float> stored;
    };
    AudioSettings::SetMixerVolume(0.6f);
    // The order matters, because each case starts from the value the one before it stored: 0.6
    // becomes 1, then 0, and the NaN case expects 0 only because -0.25 was clamped to 0 just
    // before it.
    const std::vector<Case> cases = {
        {1.5f, 1.f},
        {-0.25f, 0.f},
        {std::numeric_limits<float>::quiet_NaN(), 0.f},  // ignored: the previous value stays
        {0.35f, 0.35f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        AudioSettings::SetMixerVolume(c.given);
        // Makes the comparison read the file and not the value still in memory.
        AudioSettings::Reload();
        EXPECT_EQ(AudioSettings::MixerVolume(), c.stored);
    }
}

TEST_F(AudioSettingsTest, ADamagedFileIsKeptAsideAndBadValuesReadAsUnset) {
    struct Case {
        const char* label;
        const char* text;
        std::optional<float> mixer;
        std::optional<bool> muted;
        std::string warning;
        // True when the text is not a JSON object at all: the file is then expected under the
        // .damaged name with its text unchanged. An object with a bad value in it is not set
        // aside, and its good values still count.
        bool keptAside;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"mixerVolume\": 0.3", std::nullopt, std::nullopt, "could not be read; the defaults are used",
         true},
        {"a list", "[0.3]", std::nullopt, std::nullopt, "could not be read", true},
        {"wrong types", R"({"mixerVolume": "loud", "musicMuted": 1})", std::nullopt, std::nullopt,
         "'mixerVolume' is not a number (loud)", false},
        {"mute of the wrong type", R"({"mixerVolume": 0.3, "musicMuted": "no"})", 0.3f, std::nullopt,
         "'musicMuted' is not true or false (no)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The second case leaves a copy behind and the third expects none, so it has to go before
        // each case.
        std::filesystem::remove(_dir / "audio_settings.json.damaged");
        WriteFile(_dir / "audio_settings.json", c.text);
        AudioSettings::Reload();
        // Opened after Reload, so the expected warning has to come from the getters below: the
        // file is read on first use.
        LogCapture log;
        EXPECT_EQ(AudioSettings::MixerVolume(), c.mixer);
        EXPECT_EQ(AudioSettings::MusicMuted(), c.muted);
        EXPECT_TRUE(log.HasWarningContaining(c.warning)) << c.warning;
        EXPECT_EQ(std::filesystem::exists(_dir / "audio_settings.json.damaged"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(ReadFile(_dir / "audio_settings.json.damaged"), c.text);
        }
    }
}

TEST_F(AudioSettingsTest, OnlyAChangeIsWrittenAndAFailedWriteKeepsTheValueForThisRun) {
    AudioSettings::SetMixerVolume(0.4f);
    uint64_t changes = AudioSettings::ChangeCount();
    // Planted behind the settings' back: if setting 0.4 again caused a write, the marker would be
    // gone.
    WriteFile(_dir / "audio_settings.json", "marker");
    AudioSettings::SetMixerVolume(0.4f);
    EXPECT_EQ(ReadFile(_dir / "audio_settings.json"), "marker");
    EXPECT_EQ(AudioSettings::ChangeCount(), changes);
    AudioSettings::SetMixerVolume(0.45f);
    EXPECT_NE(ReadFile(_dir / "audio_settings.json").find("0.45"), std::string::npos);
    EXPECT_GT(AudioSettings::ChangeCount(), changes);

    // A data folder that cannot be made: a warning, and the value still holds in memory.
    WriteFile(_dir / "plain_file", "x");
    // The parent of this folder is a regular file, so creating it has to fail.
    Paths::SetPersistentDataDir((_dir / "plain_file" / "data").string());
    LogCapture log;
    AudioSettings::SetMusicMuted(true);
    EXPECT_TRUE(log.HasWarningContaining("audio settings could not be written"));
    EXPECT_EQ(AudioSettings::MusicMuted(), true);
}

// The settings file's place is taken by a folder with something in it: the temporary file is
// written but cannot be renamed over it. Every setting of a run fails the same way.
TEST_F(AudioSettingsTest, AFailedWriteWarnsOnceARunAndLeavesNoTemporaryFile) {
    std::filesystem::create_directories(_dir / "audio_settings.json" / "in_the_way");
    AudioSettings::Reload();
    LogCapture log;
    AudioSettings::SetMixerVolume(0.3f);
    AudioSettings::SetMusicVolume(0.6f);
    AudioSettings::SetMusicMuted(true);
    AudioSettings::SetMixerVolume(0.9f);
    // Four changes have failed to save by now, yet only one of them may have warned.
    size_t warnings = 0;
    for (const auto& w : log.warnings())
        if (w.find("audio settings could not be saved") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_FALSE(std::filesystem::exists(_dir / "audio_settings.json.tmp"));
    EXPECT_EQ(AudioSettings::MixerVolume(), 0.9f) << "the values still hold for this run";

    // The next run says it again, once.
    AudioSettings::Reload();
    // Nothing could be saved, so the mute is unset again after Reload and setting it to false
    // counts as a change that tries to write.
    AudioSettings::SetMusicMuted(false);
    warnings = 0;
    for (const auto& w : log.warnings())
        if (w.find("audio settings could not be saved") != std::string::npos) ++warnings;
    // The capture still holds the first run's warning, so two in total means one new one.
    EXPECT_EQ(warnings, 2u);
}
