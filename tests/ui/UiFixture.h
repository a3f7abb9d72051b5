#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "state/UserDataManager.h"
#include "ui/InputBlockManager.h"
#include "ui/Modal.h"
#include "ui/ModalBody.h"
#include "ui/ModalManager.h"
#include "support/TestFiles.h"

namespace korvane::testing {

// A screen body that writes down every call the frame makes on it.
class RecordingBody : public ModalBody {
public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int refreshes = 0;
    int requestDeactivates = 0;
    int actualDeactivates = 0;
    std::vector<std::shared_ptr<IModalPassedData>> dataSeenOnRefresh;

    void RefreshOnEachEntry() override {
        ++refreshes;
        dataSeenOnRefresh.push_back(dataPassedIn);
        if (journal) journal->push_back(name + ".Refresh");
    }
    void RequestDeactivate() override {
        ++requestDeactivates;
        if (journal) journal->push_back(name + ".RequestDeactivate");
    }
    void ActuallyDeactivate() override {
        ++actualDeactivates;
        if (journal) journal->push_back(name + ".ActuallyDeactivate");
    }
};

// A headless engine on a manual clock with the input blocker, a user data manager in a
// temporary directory, and a modal manager over a few recording screens.
class UiFixture : public ::testing::Test {
protected:
    ScopedManualClock clock{DateTime::FromCivil(2026, 3, 7, 12, 0, 0)};
    std::string dataDir;
    std::unique_ptr<UserDataManager> userData;
    std::unique_ptr<Engine> engine;
    InputBlockManager* inputBlock = nullptr;
    ModalManager* modals = nullptr;
    std::vector<std::string> journal;
    std::map<eModals, RecordingBody*> bodies;

    void SetUp() override {
        dataDir = (std::filesystem::temp_directory_path() /
                   ("korvane-ui-" + std::to_string(::getpid()) + "-" +
                    test_files::CurrentTestLeaf()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        userData = std::make_unique<UserDataManager>(dataDir);
        userData->LoadLocalSave();
        engine = std::make_unique<Engine>(Engine::Config{});
        inputBlock = InputBlockManager::CreateWithPanel(*engine);
    }

    void TearDown() override {
        engine.reset();
        userData.reset();
        std::filesystem::remove_all(dataDir);
    }

    // A screen registered under `nameText` (which may carry stray spaces).
    Modal* MakeScreen(const std::string& nameText, const std::string& journalName) {
        Node* canvas = engine->Find("Screens");
        if (canvas == nullptr) {
            canvas = engine->CreateNode("Screens");
            canvas->Stretch();
        }
        Node* panel = canvas->CreateChild(journalName, /*active=*/false);
        panel->Stretch();
        panel->AddComponent<CanvasGroup>();
        auto* modal = panel->AddComponent<Modal>();
        modal->myModalNameAsString = nameText;
        auto* body = panel->AddComponent<RecordingBody>();
        body->journal = &journal;
        body->name = journalName;
        bodies[modal->myModalName()] = body;
        return modal;
    }

    // The modal manager over screens made with MakeScreen, awake and one frame on.
    void StartModalManager(std::vector<Modal*> screens) {
        Node* n = engine->CreateNode("ModalManager", nullptr, false);
        modals = n->AddComponent<ModalManager>();
        modals->maModals.assign(screens.begin(), screens.end());
        n->SetActive(true);
        engine->RunFrames(1);
    }

    void Frames(int n) { engine->RunFrames(n, 1.0 / 60.0); }
};

} // namespace korvane::testing
