// The hub's Base tab asks the tutorial, each time it shows, for the first step the player
// still needs; the flags behind it are the store's and outlive the game.
#include "TutorialFixture.h"

#include "platform/CanvasGroup.h"
#include "state/UserData.h"

namespace korvane::testing {
namespace {

class BaseTabCheckTest : public TutorialFixture {};

TEST_F(BaseTabCheckTest, ANewPlayerIsWelcomedBeforeTheMissionListComesIn) {
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase1);
    EXPECT_FLOAT_EQ(BaseTab().mainScrollArea_FTUE->alpha, 0.01f);
    EXPECT_FALSE(CanTap("StartMissionRequested")) << "the welcome covers the hub";
    ASSERT_TRUE(Tap("AdvanceFTUE", 0.1));
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase2);
    Advance(0.3);
    EXPECT_FLOAT_EQ(BaseTab().mainScrollArea_FTUE->alpha, 1.0f);
    // Only the offered mission takes a touch now.
    EXPECT_TRUE(CanTap("StartMissionRequested"));
    EXPECT_FALSE(CanTap("SelectSuppliesWidget"));
    EXPECT_FALSE(CanTap("eTeam"));
    ASSERT_TRUE(Tap("StartMissionRequested"));
    EXPECT_NE(Shown(), eFTUEOverlays::eMainBase2);
}

TEST_F(BaseTabCheckTest, EachShowingPointsAtTheFirstStepStillNeededAndTheLastOnesOnce) {
    struct Case {
        Needs needs;
        eFTUEOverlays expected;
        const char* reachable; // the one control of the hub a touch reaches
    } cases[] = {
        {{true, true, true, true, true, true}, eFTUEOverlays::eMainBase1, "AdvanceFTUE"},
        {{false, true, true, true, true, true}, eFTUEOverlays::eMainBase3, nullptr},
        {{false, false, true, true, true, true}, eFTUEOverlays::eMainBase4, "SelectWidget"},
        {{false, false, false, true, true, true}, eFTUEOverlays::eMainBase5, "SelectSuppliesWidget"},
        {{false, false, false, false, true, true}, eFTUEOverlays::eMainBase6, "SelectTroopsWidget"},
        {{false, false, false, false, false, true}, eFTUEOverlays::eMainBase7, "CloseFTUE"},
    };
    const char* controls[] = {
        "AdvanceFTUE",           "CloseFTUE", "SelectWidget",  "SelectSuppliesWidget", "SelectTroopsWidget",
        "StartMissionRequested", "eTeam",     "SelectSettings"};
    for (const Case& c : cases) {
        SetNeeds(c.needs);
        ShowBaseTab();
        EXPECT_EQ(Shown(), c.expected) << EnumNameString(c.expected);
        if (!c.reachable) continue;
        for (const char* control : controls) {
            if (std::string(control) != c.reachable) {
                EXPECT_FALSE(CanTap(control)) << control << " under " << EnumNameString(c.expected);
            }
        }
        // The replicators' carousel takes no touch while it slides to the next one.
        for (int i = 0; i < 30 && !CanTap(c.reachable); ++i) Advance(0.1);
        EXPECT_TRUE(CanTap(c.reachable)) << c.reachable << " under " << EnumNameString(c.expected);
    }
    // The good-luck overlay cleared its flag as it came up, and stays up until closed.
    EXPECT_FALSE(Store().ftue_needs_goodLuck());
    ShowBaseTab();
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase7);
    ASSERT_TRUE(Tap("CloseFTUE"));
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    ShowBaseTab();
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_FALSE(TutorialTakesAnything());
    EXPECT_TRUE(CanTap("StartMissionRequested"));
}

TEST_F(BaseTabCheckTest, TheBuildSwitchesSetWhereANewSaveStarts) {
    struct Case {
        bool all, intro, combat, tools;
        eFTUEOverlays expected;
    } cases[] = {
        {false, false, false, false, eFTUEOverlays::eMainBase1}, {false, true, false, false, eFTUEOverlays::eMainBase3},
        {false, true, true, false, eFTUEOverlays::eMainBase4},   {false, true, true, true, eFTUEOverlays::eMainBase5},
        {true, false, false, false, eFTUEOverlays::eNONE},
    };
    for (const Case& c : cases) {
        GlobalSettings::BYPASS_FTUE = c.all;
        GlobalSettings::BYPASS_FTUE_INTRO = c.intro;
        GlobalSettings::BYPASS_FTUE_COMBAT = c.combat;
        GlobalSettings::BYPASS_FTUE_TOOLS = c.tools;
        FreshGame();
        EXPECT_EQ(Shown(), c.expected) << EnumNameString(c.expected);
        // The list is dimmed only for the welcome that brings it back.
        EXPECT_FLOAT_EQ(BaseTab().mainScrollArea_FTUE->alpha, c.expected == eFTUEOverlays::eMainBase1 ? 0.01f : 1.0f);
    }
    // Bypassing everything: no step is owed, not even the closing words.
    EXPECT_FALSE(Store().ftue_needs_goodLuck());
    EXPECT_FALSE(Store().ftue_needs_enterFirstTroops());
    EXPECT_FALSE(TutorialTakesAnything());

    // A stored step wins over the switches.
    GlobalSettings::ResetToShipping();
    GlobalSettings::BYPASS_FTUE_INTRO = true;
    FreshGame();
    Store().setFtue_needs_introAndFirstMissionLaunch(true);
    ShowBaseTab();
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase1);
}

TEST_F(BaseTabCheckTest, AStoredBypassSkipsEveryStep) {
    Store().setFtue_BypassAll(true);
    for (const char* key : {UserData::kFTUE_needs_introAndFirstMissionLaunch, UserData::kFTUE_needs_enterFirstCombat,
                            UserData::kFTUE_needs_enterFirstTools, UserData::kFTUE_needs_enterFirstSupplies,
                            UserData::kFTUE_needs_enterFirstTroops, UserData::kFTUE_needs_goodLuck})
        EXPECT_EQ(Store().Find(key), nullptr) << key;
    Relaunch();
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    ShowBaseTab();
    Push(eModals::eSupplies_Summary);
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_TRUE(CanTap("SelectBack"));
}

TEST_F(BaseTabCheckTest, AStepDoneIsWrittenToTheSaveAtOnce) {
    // The supplies step, done through its screen; the game then dies without its closing save.
    SetNeeds({false, false, false, true, true, true});
    Advance(0.2);
    CrashAndRelaunch();
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase5);
    ASSERT_TRUE(Tap("SelectSuppliesWidget"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("AdvanceFTUE"));
    ASSERT_TRUE(Tap("SelectFTUEPurchase"));
    EXPECT_FALSE(Store().ftue_needs_enterFirstSupplies());
    Advance(0.2);
    CrashAndRelaunch();
    EXPECT_FALSE(Store().ftue_needs_enterFirstSupplies());
    // The next step is the one owed (behind the package's reveal, which comes back first).
    EXPECT_EQ(Tutorial().activeOverlayName(), eFTUEOverlays::eMainBase6);

    // The closing words, cleared as they show, are not owed again after a crash.
    FreshGame();
    SetNeeds({});
    Store().setFtue_needs_goodLuck(true);
    ShowBaseTab();
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase7);
    Advance(0.2);
    CrashAndRelaunch();
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
}

} // namespace
} // namespace korvane::testing
