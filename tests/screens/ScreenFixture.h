#pragma once
// The real game's managers and its main scene, headless on a manual clock, over a fresh data
// directory: screens are pushed and tapped by the names of their controls, as a player would.
// With KORVANE_SCREEN_SHOTS=DIR set, Shot(name) writes what the screen shows to DIR/name.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioPackageComponent.h"
#include "audio/SilentAudioBackend.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/Paths.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "rules/ReplicatorDB.h"
#include "screens/MainApplicationScene.h"
#include "shell/LaunchFlowManager.h"
#include "shell/launch/LaunchScenes.h"
#include "shell/driver/UiInspector.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "support/TestFiles.h"

namespace korvane::testing {

class ScreenFixture : public ::testing::Test {
protected:
    std::unique_ptr<ScopedManualClock> clock;
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    // Drawn offscreen at the phone's size (pictures), instead of headless.
    bool renderOffscreen = false;
    // Screens made besides the catalogue's (stand-ins for screens other parts build).
    MainApplicationScene::ExtraScreens extraScreens;
    // A camp whose tutorial is behind it (as --bypass-ftue plays it): its overlays never show.
    bool pastTheTutorial = false;

    void SetUp() override {
        clock = std::make_unique<ScopedManualClock>(DateTime::FromCivil(2026, 12, 24, 10, 0, 0));
        dataDir =
            (std::filesystem::temp_directory_path() / ("korvane-screens-" + std::to_string(::getpid()) + "-" +
                                                       test_files::CurrentTestLeaf()))
                .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Paths::SetPersistentDataDir(dataDir);
        GlobalSettings::BYPASS_FTUE = pastTheTutorial;
        AudioPackageComponent::SetBackendFactory([this] { return MakeAudioBackend(); });
        StartGame();
    }
    void TearDown() override {
        StopGame();
        AudioPackageComponent::SetBackendFactory(nullptr);
        GlobalSettings::BYPASS_FTUE = false;
        Paths::SetPersistentDataDir("");
        std::filesystem::remove_all(dataDir);
    }

    // Silent; a test that listens for sounds gives a recording one.
    virtual std::unique_ptr<AudioBackend> MakeAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

    // As a new process: the replicators are read from this save (or made for a new one).
    void StartGame() {
        ReplicatorDB::ResetForTests();
        Engine::Config config;
        if (renderOffscreen || std::getenv("KORVANE_SCREEN_SHOTS")) {
            config.backend = Engine::Backend::eOffscreen;
            config.windowWidth = 720;
            config.windowHeight = 1280;
        }
        engine = std::make_unique<Engine>(config);
        LaunchScenes::StartManagers(*engine);
        // The content loads once per process; the save's replicators are set up per launch.
        ReplicatorDB::InitDB();
        MainApplicationScene::Register(engine->scenes(), extraScreens);
        engine->scenes().LoadScene(MainApplicationScene::kSceneName);
        if (auto* launch = LaunchFlowManager::Instance()) launch->StartedWithoutTheLaunch();
        Advance(0.5);
    }
    // As a player closing the game: it saves as on quit.
    void StopGame() {
        if (!engine) return;
        engine->NotifyApplicationQuit();
        engine.reset();
    }

    void Advance(double seconds) {
        int frames = std::max(1, int(seconds * 60.0 + 0.5));
        engine->RunFrames(frames);
    }

    UserData& Store() { return *UserDataManager::UserDataInstance(); }
    ModalManager& Modals() { return *ModalManager::Instance(); }
    std::string Front() { return UiInspector::FrontModalName(); }

    void Push(eModals name, std::shared_ptr<IModalPassedData> data = nullptr) {
        Modals().PushModal(name, std::move(data));
        Advance(0.4);
    }

    // Taps the first control of that name that a touch would reach, and lets the game answer.
    bool Tap(const std::string& control, double thenSeconds = 0.4) {
        UiInspector ui(*engine);
        for (auto& c : ui.ControlsNamed(control))
            if (c.usable && c.reached) {
                engine->input().Tap(c.centre);
                Advance(thenSeconds);
                return true;
            }
        ADD_FAILURE() << "no usable control " << control << " in front (front screen: " << Front() << ")";
        return false;
    }
    bool CanTap(const std::string& control) {
        for (auto& c : UiInspector(*engine).ControlsNamed(control))
            if (c.usable && c.reached) return true;
        return false;
    }
    bool Shows(const std::string& text) {
        for (auto& t : UiInspector(*engine).Texts())
            if (t.shown.find(text) != std::string::npos) return true;
        return false;
    }
    // The text a label named `name` shows, under the screen's root.
    std::string TextOf(eModals screen, const std::string& name) {
        Modal* frame = Modals().ModalFor(screen);
        Node* n = frame ? FindNamed(frame->node(), name) : nullptr;
        Label* l = n ? n->GetComponent<Label>() : nullptr;
        return l ? UiInspector::ShownText(*l) : "<no label " + name + ">";
    }
    static Node* FindNamed(Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name() == name) return root;
        for (auto& ch : root->children())
            if (Node* n = FindNamed(ch.get(), name)) return n;
        return nullptr;
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("KORVANE_SCREEN_SHOTS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        engine->CaptureScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
    }
};

} // namespace korvane::testing
