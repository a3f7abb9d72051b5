// The game's services in the frame loop: a first run grants the first pack and saves it,
// a second run on the same save finds it again and grants nothing twice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "audio/AudioPackageComponent.h"
#include "audio/SilentAudioBackend.h"
#include "content/CardDB.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/SceneManager.h"
#include "platform/TestDriver.h"
#include "shell/AppBootstrap.h"
#include "shell/FrameworkShowcase.h"
#include "shell/GameServices.h"
#include "state/Player.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Runs the game's services twice over one save folder and compares what each run ends with.
// PlayOnce builds an engine, creates the managers, plays the showcase scene for a while, reads the
// counters and quits. Its engine is destroyed on return, so the second run has to find its state
// in the save. SetUp must have chosen the folder and the silent sound first, because the managers
// are created inside PlayOnce.
class AppBootstrapTest : public ::testing::Test {
protected:
    ScopedManualClock clock;
    std::string dataDir;

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // clearing it first removes what an earlier process with the same id may have left.
        dataDir = (fs::temp_directory_path() / ("korvane-boot-" + std::to_string(::getpid()))).string();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        Paths::SetPersistentDataDir(dataDir);
        AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
    }
    void TearDown() override {
        // The sound factory and the data folder are static settings that outlive the fixture, so
        // they are put back for the tests that follow.
        AudioPackageComponent::SetBackendFactory(nullptr);
        Paths::SetPersistentDataDir("");
        fs::remove_all(dataDir);
    }

    // One run of the game: managers, the showcase, some frames, then a quit.
    struct Run {
        int64_t supplies = 0;
        int aliveTroops = 0;
        // Read after the run's frames, not at its start, so it is already true on a first run that
        // has just granted the pack.
        bool grantedBefore = false;
        std::string report;
    };
    Run PlayOnce(bool openReport) {
        Run r;
        Engine engine;
        AppBootstrap::CreateManagers(engine);
        auto* services = GameServices::Instance();
        EXPECT_NE(services, nullptr);
        // An EXPECT does not stop the function, and an ASSERT cannot be used in one that returns a
        // value, so the null case has to leave by hand.
        if (!services) return r;
        EXPECT_TRUE(services->contentProblems().empty());
        FrameworkShowcase::Register(engine.scenes());
        engine.scenes().LoadScene(FrameworkShowcase::kSceneName);
        TestDriver driver(engine);
        driver.Advance(2.0);
        if (openReport) {
            EXPECT_TRUE(driver.Tap("Showcase/OpenButton"));
            driver.Advance(0.5);
            // The text keeps its markup, which is why the test looks for the bold tags. Without
            // the node the report stays empty and those searches fail.
            if (Node* body = engine.Find("Modal/Panel/Body")) r.report = body->GetComponent<Label>()->text();
        }
        r.supplies = UserDataManager::UserDataInstance()->thePlayer_supplies();
        r.aliveTroops = CardDB::MyCardsByType_alive_Count(CardType::Troop);
        r.grantedBefore = services->player()->grantedInitialPack();
        engine.NotifyApplicationQuit();
        return r;
    }
};

} // namespace

TEST_F(AppBootstrapTest, AFirstRunIsSavedAndASecondFindsItUnchanged) {
    Run first = PlayOnce(/*openReport=*/true);
    EXPECT_TRUE(first.grantedBefore);
    EXPECT_EQ(first.supplies, 10);
    EXPECT_GE(first.aliveTroops, 7);
    EXPECT_NE(first.report.find("Supplies: <b>10</b>"), std::string::npos) << first.report;
    EXPECT_NE(first.report.find("of " + std::to_string(first.aliveTroops)), std::string::npos) << first.report;
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / UserDataManager::kSecureFileLeaf));
    EXPECT_FALSE(fs::exists(fs::path(dataDir) / UserDataManager::kUnsecureFileLeaf));

    Run second = PlayOnce(/*openReport=*/false);
    EXPECT_EQ(second.supplies, first.supplies);
    // A pack granted again on the second run would raise this count above the first run's.
    EXPECT_EQ(second.aliveTroops, first.aliveTroops) << "the first pack is granted once";
}
