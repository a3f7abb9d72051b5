// The manager base: the single-instance rule, the managers' root, resources and images by
// name, relaunch lockouts and the return from the background.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Paths.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "shell/BackgroundManager.h"
#include "platform/ImageManager.h"
#include "shell/LaunchFlowManager.h"
#include "platform/ManagerRoot.h"
#include "platform/PersistAcrossLoads.h"
#include "shell/ResourceManager.h"
#include "support/GameGlobals.h"

using namespace korvane;

namespace {
// Gives each test a fresh engine with a "Managers" node, the place where registered managers are
// moved. The clock is declared before the engine, so on destruction the engine goes first, while
// the manual clock is still in place.
struct ShellFixture : ::testing::Test {
    ScopedManualClock clock;
    Engine engine;
    Node* root = nullptr;
    void SetUp() override {
        test_support::ResetGameGlobals(test_support::kTestSeed);
        root = engine.CreateNode("Managers");
        // Keeps the node through a scene load. Managers moved beneath it survive with it, while a
        // loose node is dropped.
        root->AddComponent<PersistAcrossLoads>();
        root->AddComponent<ManagerRoot>();
    }
    // Runs before the fixture's members are destroyed, so the globals are reset while the engine
    // and its managers still exist.
    void TearDown() override { test_support::ResetGameGlobals(test_support::kTestSeed); }
    // Puts each manager on a parentless node of its own. Whether it ends up under the root is
    // settled by the manager itself, which is what the parent checks look at.
    template <class T>
    T* Make(const std::string& name) {
        return engine.CreateNode(name)->AddComponent<T>();
    }
};
} // namespace

// The refusal must be logged by the time the second component has been added, but the removal of
// its node is only looked for after a frame.
TEST_F(ShellFixture, SecondManagerIsRefusedAndItsNodeDestroyed) {
    LogCapture logs;
    auto* first = Make<BackgroundManager>("bg1");
    EXPECT_EQ(BackgroundManager::Instance(), first);
    EXPECT_EQ(first->node()->parent(), root) << "moved under the managers' root";

    auto* second = Make<BackgroundManager>("bg2");
    // A plain pointer would dangle once the node is destroyed. The Ref turns false instead, and
    // that is what is read after the frame.
    Ref<Node> secondNode(second->node());
    EXPECT_TRUE(logs.HasWarning("BackgroundManager recreation attempt"));
    engine.RunFrames(1);
    EXPECT_FALSE(secondNode);
    EXPECT_TRUE(logs.HasWarning("destroying extra instance of BackgroundManager"));
    EXPECT_EQ(BackgroundManager::Instance(), first) << "the first keeps working";

    // Destroying the registered manager must also give up the registration, or Instance() would
    // keep pointing at a dead object.
    first->node()->Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(BackgroundManager::Instance(), nullptr);
}

// The opposite rule to BackgroundManager's: the extra one is only left unregistered. The frame is
// run before the checks so that a delayed destruction would show.
TEST_F(ShellFixture, LaunchFlowManagerDuplicateStaysAliveUnregistered) {
    LogCapture logs;
    auto* first = Make<LaunchFlowManager>("lf1");
    auto* second = Make<LaunchFlowManager>("lf2");
    engine.RunFrames(1);
    EXPECT_TRUE(logs.HasWarning("LaunchFlowManager recreation attempt"));
    EXPECT_EQ(LaunchFlowManager::Instance(), first);
    EXPECT_EQ(first->node()->parent(), root);
    EXPECT_EQ(second->node()->parent(), nullptr) << "only the registered one moves under the root";
    EXPECT_NE(engine.Find("lf2"), nullptr);
}

TEST_F(ShellFixture, ManagersSurviveASceneReplacingEverything) {
    Make<ResourceManager>("resources");
    engine.CreateNode("loose");
    engine.scenes().RegisterScene("Game - Main Application", [](Scene& s) { s.CreateRoot("Main"); });
    engine.scenes().LoadSceneAsync("Game - Main Application");
    // The load is asynchronous, so nothing is checked until two frames have passed.
    engine.RunFrames(2);
    EXPECT_NE(ResourceManager::Instance(), nullptr);
    // Looking it up by path shows more than survival: the manager is still a child of the root.
    EXPECT_NE(engine.Find("Managers/resources"), nullptr);
    EXPECT_EQ(engine.Find("loose"), nullptr);
    EXPECT_NE(engine.Find("Main"), nullptr);
}

// Lockouts are counted per name. D, D, A goes 1, 2, 1 and still blocks, while O, O, A goes 1, 1, 0
// and allows, because a second Disallow_Once does not add to the count.
TEST_F(ShellFixture, RelaunchLockoutsCountUpAndDown) {
    auto* lf = Make<LaunchFlowManager>("launch");
    struct Case {
        const char* what;
        std::vector<std::string> ops;  // D = Disallow, O = Disallow_Once, A = Allow, X = Allow_Once
        bool allowed;
    };
    std::vector<Case> cases{
        {"two locks, one release", {"D", "D", "A"}, false},
        {"two locks, two releases", {"D", "D", "A", "A"}, true},
        {"once twice, one release", {"O", "O", "A"}, true},
        {"allow once clears any count", {"D", "D", "D", "X"}, true},
        {"nothing held", {}, true},
    };
    for (auto& c : cases) {
        // One manager serves all the cases, so counts would carry over. The first case ends with x
        // held once, and the second, which adds two and takes two away, would then end at one and
        // fail.
        lf->mLockoutDictionary.clear();
        for (auto& op : c.ops) {
            if (op == "D") lf->DisallowRelaunch("x");
            if (op == "O") lf->DisallowRelaunch_Once("x");
            if (op == "A") lf->AllowRelaunch("x");
            if (op == "X") lf->AllowRelaunch_Once("x");
        }
        EXPECT_EQ(lf->RelaunchAllowed(), c.allowed) << c.what;
    }
    // Releasing a name that holds no lock must not create an entry, push a count below zero or
    // touch another name. Comparing the whole map catches all three.
    lf->mLockoutDictionary = {{"y", 1}};
    lf->AllowRelaunch("never locked");
    EXPECT_EQ(lf->mLockoutDictionary, (std::map<std::string, int>{{"y", 1}})) << "left as it was";
}

// A return has three possible outcomes here: a relaunch, the back-from-background event, or
// neither while a lockout is held. A relaunch and the event do not occur together.
TEST_F(ShellFixture, ReturnFromTheBackgroundRelaunchesOnlyAfterMoreThanADay) {
    auto* lf = Make<LaunchFlowManager>("launch");
    auto* bg = Make<BackgroundManager>("background");
    int backCalls = 0;
    bg->OnBackFromBackground.Add(bg, [&] { ++backCalls; });

    struct Case {
        const char* what;
        TimeSpan away;
        bool lockout, askedForRelaunch;
        int wantRelaunches, wantBackCalls;
    };
    // The limit is strict: exactly 24 hours still counts as a normal return, and one second more
    // relaunches. An explicit request relaunches after only three seconds, and a lockout holds
    // even after three days.
    std::vector<Case> cases{
        {"a short break", TimeSpan::FromMinutes(5), false, false, 0, 1},
        {"exactly 24 hours", TimeSpan::FromHours(24), false, false, 0, 1},
        {"24 hours and a second", TimeSpan::FromHours(24) + TimeSpan::FromSeconds(1), false, false, 1, 0},
        {"asked to relaunch", TimeSpan::FromSeconds(3), false, true, 1, 0},
        {"during the launch sequence", TimeSpan::FromDays(3), true, false, 0, 0},
    };
    for (auto& c : cases) {
        // The count runs on across the cases: it is already 1 when the fourth begins. Only the
        // difference belongs to the current case.
        int relaunchesBefore = lf->relaunchCount();
        backCalls = 0;
        lf->mLockoutDictionary.clear();
        // Must be held before the pause and resume, as the return is where the lockout is
        // consulted.
        if (c.lockout) lf->DisallowRelaunch("HandleLaunchFlow");
        if (c.askedForRelaunch) bg->DoRelaunchOnNextBackgroundReturn();
        engine.NotifyApplicationPause(true);
        clock->Advance(c.away);
        engine.NotifyApplicationPause(false);
        EXPECT_EQ(lf->relaunchCount() - relaunchesBefore, c.wantRelaunches) << c.what;
        EXPECT_EQ(backCalls, c.wantBackCalls) << c.what;
        // The condition leaves locked-out cases unjudged. In the others the flag must be down
        // after the return, or the next short break would relaunch again.
        EXPECT_FALSE(bg->doRelaunchOnNextReturn && !c.lockout) << c.what << ": the request is used up";
    }
}

// The time away comes from a jump of the wall clock instead of a steady advance. At 25 hours it is
// past the 24-hour limit and must relaunch once.
TEST_F(ShellFixture, TheWallClockJumpingADayCountsAsTimeAway) {
    auto* lf = Make<LaunchFlowManager>("launch");
    Make<BackgroundManager>("background");
    engine.NotifyApplicationPause(true);
    clock->JumpWallClock(TimeSpan::FromHours(25));
    engine.NotifyApplicationPause(false);
    EXPECT_EQ(lf->relaunchCount(), 1);
}

namespace {
// Adds a temporary assets folder holding one SVG, one plain PNG and the two fallback pictures, so
// lookups by name meet known files. The process id in its name keeps test processes running side
// by side apart.
struct ImageFixture : ShellFixture {
    std::filesystem::path dir;
    std::string previous;
    void SetUp() override {
        // The base version is not called by itself once overridden, and without it there would be
        // no managers' root.
        ShellFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("korvane_shell_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "art");
        std::filesystem::create_directories(dir / "textures");
        std::ofstream(dir / "art" / "troop.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)";
        // Neither 12 nor 7 is a power of two, which is what draws the POT warning. The sides
        // differ, so swapped width and height would be noticed.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 7, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, (dir / "textures" / "bare.png").c_str());
        SDL_FreeSurface(s);
        // Read before the folder is switched: it is the source of the fallback pictures copied
        // next and what TearDown puts back.
        previous = Paths::AssetsDir();
        // The stand-ins for missing art are the game's own pictures.
        for (const char* leaf : {"fallback_debug.svg", "fallback_release.svg"})
            std::filesystem::copy_file(std::filesystem::path(previous) / "art" / leaf, dir / "art" / leaf,
                                       std::filesystem::copy_options::overwrite_existing);
        Paths::SetAssetsDir(dir.string());
        // Cleared after the switch, so a picture cached from the earlier folder cannot answer for
        // a name in this one. TearDown does the same when switching back.
        Resources::ClearCache();
    }
    void TearDown() override {
        Paths::SetAssetsDir(previous);
        Resources::ClearCache();
        std::filesystem::remove_all(dir);
        ShellFixture::TearDown();
    }
};
} // namespace

TEST_F(ImageFixture, SpritesByNameWithFallbacksAndWarnings) {
    auto* images = Make<ImageManager>("images");
    // Has to stop the test: with a null fallback, the cases wanting the fallback and those wanting
    // nothing could not be told apart.
    ASSERT_NE(images->fallbackSprite, nullptr);
    EXPECT_EQ(images->fallbackSprite, images->fallbackSprite_Release);

    struct Case {
        std::string name;
        bool fallbackIfNull;
        enum { eNone, eFallback, eFound, eMade } want;
        std::string warning;
    };
    // Empty and missing names warn only when a fallback is wanted. With fallbackIfNull false the
    // caller gets null and the log stays quiet.
    std::vector<Case> cases{
        {"", true, Case::eFallback, "spriteResourceName is empty, falling back"},
        {"", false, Case::eNone, ""},
        {"missing", true, Case::eFallback, "Card references missing image : missing"},
        {"missing", false, Case::eNone, ""},
        {"troop", true, Case::eFound, ""},
        {"bare", false, Case::eMade, "Resource Image is not native POT : bare"},
    };
    for (auto& c : cases) {
        // Made anew for each case, so a warning from an earlier name cannot satisfy or spoil this
        // one.
        LogCapture logs;
        auto s = images->GetSpriteByName(c.name, c.fallbackIfNull);
        switch (c.want) {
        case Case::eNone: EXPECT_EQ(s, nullptr) << c.name; break;
        case Case::eFallback: EXPECT_EQ(s, images->fallbackSprite) << c.name; break;
        case Case::eFound:
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->isSvg());
            break;
        case Case::eMade:
            ASSERT_NE(s, nullptr);
            EXPECT_NE(s, images->fallbackSprite);
            EXPECT_EQ(s->naturalWidth(), 12);
            EXPECT_EQ(s->naturalHeight(), 7);
            break;
        }
        // A case without a warning demands an empty log, not merely the absence of a certain text.
        if (c.warning.empty()) EXPECT_TRUE(logs.warnings().empty()) << c.name;
        else EXPECT_TRUE(logs.HasWarning(c.warning)) << c.name;
    }
}

TEST_F(ImageFixture, NonShippingBuildUsesTheDebugFallback) {
    // Set before the manager is made, because its choice of fallback is read straight after Make
    // returns.
    GlobalSettings::NONSHIPPING = true;
    auto* images = Make<ImageManager>("images");
    EXPECT_EQ(images->fallbackSprite, images->fallbackSprite_Debug);
    // Without this, the check above would also pass if both fallbacks were the same sprite.
    EXPECT_NE(images->fallbackSprite_Debug, images->fallbackSprite_Release);
}

// troop exists only as an SVG and bare only as a PNG, so the requested type decides whether a name
// that does exist is found.
TEST_F(ImageFixture, ResourcesByNameAndByType) {
    auto* rm = Make<ResourceManager>("resources");
    EXPECT_EQ(rm->GetResourceByName(""), nullptr);
    EXPECT_NE(rm->GetResourceByName("troop"), nullptr);
    EXPECT_NE(rm->GetResourceByName<Sprite>("troop"), nullptr);
    EXPECT_EQ(rm->GetResourceByName<TextureResource>("troop"), nullptr) << "wrong type gives none";
    EXPECT_NE(rm->GetResourceByName<TextureResource>("bare"), nullptr);
    EXPECT_EQ(rm->GetResourceByName("absent"), nullptr);
}
