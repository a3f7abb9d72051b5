// One overlay at a time, the blocker behind it, the bridge between two, and how an overlay
// meets the screens around it: it stands aside behind a screen pushed over it, goes with its
// screen, and never holds the player by pointing at nothing.
#include "TutorialFixture.h"

namespace korvane::testing {
namespace {

class OverlayManagerTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        SetNeeds({});
        BackToTheHub();
        played.clear();
    }
    void Show(eFTUEOverlays o, double thenSeconds = 0.3) {
        Tutorial().ShowFTUE(o);
        Advance(thenSeconds);
    }
};

TEST_F(OverlayManagerTest, AShowReplacesTheOverlayBeforeItAndEachShowPops) {
    Show(eFTUEOverlays::eMainBase5);
    Show(eFTUEOverlays::eMainBase6);
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase6);
    EXPECT_EQ(Played("Korvane_FTUE_Popup"), 2u);
    // Hiding another by name leaves it; hiding it by name takes it down and the blocker with it.
    Tutorial().HideFTUE(eFTUEOverlays::eMainBase5);
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase6);
    Tutorial().HideFTUE(eFTUEOverlays::eMainBase6);
    Advance(0.1);
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_FALSE(TutorialTakesAnything());
    // No overlay for a name that has none: nothing is blocked, the sound still plays.
    Show(eFTUEOverlays::eNONE);
    EXPECT_EQ(Played("Korvane_FTUE_Popup"), 2u) << "eNONE shows nothing and plays nothing";
    EXPECT_FALSE(TutorialTakesAnything());
}

TEST_F(OverlayManagerTest, ATouchOutsideTheCutOutWarnsAndOnlyTheControlTakesOne) {
    Show(eFTUEOverlays::eMainBase5);
    Node* supplies = CutoutTarget();
    ASSERT_NE(supplies, nullptr);
    EXPECT_EQ(supplies->name(), "SelectSuppliesWidget");
    TapAt({360, 900});
    TapAt({600, 180}); // the troops beside it
    EXPECT_EQ(Played("Korvane_FTUE_wrong"), 2u);
    EXPECT_EQ(Front(), "");
    TapAt(Centre(supplies));
    EXPECT_EQ(Front(), "eSupplies_Summary");
    EXPECT_NE(Shown(), eFTUEOverlays::eMainBase5);

    // Behind a message the blocker warns, unless the overlay asks it not to.
    BackToTheHub();
    Show(eFTUEOverlays::eMainBase7);
    played.clear();
    TapAt({360, 1200});
    EXPECT_EQ(Played("Korvane_FTUE_wrong"), 1u);
    Tutorial().OverlayFor(eFTUEOverlays::eMainBase7)->warnOnBlockedInput = false;
    TapAt({360, 1200});
    EXPECT_EQ(Played("Korvane_FTUE_wrong"), 1u);
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase7);
}

TEST_F(OverlayManagerTest, ABridgeSwallowsEveryTouchSilentlyThenShowsTheNextOverlay) {
    Show(eFTUEOverlays::eMainBase5);
    Tutorial().BridgeFTUE(1.0f, eFTUEOverlays::eMainBase6);
    Advance(0.1);
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_TRUE(Tutorial().bridging());
    played.clear();
    EXPECT_FALSE(CanTap("SelectSuppliesWidget"));
    TapAt({360, 180});
    EXPECT_EQ(Front(), "");
    EXPECT_EQ(Played("Korvane_FTUE_wrong"), 0u);
    Advance(1.0);
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase6);
    EXPECT_TRUE(CanTap("SelectTroopsWidget"));
}

TEST_F(OverlayManagerTest, ANewerOverlayEndsABridgeStillWaiting) {
    Tutorial().BridgeFTUE(1.0f, eFTUEOverlays::eMainBase6);
    Show(eFTUEOverlays::eMainBase5, 1.5);
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase5);
    Tutorial().BridgeFTUE(1.0f, eFTUEOverlays::eMainBase6);
    Tutorial().HideFTUE(false);
    Advance(1.5);
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_FALSE(TutorialTakesAnything());
}

TEST_F(OverlayManagerTest, AnOverlayStandsAsideWhileAnotherScreenIsInFrontAndGoesWithItsOwn) {
    // The hub's overlay, and the settings pushed over it (as the daily report is).
    Show(eFTUEOverlays::eMainBase7);
    Push(eModals::eSettings_Top);
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_EQ(Tutorial().activeOverlayName(), eFTUEOverlays::eMainBase7);
    EXPECT_TRUE(CanTap("SelectBack"));
    ASSERT_TRUE(Tap("SelectBack"));
    EXPECT_EQ(Shown(), eFTUEOverlays::eMainBase7);

    // A screen's overlay goes with the screen; the hub is free again.
    ASSERT_TRUE(Tap("CloseFTUE"));
    Push(eModals::eSupplies_Summary);
    Show(eFTUEOverlays::eSupplies1);
    EXPECT_EQ(Shown(), eFTUEOverlays::eSupplies1);
    Modals().PopModal();
    Advance(0.5);
    EXPECT_EQ(Tutorial().activeOverlayName(), eFTUEOverlays::eNONE);
    EXPECT_FALSE(TutorialTakesAnything());
    EXPECT_TRUE(CanTap("SelectSuppliesWidget"));
}

TEST_F(OverlayManagerTest, AnOverlayWhoseControlIsNotOnScreenCanBeClosed) {
    // The first combat is owed but no team is under way: nothing to point at.
    Show(eFTUEOverlays::eMainBase3);
    EXPECT_EQ(CutoutTarget(), nullptr);
    EXPECT_FALSE(CanTap("SelectSuppliesWidget"));
    ASSERT_TRUE(Tap("CloseFTUE"));
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_TRUE(CanTap("SelectSuppliesWidget"));
}

TEST_F(OverlayManagerTest, TheWordsTypeOutEachTimeTheOverlayComesUp) {
    Show(eFTUEOverlays::eMainBase1, 0.05);
    EXPECT_EQ(Played("Korvane_FTUE_Text_loop"), 1u);
    EXPECT_FALSE(Shows("the Ashgrid's machines"));
    Advance(2.0);
    EXPECT_TRUE(Shows("the Ashgrid's machines"));
    // Shown again: typed again from the start.
    Show(eFTUEOverlays::eMainBase1, 0.05);
    EXPECT_EQ(Played("Korvane_FTUE_Text_loop"), 2u);
    EXPECT_FALSE(Shows("the Ashgrid's machines"));
}

} // namespace
} // namespace korvane::testing
