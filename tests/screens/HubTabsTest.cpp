// The hub's tabs as a player meets them: switching tabs with their sounds, titles and tips,
// the counters of the Vault, the buttons of the Base tab, the tutorial's hook and the watch
// that puts the update prompt and the daily reward in front of the player.
#include "HubFixture.h"

#include "backend/VersionManager.h"
#include "platform/CanvasGroup.h"
#include "rules/DaysPlayed.h"
#include "state/Player.h"
#include "ui/kit/Strings.h"
#include "ui/tabs/GameTabSwitcher.h"
#include "ui/tabs/GameTabSwitcherObject.h"
#include "ui/tabs/GameTab_Base.h"

namespace korvane::testing {
namespace {

// Collects the tips numbered from 0 up to the first number with no string. A gap in the numbering
// ends the list, so a footer showing a tip from beyond the gap would fail the test.
std::vector<std::string> Tips() {
    std::vector<std::string> tips;
    for (int i = 0; Strings::Has("hub.tip." + std::to_string(i)); ++i)
        tips.push_back(Strings::Get("hub.tip." + std::to_string(i)));
    return tips;
}

// Adds nothing to the fixture. The tests switch tabs or close screens, then read what the player
// would see and hear: the header, the footer, the counters, the modal on top and the sounds
// gathered in "played".
class HubTabsTest : public HubFixture {};

TEST_F(HubTabsTest, EachTabShowsWithItsSoundTitleAndATipWhileTheOthersFadeAway) {
    OpenHub();
    ASSERT_NE(hub(), nullptr);
    ASSERT_NE(hub()->mainActiveTab(), nullptr);
    EXPECT_EQ(hub()->mainActiveTab()->myTabName(), eGameTab::eBase);
    EXPECT_EQ(TextOf("Header Text"), Strings::Get("hub.tab.eBase.header"));
    // 7 March 2026 is a Saturday; the first tab shows without a sound.
    EXPECT_EQ(TextOf("Footer"), "Welcome back. Remember today is Saturday");
    EXPECT_EQ(Count(played, "Korvane_button_base"), 0u);

    // The hub opens on the Base tab, so the rows begin with another tab and return to Base last.
    // That makes each row a real switch.
    struct Case {
        const char* button;
        eGameTab tab;
        const char* sound; // empty: the tab has none
    } cases[] = {
        {"eVault", eGameTab::eVault, "Korvane_button_vault"},
        {"eTeam", eGameTab::eTeam, "Korvane_button_team"},
        {"eMap", eGameTab::eMap, ""},
        {"eBase", eGameTab::eBase, "Korvane_button_base"},
    };
    const auto tips = Tips();
    const std::vector<std::string> tabSounds = {"Korvane_button_vault", "Korvane_button_team", "Korvane_button_base"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared for each row, so the counts below cover one switch only.
        played.clear();
        ShowTab(c.button);
        ASSERT_EQ(hub()->mainActiveTab()->myTabName(), c.tab);
        // Checks the other tabs' sounds too, so a switch that plays its own sound and another's
        // fails. The Map row expects a count of 0 for all three.
        for (const auto& s : tabSounds) EXPECT_EQ(Count(played, s), s == c.sound ? 1u : 0u) << s;
        EXPECT_EQ(TextOf("Header Text"), Strings::Get("hub.tab." + EnumNameString(c.tab) + ".header"));
        // The tip may be any one of the list, so the test asks only that the footer is among them.
        EXPECT_NE(std::find(tips.begin(), tips.end(), TextOf("Footer")), tips.end()) << TextOf("Footer");
        // All four tabs are looked at after each switch. Just the chosen one may be active, and
        // its button shows the "on" picture fully while the other three show "off". The exact 1
        // and 0 hold only once the fades have ended.
        for (eGameTab t : {eGameTab::eMap, eGameTab::eVault, eGameTab::eBase, eGameTab::eTeam}) {
            GameTab* tab = hub()->Tab(t);
            EXPECT_EQ(tab->node()->activeSelf(), t == c.tab) << EnumNameString(t);
            GameTabSwitcherObject* b = hub()->mSwitcher->ButtonFor(t);
            EXPECT_FLOAT_EQ(b->onObject->alpha, t == c.tab ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(b->offObject->alpha, t == c.tab ? 0.0f : 1.0f);
        }
        // The shown tab must also take input again after its fade.
        EXPECT_TRUE(hub()->Tab(c.tab)->group()->interactable);
    }
}

TEST_F(HubTabsTest, TheTabAlreadyShownReplaysItsSoundButNotItsFade) {
    OpenHub();
    ShowTab("eTeam");
    GameTab* team = hub()->Tab(eGameTab::eTeam);
    int activations = 0;
    // Counts the requests to fade the tab in, which sets the replay of a sound apart from a real
    // switch.
    team->OnRequestActivate.Add(team, [&] { ++activations; });
    played.clear();
    ASSERT_TRUE(Tap("eTeam"));
    EXPECT_EQ(Count(played, "Korvane_button_team"), 1u);
    EXPECT_EQ(activations, 0);
    EXPECT_FLOAT_EQ(team->group()->alpha, 1.0f);
    // A tab switch that arrives half way through a fade turns it round.
    ASSERT_TRUE(Tap("eMap"));
    // 0.2 s leaves the fade half done, while the 0.6 s further down lets the turned fade finish.
    Advance(0.2);
    ASSERT_TRUE(Tap("eTeam"));
    // The Team tab was on its way out, so this tap counts as a switch, unlike the tap on it while
    // it was fully shown.
    EXPECT_EQ(activations, 1);
    Advance(0.6);
    EXPECT_TRUE(team->node()->activeSelf());
    EXPECT_FALSE(hub()->Tab(eGameTab::eMap)->node()->activeSelf());
}

TEST_F(HubTabsTest, ClosingTheLastScreenOnTheVaultReplaysItsSoundAndReadsTheCountersAgain) {
    OpenHub();
    ShowTab("eVault");
    // "Value" 0 is the days survived, 1 the missions completed and 2 the kills, as the checks at
    // the end show.
    EXPECT_EQ(TextOf("Value", 1), "0");
    ASSERT_TRUE(Tap("SelectSettings"));
    EXPECT_EQ(top(), eModals::eSettings_Top);
    Player::Current().CreditMissionCompleted();
    Player::Current().CreditMissionCompleted();
    Player::Current().CreditKorvaneKilled();
    EXPECT_EQ(TextOf("Value", 1), "0") << "the counters are read when the tab is shown";
    played.clear();
    modals()->PopModal();
    Frames(1);
    EXPECT_EQ(Count(played, "Korvane_button_vault"), 1u);
    // The days may differ with the start date, so they are compared with the player's record and
    // not with a fixed number.
    EXPECT_EQ(TextOf("Value", 0), std::to_string(Player::Current().daysSurvived()));
    EXPECT_EQ(TextOf("Value", 1), "2");
    EXPECT_EQ(TextOf("Value", 2), "1");
}

TEST_F(HubTabsTest, TheBaseTabsWidgetsCountLiveAndOpenTheirSummaries) {
    OpenHub();
    EXPECT_EQ(TextOf("Count", 0), std::to_string(store().thePlayer_supplies()));
    EXPECT_EQ(TextOf("Count", 1), std::to_string(CardDB::MyCardsByType_alive_Count(CardType::Troop)));
    // Both numbers change with the hub already open and no tab switch, and one frame must be
    // enough to show them. The Vault's counters, by contrast, wait for the tab to be shown.
    store().setThePlayer_supplies(245);
    GiveTroops("troop_tank_wall", 2);
    Frames(1);
    EXPECT_EQ(TextOf("Count", 0), "245");
    EXPECT_EQ(TextOf("Count", 1), std::to_string(CardDB::MyCardsByType_alive_Count(CardType::Troop)));

    ASSERT_TRUE(Tap("SelectSuppliesWidget"));
    EXPECT_EQ(top(), eModals::eSupplies_Summary);
    // "played" is not cleared between the two taps. The counts still hold, since each button has a
    // sound of its own.
    EXPECT_EQ(Count(played, "Korvane_button_supplies"), 1u);
    modals()->PopModal();
    Advance(0.5);
    ASSERT_TRUE(Tap("SelectTroopsWidget"));
    EXPECT_EQ(top(), eModals::eTroops_Summary);
    EXPECT_EQ(Count(played, "Korvane_button_troops"), 1u);
}

TEST_F(HubTabsTest, TheDebugButtonShowsOnlyInDevelopmentBuilds) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // The fixture has already set up one game, so it is closed and a new one begun for each
        // value. The calls stay paired, with the fixture's own TearDown closing the last game.
        TearDown();
        SetUp();
        // Set after SetUp() and before OpenHub(), so the hub comes up under the value being
        // tested.
        GlobalSettings::ALLOW_DEBUG_OPTIONS = allowed;
        OpenHub();
        EXPECT_EQ(Control("SelectDebugMenu") != nullptr, allowed);
        if (allowed) {
            ASSERT_TRUE(Tap("SelectDebugMenu"));
            EXPECT_EQ(top(), eModals::eDebug_Top);
        }
    }
}

// --- the watch for the update prompt and the daily reward

class HubWatchTest : public HubFixture {
protected:
    // Puts the game in the state of a player who has not collected today's reward. The day is
    // taken back first, because the calendar's look finds nothing to offer on a day already
    // credited. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void PendTodaysReward() {
        auto record = CalendarManager::PlayerDaysPlayed();
        record->RevokePlayForDay(CalendarManager::LocalDateNow());
        CalendarManager::Instance()->CheckIfUncollectedForToday();
        ASSERT_TRUE(CalendarManager::Instance()->pendingDailyPlayReward());
    }
};

class HubAtMidnightTest : public HubWatchTest {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp(), so the game already begins 30
    // seconds before midnight.
    HubAtMidnightTest() { startTime = DateTime::FromCivil(2026, 3, 7, 23, 59, 30); }
};

TEST_F(HubAtMidnightTest, TheDailyScreenWaitsForTheScreenInFrontAndComesTheFrameAfterItCloses) {
    OpenHub();
    CalendarManager* calendar = CalendarManager::Instance();
    ASSERT_NE(calendar, nullptr);
    Advance(1.0);
    EXPECT_FALSE(calendar->pendingDailyPlayReward()) << "today was credited when the game began";
    ASSERT_TRUE(Tap("SelectSettings"));
    // Past midnight, and past the calendar's next look.
    Frames(500, 0.1);
    // 500 frames of 0.1 s make 50 s, which carries the clock from about 23:59:31 to about 00:00:21
    // on the next day.
    EXPECT_TRUE(calendar->pendingDailyPlayReward());
    EXPECT_EQ(top(), eModals::eSettings_Top);
    // The reward is due but waits: the daily screen has not been shown behind the settings either.
    EXPECT_EQ(screens[eModals::eDaily_Top]->refreshes, 0);
    modals()->PopModal();
    Frames(1);
    ASSERT_EQ(top(), eModals::eDaily_Top);
    auto record = std::dynamic_pointer_cast<CalendarManager_ModalPassParams>(
        screens[eModals::eDaily_Top]->dataSeenOnRefresh.back());
    ASSERT_NE(record, nullptr);
    // The record names the new day, 8 March, not the day on which the game was started.
    EXPECT_EQ(record->dayInQuestion, DateTime::FromCivil(2026, 3, 8, 0, 0, 0).Date());
    // The screen stays until the day is credited; nothing is pushed twice.
    Advance(5.0);
    EXPECT_EQ(screens[eModals::eDaily_Top]->refreshes, 1);
}

TEST_F(HubWatchTest, TheUpdatePromptComesBeforeTheDailyRewardWhichFollowsOnceItIsGone) {
    // Raises only the highest known version, which makes the update an offer. The forced update
    // further down raises the minimum allowed version instead.
    store().setHighestClientVersion("99.0");
    OpenHub();
    PendTodaysReward();
    // Time for the watch to take its next look, with both the update and the reward waiting.
    Advance(2.2);
    ASSERT_EQ(top(), eModals::eUpdate_ForcedOrOptional);
    EXPECT_EQ(screens[eModals::eDaily_Top]->refreshes, 0);
    // The update screen notes the offer when it shows; then the player skips it.
    VersionManager::NoteOptionalOfferShown();
    modals()->PopModal();
    Frames(1);
    EXPECT_EQ(top(), eModals::eDaily_Top);
    // Still one: with the offer noted as shown, the watch goes on to the reward and does not push
    // the prompt again.
    EXPECT_EQ(screens[eModals::eUpdate_ForcedOrOptional]->refreshes, 1);
}

TEST_F(HubWatchTest, AForcedUpdateTakesThePlaceOfTheFirstTab) {
    // Set before the hub opens, because the prompt must already be in front when OpenHub()
    // returns, with no time advanced.
    store().setMinAllowedClientVersion("99.0");
    OpenHub();
    EXPECT_EQ(top(), eModals::eUpdate_ForcedOrOptional);
    EXPECT_EQ(Count(journal, "eUpdate_ForcedOrOptional.Refresh"), 1u);
}

} // namespace
} // namespace korvane::testing
