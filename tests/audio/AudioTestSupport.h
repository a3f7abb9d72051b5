#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioSettings.h"
#include "audio/AudioSystem.h"
#include "audio/PlaylistPlayer.h"
#include "audio/SilentAudioBackend.h"
#include "core/GlobalSettings.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "support/GameGlobals.h"
#include "support/TestFiles.h"

namespace korvane::testing_audio {

// A fresh persistent-data folder per test (so every test is a first run) and a silent
// backend that counts frame time.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameGlobals(test_support::kTestSeed);
        Paths::SetPersistentDataDir(_dir.string());
        AudioSettings::Reload();
    }
    void TearDown() override {
        test_support::ResetGameGlobals(test_support::kTestSeed);
        Paths::SetPersistentDataDir("");
        AudioSettings::Reload();
    }

    // An audio system on a silent backend that accepts made-up file names; every clip 1 s.
    std::unique_ptr<AudioSystem> MakeSystem(SilentAudioBackend*& backend, const std::string& setupText) {
        auto silent = std::make_unique<SilentAudioBackend>(1.0);
        silent->SetAcceptMissingFiles(true);
        backend = silent.get();
        auto system = std::make_unique<AudioSystem>(std::move(silent));
        bool ok = false;
        system->LoadSetup(AudioSetup::FromText(setupText, "test setup", "/sounds", ok));
        EXPECT_TRUE(ok);
        return system;
    }

    // Frames of 1/60 s through both players of sound.
    static void RunFrames(AudioSystem& system, int frames, PlaylistPlayer* player = nullptr);

    test_files::ScopedTempDir _scratch{"audio"};
    const std::filesystem::path _dir = _scratch.path();
};

} // namespace korvane::testing_audio
