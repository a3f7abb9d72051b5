#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioPackageComponent.h"
#include "audio/AudioSettings.h"
#include "audio/SilentAudioBackend.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/Paths.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/CanvasGroup.h"
#include "platform/TestDriver.h"
#include "shell/AppLaunch.h"
#include "shell/LaunchFlowManager.h"
#include "shell/launch/FirstPlayNameSequenceHandler.h"
#include "shell/launch/KorvaneLaunchSplashHandler.h"
#include "shell/launch/LaunchScenes.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "support/TestFiles.h"

namespace korvane::testing {

// The whole game started headless on a manual clock, in a data directory of its own, with
// sounds that keep game time: a test plays the launch as a player would, by names.
class LaunchFixture : public ::testing::Test {
protected:
    static constexpr const char* kStoryTap = "KorvaneLaunchSplashes/SkipAreaTapped";
    static constexpr const char* kNameField = "NameEntry/EntryScreen/InputBox";
    static constexpr const char* kAccept = "NameEntry/EntryScreen/UserOK";
    static constexpr const char* kSkip = "NameEntry/SkipButtonCanvas/SkipRequested";

    ScopedManualClock clock{DateTime::FromCivil(2026, 3, 7, 12, 0, 0)};
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TestDriver> driver;
    SilentAudioBackend* audio = nullptr;

    void SetUp() override {
        dataDir = (std::filesystem::temp_directory_path() /
                   ("korvane-launch-" + std::to_string(::getpid()) + "-" +
                    test_files::CurrentTestLeaf()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Paths::SetPersistentDataDir(dataDir);
        AudioSettings::Reload();
        GlobalSettings::ResetToShipping();
        AppLaunch::launched = false;
        AudioPackageComponent::SetBackendFactory([this] {
            auto backend = std::make_unique<SilentAudioBackend>();
            audio = backend.get();
            return backend;
        });
    }

    void TearDown() override {
        driver.reset();
        engine.reset();
        audio = nullptr;
        AudioPackageComponent::SetBackendFactory(nullptr);
        GlobalSettings::ResetToShipping();
        Paths::SetPersistentDataDir("");
        AudioSettings::Reload();
        std::filesystem::remove_all(dataDir);
    }

    void StartGame(Engine::Backend backend = Engine::Backend::eNull) {
        Engine::Config config;
        config.backend = backend;
        config.windowWidth = 720;
        config.windowHeight = 1280;
        engine = std::make_unique<Engine>(config);
        driver = std::make_unique<TestDriver>(*engine);
        LaunchScenes::StartGame(*engine);
    }

    // Frames of 1/60 s until the condition holds; false when `maxSeconds` pass first.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 60.0) {
        return engine->RunUntil(condition, int(std::ceil(maxSeconds * 60.0)));
    }
    void Advance(double seconds) { driver->Advance(seconds); }

    // A save made before the game starts, as an earlier run would have left it.
    void StoreSave(const std::function<void(UserData&)>& fill) {
        UserDataManager saved(dataDir);
        saved.LoadLocalSave();
        saved.SetSaveOnWorker(false);
        fill(saved.theUserData());
        saved.SaveLocalSave();
        ASSERT_FALSE(saved.theUserData().userDataDirty()) << "the save was written";
    }

    static FirstPlayNameSequenceHandler* NameEntry() { return FirstPlayNameSequenceHandler::Instance(); }
    bool NameEntryPanelShown() const {
        Node* n = engine->Find("NameEntry/EntryScreen");
        return n && n->activeInHierarchy();
    }
    bool SkipShown() const {
        Node* n = engine->Find("NameEntry/SkipButtonCanvas");
        return n && n->activeInHierarchy();
    }
    bool LaunchFinished() const {
        auto* launch = LaunchFlowManager::Instance();
        return launch && launch->launchFinished();
    }
    // The launch has let the main application in, and it has replaced the launch's scenes.
    bool InTheHub() const { return LaunchFinished() && engine->scenes().IsLoaded("Game - Main Application"); }

    // Through the logos to the story card, tapped as soon as it takes the tap.
    void RunPastTheStoryCard() {
        ASSERT_TRUE(RunUntil([this] { return driver->CanTap(kStoryTap); })) << "the story card takes a tap";
        ASSERT_TRUE(driver->Tap(kStoryTap));
        ASSERT_TRUE(RunUntil([] { return NameEntry() != nullptr; })) << "the name entry starts";
    }
    void RunToTheEntryPanel() {
        RunPastTheStoryCard();
        ASSERT_TRUE(RunUntil([this] { return NameEntryPanelShown(); })) << "the entry panel shows";
    }
    // Confirms what the field holds and lets the launch end in the hub.
    void AcceptAndRunToTheHub() {
        ASSERT_TRUE(driver->Tap(kAccept));
        ASSERT_TRUE(RunUntil([this] { return InTheHub(); }));
    }
};

} // namespace korvane::testing
