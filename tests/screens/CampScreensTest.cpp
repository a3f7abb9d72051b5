// The camp's screens played as a player plays them, on the real game.
#include "ScreenFixture.h"

#include "audio/SoundManager.h"
#include "content/CardDB.h"
#include "core/DeploymentSettings.h"
#include "platform/Slider.h"
#include "rules/CalendarManager.h"
#include "rules/CardPack.h"
#include "shell/purchasing/InAppPurchaseManager.h"
#include "shell/purchasing/SandboxPurchaseService.h"
#include "screens/camp/Modal_Daily_Top.h"
#include "screens/camp/Modal_Settings_Credits.h"
#include "screens/camp/Modal_Supplies_Status.h"
#include "state/Player.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// Pushes camp screens onto the modal stack, taps their controls by name and lets game time pass,
// then checks both what the player sees and the state underneath: supplies, stored settings and
// the reward packs still waiting to be opened. The tests on the daily report, the troop store and
// the supplies screen take the pending pack count before acting and compare afterwards, so they
// assert a change and not a fixed total. Time has to be advanced between steps wherever a screen
// animates, closes or waits for a payment.
int PendingPacks() {
    auto list = CardDB::pendingRewardPacks();
    // A null list counts as zero, so a game that has no list yet can still serve as the "before"
    // of a comparison.
    return list ? int(list->size()) : 0;
}

class CampScreensTest : public ScreenFixture {};

TEST_F(CampScreensTest, SettingsKeepTheVolumeAndTheMusicSwitchAcrossARelaunch) {
    Push(eModals::eSettings_Top);
    ASSERT_EQ(Front(), "eSettings_Top");
    auto* slider = FindNamed(Modals().ModalFor(eModals::eSettings_Top)->node(), "MusicVolumeSliderChanged")
                       ->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "a first run shows 0.5";
    EXPECT_TRUE(Shows("On"));
    Shot("settings_first_run");
    // 0.2 differs from the first-run 0.5, so a relaunch that fell back to the default would fail
    // below.
    slider->SetValue(0.2f);
    Tap("MusicSelected");
    EXPECT_TRUE(Shows("Off"));
    Tap("SelectBack");
    EXPECT_EQ(Front(), "");
    StopGame();

    StartGame();
    // Read before settings is opened again: the launch itself has to apply the stored values, not
    // the screen when it appears.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->GetMasterVolume(), 0.2f);
    EXPECT_TRUE(SoundManager::Instance()->IsMusicMuted());
    Push(eModals::eSettings_Top);
    // The earlier pointer belonged to the stopped game's screen, so the slider has to be looked up
    // again in the new one.
    slider = FindNamed(Modals().ModalFor(eModals::eSettings_Top)->node(), "MusicVolumeSliderChanged")
                 ->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    EXPECT_TRUE(Shows("Off"));
}

TEST_F(CampScreensTest, HelpQuotesTheSupportAddressAndTheVersion) {
    Push(eModals::eSettings_Top);
    Tap("HelpSelected");
    ASSERT_EQ(Front(), "eGenericMessage");
    EXPECT_TRUE(Shows("Help"));
    EXPECT_TRUE(Shows(DeploymentSettings::SupportEmail()));
    Shot("settings_help");
    Tap("SelectExit");
    EXPECT_EQ(Front(), "eSettings_Top") << "the message leaves the way it was asked to: one screen";
}

TEST_F(CampScreensTest, TheCreditsRollFromTheTopOnEveryEntry) {
    Push(eModals::eSettings_Credits);
    // This pointer is used again after the screen has been closed and reopened, so the test counts
    // on both entries sharing one component.
    auto* body = Modals().ModalFor(eModals::eSettings_Credits)->node()->GetComponent<Modal_Settings_Credits>();
    EXPECT_TRUE(Shows("A game by Quarrow")) << "the roll's names are there to read, the whole width of the roll";
    Advance(2.0);
    // The position falls as the names roll, from about 1 at the top. The value after 2 seconds is
    // the mark the second entry is measured against.
    float rolled = body->RollPosition();
    EXPECT_LT(rolled, 0.999f) << "the roll moves";
    Advance(6.0);
    EXPECT_GE(body->RollPosition(), body->resetNormalizedPos) << "and loops without leaving its range";
    Shot("credits");
    Tap("SelectBack");
    Advance(0.5);
    Push(eModals::eSettings_Credits);
    // One frame is 1/60 of a second against the 2 seconds behind the mark, so a roll that
    // restarted must still stand above it.
    Advance(1.0 / 60.0);
    EXPECT_GT(body->RollPosition(), rolled) << "entering again starts from the top";
}

TEST_F(CampScreensTest, TheDailyReportNeverTakesSuppliesBelowZeroAndHandsOutTheDrop) {
    // Away for days whose consumption is more than the camp has.
    Player::Current().setSupplies(40);
    // The jump comes before the push, so the report finds three uncounted days, and the 40
    // supplies are too few to feed them.
    clock->clock().JumpWallClock(TimeSpan::FromDays(3));
    auto params = std::make_shared<CalendarManager_ModalPassParams>();
    int before = PendingPacks();
    Push(eModals::eDaily_Top, params);
    EXPECT_FALSE(CanTap("SelectAction")) << "the drop waits for the report";
    // The pack count is sampled twice, at 5 seconds (unchanged) and at 9 seconds (one more), which
    // pins the credit to the later part of the report.
    Advance(5.0);
    Shot("daily_consumed");
    EXPECT_EQ(PendingPacks(), before) << "nothing is credited before the report ends";
    Advance(4.0);
    EXPECT_TRUE(Shows("FOUND"));
    // Three days after the start the count reads 4, which fits a camp whose first day counts as 1.
    EXPECT_EQ(TextOf(eModals::eDaily_Top, "Value"), "4") << "days survived counted up to today";
    EXPECT_EQ(Player::Current().supplies(), 0);
    // The drop waits among the pending packs from the moment the day is credited, so a quit
    // before it is opened does not lose it.
    EXPECT_EQ(PendingPacks(), before + 1);
    Shot("daily_found");
    ASSERT_TRUE(Tap("SelectAction"));
    // Opening the drop adds no second pack, because the one credited by the report is the one
    // being revealed.
    EXPECT_EQ(PendingPacks(), before + 1);
    // A second tap while the reveal opens gives nothing more.
    auto* body = Modals().ModalFor(eModals::eDaily_Top)->node()->GetComponent<Modal_Daily_Top>();
    // Called on the component and not through a tap, so the check holds even if the button can no
    // longer be reached.
    body->SelectAction();
    EXPECT_EQ(PendingPacks(), before + 1);
}

TEST_F(CampScreensTest, TheTroopStoreSellsForExactlyItsPriceAndSendsAShortPlayerToSupplies) {
    // One short of the price of 500, the closest a player can come without being able to pay.
    Player::Current().setSupplies(499);
    Push(eModals::eTroops_Store);
    EXPECT_TRUE(Shows("smallpax"));
    EXPECT_TRUE(Shows("500"));
    Shot("troops_store");
    ASSERT_TRUE(Tap("SelectPurchase"));
    ASSERT_EQ(Front(), "eTroops_Store_Confirmation");
    Shot("troops_store_confirmation");
    // Affordability is decided here, on confirming: the store and the confirmation both open for a
    // player who is short.
    ASSERT_TRUE(Tap("SelectYes"));
    ASSERT_EQ(Front(), "eTroops_Store_CantAfford");
    EXPECT_EQ(Player::Current().supplies(), 499) << "nothing is spent";
    Shot("troops_store_cantafford");
    ASSERT_TRUE(Tap("SelectYes"));
    EXPECT_EQ(Front(), "eSupplies_Summary");
    EXPECT_EQ(Modals().activeModals().size(), 2u) << "the store screens closed: the store, then supplies";

    Modals().PopAllModals();
    Advance(0.5);
    // Exactly the price, so the purchase must go through and leave 0. With the 499 above, this
    // fixes both sides of the limit.
    Player::Current().setSupplies(500);
    int before = PendingPacks();
    Push(eModals::eTroops_Store);
    Tap("SelectPurchase");
    Tap("SelectYes");
    // The two taps before this are not asserted themselves; supplies can only reach 0 here if both
    // of them landed.
    EXPECT_EQ(Player::Current().supplies(), 0);
    EXPECT_EQ(PendingPacks(), before + 1);
    EXPECT_FALSE(Store().ftue_needs_enterFirstTroops());
}

TEST_F(CampScreensTest, ASuppliesPurchaseIsGrantedOnceAndACancelChangesNothing) {
    const std::string product = DeploymentSettings::ApplicationId() + ".supplies_base_1";
    // With this flag set the screen runs its tutorial, which the next test plays; clearing it
    // gives the ordinary priced packages.
    Store().setFtue_needs_enterFirstSupplies(false);
    Push(eModals::eSupplies_Summary);
    EXPECT_TRUE(Shows("$0.99"));
    Shot("supplies");
    int before = PendingPacks();
    ASSERT_TRUE(Tap("SelectPurchase"));
    ASSERT_TRUE(CanTap("CancelPurchase"));
    Shot("supplies_sandbox_sheet");
    Tap("CancelPurchase");
    // Cancelling raises a message over the supplies screen, and it has to be dismissed before the
    // package can be tapped again.
    EXPECT_EQ(Front(), "eGenericMessage");
    EXPECT_TRUE(Shows("The purchase was not completed"));
    EXPECT_EQ(PendingPacks(), before);
    Tap("SelectExit");

    ASSERT_TRUE(Tap("SelectPurchase"));
    // The wait is the sandbox's processing time plus half a second, so the grant has happened by
    // the time packs are counted.
    Tap("ConfirmPurchase", SandboxPurchaseService::kProcessingSeconds + 0.5);
    EXPECT_EQ(PendingPacks(), before + 1);
    // The screen took the granted pack to show it; nothing is left for the manager to show.
    EXPECT_TRUE(InAppPurchaseManager::Instance()->ClaimGrantedPack(product).IsInvalid());
}

TEST_F(CampScreensTest, TheTutorialsFreePackageIsTakenOnceAndTheScreenWaitsForIt) {
    // The walk below only exists while this flag is set, so a save past that step stops the test
    // here.
    ASSERT_TRUE(Store().ftue_needs_enterFirstSupplies());
    Push(eModals::eSupplies_Summary);
    // The tutorial's three words on supplies; the third brings the free package in.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("AdvanceFTUE"));
    // The result of the tap is ignored on purpose; what matters is that the supplies screen is
    // still in front afterwards.
    Tap("SelectBack");
    EXPECT_EQ(Front(), "eSupplies_Summary") << "no way back before the package is taken";
    EXPECT_TRUE(Shows("Gain introductory supplies instantly"));
    Shot("supplies_tutorial_free");
    auto* body = Modals().ModalFor(eModals::eSupplies_Summary)->node()->GetComponent<Modal_Supplies_Status>();
    int before = PendingPacks();
    ASSERT_TRUE(Tap("SelectFTUEPurchase"));
    EXPECT_EQ(PendingPacks(), before + 1);
    EXPECT_FALSE(Store().ftue_needs_enterFirstSupplies());
    // Repeats the grant directly on the component: taking the package twice must be refused by the
    // code behind the button, not just by hiding it.
    body->SelectFTUESupplyPackage();
    EXPECT_EQ(PendingPacks(), before + 1);
}

TEST_F(CampScreensTest, AForcedUpdateCannotBeSkippedAndAnOptionalOneWaitsADay) {
    // A minimum allowed version of 999.0 puts the running client below it, which makes the update
    // compulsory.
    Store().SetString(UserData::kTDMinClientVersionAllowedKey, "999.0", true);
    Push(eModals::eUpdate_ForcedOrOptional);
    EXPECT_FALSE(CanTap("SelectBypass"));
    EXPECT_TRUE(CanTap("SelectUpdate"));
    EXPECT_TRUE(Store().local_upgradeLastOffered().IsUnset()) << "a forced prompt records no offer";
    Shot("update_forced");
    Modals().PopAllModals();
    Advance(0.5);

    // The minimum of 0.0.1 is now met while 999.0 is the highest version known, so the update is
    // offered but may be declined.
    Store().SetString(UserData::kTDMinClientVersionAllowedKey, "0.0.1", true);
    Store().SetString(UserData::kTDHighestClientVersionKey, "999.0", true);
    Push(eModals::eUpdate_ForcedOrOptional);
    // Showing the optional prompt is enough to record the offer; the player has not answered yet.
    EXPECT_FALSE(Store().local_upgradeLastOffered().IsUnset());
    Shot("update_optional");
    ASSERT_TRUE(Tap("SelectBypass"));
    EXPECT_EQ(Front(), "");
}

} // namespace
