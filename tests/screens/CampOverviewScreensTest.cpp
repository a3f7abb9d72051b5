// The troop overview and close-up, the story screen and the developers' screens, played on the
// real game; the tutorial is a recording hook, the pack reveal a stand-in.
#include "CampFixture.h"

#include <set>

#include "core/GlobalSettings.h"
#include "platform/Label.h"
#include "rules/InstanceCard.h"
#include "screens/camp/Modal_Debug_CheckCards.h"
#include "screens/camp/Modal_PresentStory.h"
#include "screens/camp/Modal_Troop_Closeup.h"
#include "screens/camp/Modal_Troops_Status.h"
#include "ui/FTUEHooks.h"
#include "ui/cards/CombatCardController.h"
#include "ui/widgets/RIPCarousel.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// The list of overlays fills in the order they are asked for, and only after a test has called
// InstallTutorial.
class CampOverviewScreensTest : public CampFixture {
protected:
    std::vector<eFTUEOverlays> shown;
    // The first hook records each overlay shown; the others do nothing or report that none is up.
    // The recording hook captures this fixture, so it must not outlive it.
    void InstallTutorial() {
        FTUEHooks::Install({[this](eFTUEOverlays o) { shown.push_back(o); }, [] {}, [](eFTUEOverlays) {},
                            [] { return eFTUEOverlays::eNONE; }});
    }
    void TearDown() override {
        // Goes first, so that nothing the base does while closing the game can reach the recording
        // hook.
        FTUEHooks::Uninstall();
        CampFixture::TearDown();
        // The option is global and would otherwise stay on for the tests that follow.
        GlobalSettings::ALLOW_DEBUG_OPTIONS = false;
    }
    std::vector<std::shared_ptr<InstanceCard>> Troops() {
        std::vector<std::shared_ptr<InstanceCard>> out;
        for (const Guid& k : CardDB::GetMyCardsByType_Alive(CardType::Troop)) out.push_back(CardDB::GetInstanceCard(k));
        return out;
    }
    // The card joins the living collection at once, unlike those of PendingPackOf, which wait in
    // their pack.
    std::shared_ptr<InstanceCard> Give(const std::string& key) {
        auto card = CardDB::GetBaseCard(key)->CreateInstanceCard(-1);
        CardDB::AddToMyCards_alive(card);
        return card;
    }
    // A pending pack of these cards, in order, as a mission's reward would be.
    std::shared_ptr<CardPack> PendingPackOf(const std::vector<std::string>& keys) {
        std::vector<std::shared_ptr<InstanceCard>> cards;
        for (const auto& k : keys) cards.push_back(CardDB::GetBaseCard(k)->CreateInstanceCard(-1));
        auto pack = CardPack::AssembleCardPack(cards);
        CardDB::AddToPendingPacks(pack);
        return pack;
    }
};

TEST_F(CampOverviewScreensTest, TheOverviewCountsTroopsHomeAndAwayAndHoldsThePlayerDuringTheTutorial) {
    // Ten troops, three of them out on a mission.
    while (Troops().size() < 10) Give("troop_support_medic");
    // Read again after the loop, so that the list includes the medics just given.
    auto troops = Troops();
    // Three occupied out of ten leave seven at home, the numbers the labels must show.
    for (int i = 0; i < 3; ++i) troops[size_t(i)]->SetOccupied(true);
    InstallTutorial();
    // Has to be set before the screen opens, since the first overlay is expected as soon as it
    // does.
    Store().setFtue_needs_enterFirstTroops(true);
    ASSERT_TRUE(Tap("SelectTroopsWidget"));
    ASSERT_EQ(Front(), "eTroops_Summary");
    auto* body = Body<Modal_Troops_Status>(eModals::eTroops_Summary);
    EXPECT_EQ(body->troopCountLabel->text(), "10");
    EXPECT_EQ(body->atHomeLabel->text(), "7");
    EXPECT_EQ(body->onMissionLabel->text(), "3");
    EXPECT_TRUE(Shows("No one has fallen yet."));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), eFTUEOverlays::eTroops1);
    // The tap is refused but not ignored: the screen stays, and the overlay moves on from eTroops1
    // to eTroops2.
    Tap("SelectBack");
    EXPECT_EQ(Front(), "eTroops_Summary") << "no way back before the first recruit";
    EXPECT_EQ(shown.back(), eFTUEOverlays::eTroops2);
    ASSERT_TRUE(Tap("SelectRecruit"));
    EXPECT_EQ(Front(), "eTroops_Store");

    Modals().PopAllModals();
    Advance(0.5);
    // With the recruitment no longer due, the same back button closes the screen; an empty Front()
    // means that no screen is open.
    Store().setFtue_needs_enterFirstTroops(false);
    Push(eModals::eTroops_Summary);
    Tap("SelectBack");
    EXPECT_EQ(Front(), "");
}

TEST_F(CampOverviewScreensTest, TheRollOfTheFallenStandsStillUpToFourAndCyclesThroughMore) {
    struct Case {
        int fallen;
        bool rolls;
    };
    for (const Case& c : {Case{4, false}, Case{6, true}}) {
        SCOPED_TRACE(c.fallen);
        // Each case gets a fresh game. Without the restart the second case would find the four
        // fallen of the first as well and show ten instead of six. The framework's own SetUp and
        // TearDown still pair up around these calls.
        TearDown();
        SetUp();
        auto troops = Troops();
        ASSERT_GE(int(troops.size()), c.fallen);
        std::vector<std::string> names;
        for (int i = 0; i < c.fallen; ++i) {
            // The name is noted before the card is demolished, to be compared with the plaques
            // later.
            names.push_back(troops[size_t(i)]->specificName());
            troops[size_t(i)]->DemolishCard();
        }
        Push(eModals::eTroops_Summary);
        auto* roll = Body<Modal_Troops_Status>(eModals::eTroops_Summary)->ripCarousel.get();
        ASSERT_TRUE(roll);
        EXPECT_EQ(int(roll->troopsDisplayed.size()), c.fallen);
        EXPECT_FALSE(Shows("No one has fallen yet."));
        // Every name passes the top plaque in one turn of the roll.
        std::set<std::string> seen;
        // 360 frames, six seconds at sixty frames a second, time enough for six names to come
        // round.
        for (int step = 0; step < 60 * 6; ++step) {
            seen.insert(TextOf(eModals::eTroops_Summary, "Name"));
            engine->RunFrames(1);
        }
        if (c.rolls) {
            // Equal sets mean that each fallen troop was seen and that no other text, such as an
            // empty plaque, passed by.
            EXPECT_EQ(seen, std::set<std::string>(names.begin(), names.end()));
        } else {
            EXPECT_EQ(seen.size(), 1u) << "four or fewer stand still";
            // The area that carries the plaques has not moved from its start.
            EXPECT_EQ(roll->drivenArea->anchoredPosition.y, 0.0f);
        }
        Shot(c.rolls ? "troops_fallen_rolling" : "troops_fallen_still");
    }
}

TEST_F(CampOverviewScreensTest, ATroopOfTheRosterOpensUpCloseAndItsCardGoesWithTheScreen) {
    ASSERT_TRUE(Tap("eTeam"));
    Advance(0.6);
    ASSERT_TRUE(Tap("CardSelected"));
    ASSERT_EQ(Front(), "eTroop_Closeup");
    auto* body = Body<Modal_Troop_Closeup>(eModals::eTroop_Closeup);
    // This plain pointer is good only while the screen is open; after leaving, the test asks the
    // body's own reference instead.
    CombatCardController* view = body->currentDisplayedCombatCardController.get();
    ASSERT_TRUE(view);
    auto card = view->connectedInstanceCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(Shows(card->specificName())) << "the header names the troop";
    EXPECT_TRUE(Shows("At home in the camp"));
    EXPECT_TRUE(Shows("Strong VS")) << "what its suit is good against";
    Shot("troop_closeup");
    Tap("SelectBack");
    EXPECT_EQ(Front(), "");
    Advance(0.5);
    EXPECT_FALSE(body->currentDisplayedCombatCardController) << "the card view is destroyed with the screen";
}

TEST_F(CampOverviewScreensTest, EachStoryCardWaitsForItsOwnContinueAndThenThePackIsRevealed) {
    // The tool lies between the two stories, so the screen has to step over it to reach the second
    // one.
    auto pack = PendingPackOf({"story_first_signal", "tool_rebar_club", "story_dog_tags"});
    Push(eModals::ePresentStory, PresentStory_ModalPassParams::CreateParams(pack->key()));
    auto* story = Body<Modal_PresentStory>(eModals::ePresentStory);
    EXPECT_FALSE(CanTap("ContinueRequested")) << "hidden while the page types";
    // Called directly because a hidden button cannot be tapped; the screen itself has to turn the
    // early request down.
    story->ContinueRequested(); // too early: nothing happens
    Advance(1.0);
    Shot("story_typing");
    Advance(4.0);
    // Reads the text afresh at each call, so the same helper serves both stories.
    auto page = [&] { return TextOf(eModals::ePresentStory, "StoryText"); };
    EXPECT_NE(page().find("the radio spoke again"), std::string::npos) << page();
    ASSERT_TRUE(CanTap("ContinueRequested")) << "shown once the text has typed";
    Shot("story_waiting");
    ASSERT_TRUE(Tap("ContinueRequested"));
    Advance(1.0);
    EXPECT_FALSE(CanTap("ContinueRequested"));
    Advance(4.0);
    EXPECT_NE(page().find("kennel tags"), std::string::npos) << "the second story, typed afresh";
    // The first story's words must be gone, which shows that the second replaced the text rather
    // than being added to it.
    EXPECT_EQ(page().find("radio"), std::string::npos);
    EXPECT_EQ(Front(), "ePresentStory") << "the second waits for its own continue";
    ASSERT_TRUE(Tap("ContinueRequested"));
    Advance(0.6);
    ASSERT_EQ(Front(), "eUnwrapCards");
    // The record the story screen passed on: the same pack, and an exit that closes all screens
    // once the cards are revealed.
    auto params = reveal->last();
    EXPECT_EQ(params->cardPackKey, pack->key());
    EXPECT_EQ(params->exitDestination, ExitDestination::ePopAll);
    // Both stories are read; the tool is left for the reveal.
    auto pending = CardDB::GetPendingRewardPack(pack->key());
    ASSERT_TRUE(pending);
    // Three cards less the two stories read leaves one.
    ASSERT_EQ(pending->cardsRemainingInPack.size(), 1u);
    EXPECT_EQ(CardDB::GetInstanceCard(pending->cardsRemainingInPack[0])->basecardkey(), "tool_rebar_club");
    // Turns the last card and leaves by the record's exit, so no screen remains open.
    reveal->RevealAllAndContinue();
    Advance(0.4);
    EXPECT_EQ(Front(), "");
}

TEST_F(CampOverviewScreensTest, SkippingTheStoryStillOpensThePackAndABadPackLeavesAsTheCallerAsked) {
    auto pack = PendingPackOf({"story_first_signal", "tool_rebar_club"});
    Push(eModals::ePresentStory, PresentStory_ModalPassParams::CreateParams(pack->key()));
    // Leaves in the middle of the first story, with the tool still in the pack.
    ASSERT_TRUE(Tap("SelectExitScreen"));
    ASSERT_EQ(Front(), "eUnwrapCards") << "the pack is never left stranded";
    EXPECT_EQ(reveal->last()->cardPackKey, pack->key());
    Modals().PopAllModals();
    Advance(0.5);

    // Settings goes underneath first, so that there is a screen to fall back to. The new key
    // belongs to no pending pack, so the story screen finds nothing to tell.
    Push(eModals::eSettings_Top);
    Push(eModals::ePresentStory, PresentStory_ModalPassParams::CreateParams(Utility::GetNewUID()));
    Advance(0.2);
    EXPECT_EQ(Front(), "eSettings_Top") << "nothing to tell: back to the screen beneath";
}

TEST_F(CampOverviewScreensTest, TheDebugScreensExistOnlyWithTheDebugOptions) {
    EXPECT_EQ(Modals().ModalFor(eModals::eDebug_Top), nullptr);
    EXPECT_EQ(Modals().ModalFor(eModals::eDebug_CheckCards), nullptr);
    EXPECT_FALSE(CanTap("SelectDebugMenu"));
    // Pushing a screen that was not registered must open nothing.
    Modals().PushModal(eModals::eDebug_Top);
    Advance(0.3);
    EXPECT_EQ(Front(), "") << "no way in without the options";

    StopGame();
    // Changed between stopping and starting, so that the new game builds its screens with the
    // option on.
    GlobalSettings::ALLOW_DEBUG_OPTIONS = true;
    StartGame();
    ASSERT_TRUE(Tap("SelectDebugMenu"));
    ASSERT_EQ(Front(), "eDebug_Top");
    {
        // The last tool of the list stands clear of the back button below it.
        UiInspector ui(*engine);
        auto last = ui.ControlsNamed("KillSomeTroops");
        auto back = ui.ControlsNamed("SelectBack");
        ASSERT_FALSE(last.empty());
        ASSERT_FALSE(back.empty());
        // Screen positions grow downwards, so the lower edge of the last tool, y plus height, may
        // at most touch the upper edge of the back button.
        EXPECT_LE(last.back().bounds.y + last.back().bounds.h, back.back().bounds.y);
    }
    ASSERT_TRUE(Tap("SelectExamineCards"));
    ASSERT_EQ(Front(), "eDebug_CheckCards");
    // Fetched only after the restart, since the screens belong to the newly started game.
    auto* check = Body<Modal_Debug_CheckCards>(eModals::eDebug_CheckCards);
    const size_t n = check->listOfAllCards.size();
    // The steps below need a first, a second and a different last card.
    ASSERT_GT(n, 50u);
    // Gives an empty key when no card is on view, so a missing view fails the comparison instead
    // of crashing the test.
    auto shownKey = [&] {
        auto card = check->currentCardView ? check->currentCardView->connectedInstanceCard() : nullptr;
        return card ? card->basecardkey() : std::string();
    };
    EXPECT_EQ(shownKey(), check->listOfAllCards.front()->key());
    EXPECT_TRUE(Shows(check->listOfAllCards.front()->key())) << "the header names the card";
    ASSERT_TRUE(Tap("SelectPrev"));
    EXPECT_EQ(shownKey(), check->listOfAllCards.back()->key()) << "back from the first wraps to the last";
    // From the last card the first step wraps forward to index 0 and the second reaches index 1.
    ASSERT_TRUE(Tap("SelectNext"));
    ASSERT_TRUE(Tap("SelectNext"));
    EXPECT_EQ(shownKey(), check->listOfAllCards[1]->key());
    Tap("SelectBack");
    Advance(0.5);
    EXPECT_FALSE(check->currentCardView) << "the card view goes with the screen";
}

TEST_F(CampOverviewScreensTest, TheDebugScreenAsksForAnUpdateAsTheBackendsTitleDataWould) {
    StopGame();
    GlobalSettings::ALLOW_DEBUG_OPTIONS = true;
    StartGame();
    Tap("SelectDebugMenu");
    ASSERT_TRUE(Tap("OfferClientUpdate"));
    Tap("SelectBack");
    // The update screen comes up some time after the debug screen is left, so the test waits up to
    // three seconds for it.
    ASSERT_TRUE(WaitFor([&] { return Front() == "eUpdate_ForcedOrOptional"; }, 3.0));
    Advance(0.4);
    ASSERT_TRUE(Tap("SelectBypass")) << "an offered update can be skipped";
    // Long enough for a repeated offer to show itself; the first one came within the same three
    // seconds.
    Advance(3.0);
    EXPECT_EQ(Front(), "") << "and is not offered again today";

    Tap("SelectDebugMenu");
    // The skip a moment ago must not hold back a required update, which has to appear all the
    // same.
    ASSERT_TRUE(Tap("RequireClientUpdate"));
    Tap("SelectBack");
    ASSERT_TRUE(WaitFor([&] { return Front() == "eUpdate_ForcedOrOptional"; }, 3.0));
    Advance(0.4);
    EXPECT_FALSE(CanTap("SelectBypass")) << "a required one cannot";
}

} // namespace
