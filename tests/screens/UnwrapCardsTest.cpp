// The pack reveal played as a player plays it, and a game that goes away in the middle of one.
#include "MissionOfferTestSupport.h"

#include "screens/mission/Modal_UnwrapCards.h"
#include "ui/cards/CombatCardController.h"
#include "ui/widgets/LocationTarget.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

using State = Modal_UnwrapCards::PresentationStates;

// Plays the card pack reveal through taps and simulated time, then compares what the screen shows
// with the card collections, the pending packs and the supplies. MakePack registers a pending
// pack, Open pushes the screen with that pack's key, and RevealOne takes one card from waiting to
// be unmasked to laid down, leaving the screen ready for the next. Revealing takes cards out of
// the pack's own list, so tests that need the full set copy the ids and note the supplies before
// opening. ExpectEveryCardOnceIn uses those copies to check a reveal at rest, cut short or
// resumed.
class UnwrapCardsTest : public MissionOfferFixture {
protected:
    // Used both to draw the crate and to work out the expected supplies, so the two cannot drift
    // apart.
    static constexpr int kCrateValue = 30;

    Modal_UnwrapCards* Reveal() { return Body<Modal_UnwrapCards>(eModals::eUnwrapCards); }

    // A pending pack of known cards: two troops, a tool, a supply crate and a schematic, in
    // that order.
    std::shared_ptr<CardPack> MakePack() {
        // The order is relied on elsewhere: ExpectEveryCardOnceIn treats index 3 as the crate, and
        // the interrupted reveals lay down three cards to bring the crate to the top. Moving an
        // entry means changing both.
        std::vector<std::shared_ptr<InstanceCard>> cards = {
            CardDB::GetBaseCard("troop_melee_scrapper")->CreateInstanceCard(-1),
            CardDB::GetBaseCard("troop_tank_hauler")->CreateInstanceCard(-1),
            CardDB::GetBaseCard("tool_rebar_club")->CreateInstanceCard(-1),
            CardDB::DrawSuppliesCard(kCrateValue),
            CardDB::GetBaseCard("schem_rebar_club")->CreateInstanceCard(-1),
        };
        auto pack = CardPack::AssembleCardPack(cards);
        CardDB::AddToPendingPacks(pack);
        return pack;
    }
    void Open(const Guid& pack, ExitDestination exit = ExitDestination::ePopAll,
              eModals until = eModals::eUnwrapCards) {
        Push(eModals::eUnwrapCards, UnwrapCards_ModalPassParams::CreateParams(pack, exit, until));
    }
    // Reveal() is fetched again at each poll, so a screen that is not there yet counts as not
    // ready instead of being dereferenced.
    bool WaitForState(State s) {
        return WaitFor([this, s] { return Reveal() && Reveal()->presentationState == s; });
    }
    // Turns the top card over and lays it down.
    bool RevealOne() {
        // The tap is given no time of its own, so the wait on the next line does the advancing and
        // sees the state as soon as it arrives. A stage that fails returns false at once, and the
        // caller's assertion reports it.
        if (!WaitForState(State::eWaitingForUserUnmaskCard) || !Tap("SelectedRewardCard", 0)) return false;
        if (!WaitForState(State::eWaitingForUserDismissCard) || !Tap("SelectedRewardCard", 0)) return false;
        // The screen returns to this state after the last card too, so the fifth call on a pack of
        // five also succeeds.
        return WaitForState(State::eWaitingForUserUnmaskCard);
    }
    // Compares anchors rather than pixels, with a small tolerance for the rounding an animated
    // move can leave. A missing view or place counts as not being there.
    static bool At(const CombatCardController* view, const LocationTarget* place) {
        if (!view || !place) return false;
        auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
        return near(view->node()->anchorMin, place->node()->anchorMin) &&
               near(view->node()->anchorMax, place->node()->anchorMax);
    }
    // Each card of the pack is either still to reveal (waiting face down among the unrevealed
    // cards) or the player's (a troop, tool or schematic among the alive cards; the crate
    // credited), never both and never neither.
    void ExpectEveryCardOnceIn(const Guid& packKey, const std::vector<Guid>& cards, int64_t suppliesBefore,
                               const std::string& when) {
        // A fully opened pack is no longer found here. Then no card counts as waiting, so the four
        // ordinary cards must be alive and the crate must have been paid.
        auto pack = CardDB::GetPendingRewardPack(packKey);
        bool crateWaiting = false;
        for (size_t i = 0; i < cards.size(); ++i) {
            const Guid& id = cards[i];
            const bool waiting = pack && std::find(pack->cardsRemainingInPack.begin(), pack->cardsRemainingInPack.end(),
                                                   id) != pack->cardsRemainingInPack.end();
            const bool unrevealed = CardDB::unrevealedCards()->ContainsKey(id);
            const bool alive = CardDB::myCards_alive()->ContainsKey(id);
            // The pack's list and the unrevealed collection record the same fact separately; a
            // card taken out of one but not the other fails here.
            EXPECT_EQ(waiting, unrevealed) << when << ": card " << i;
            if (i == 3) {
                crateWaiting = waiting;
                EXPECT_FALSE(alive) << when << ": a crate never joins the cards";
            } else {
                // On two bools, unequal means exactly one is true: true and true is a doubled
                // card, false and false is a lost one.
                EXPECT_NE(waiting, alive) << when << ": card " << i << (waiting ? " in both" : " in neither");
            }
        }
        // Starting from 100 supplies, the total must be 100 while the crate waits and 130 once it
        // has turned. A crate paid twice would give 160.
        EXPECT_EQ(Player::Current().supplies(), suppliesBefore + (crateWaiting ? 0 : kCrateValue)) << when;
    }
    // Returns a copy, so the list keeps its five ids while the pack's own list shrinks.
    std::vector<Guid> CardsOf(const CardPack& pack) { return pack.cardsRemainingInPack; }
};

TEST_F(UnwrapCardsTest, FiveCardsTurnOverOneByOneJoinTheCampAndLieDownThreeAcross) {
    auto pack = MakePack();
    const auto cards = CardsOf(*pack);
    const int64_t supplies = Player::Current().supplies();
    Open(pack->key());
    auto* reveal = Reveal();
    ASSERT_EQ(reveal->rewardCards.size(), 5u);
    EXPECT_TRUE(WaitForState(State::eWaitingForUserUnmaskCard));
    for (auto& v : reveal->rewardCards) {
        EXPECT_FALSE(v->frontShown());
        EXPECT_TRUE(At(v.get(), reveal->unrevealedPile.get()));
        EXPECT_EQ(v->node()->name(), "SelectedRewardCard");
    }
    EXPECT_FALSE(CanTap("SelectExitScreen"));
    EXPECT_EQ(TextOf(eModals::eUnwrapCards, "Progress"), "Opened 0 of 5");
    Shot("reveal_pile");

    // The first card of the pack is on top; while it turns, taps do nothing.
    ASSERT_TRUE(Tap("SelectedRewardCard", 0));
    ASSERT_EQ(reveal->presentationState, State::eUnmaskingCard);
    CombatCardController* first = reveal->displayedCard.get();
    EXPECT_EQ(first->connectedItem(), cards[0]);
    // Calls the handler directly, past the hit test, so it is the screen's own state that must
    // turn the tap away, first for another card and then for the one already turning.
    reveal->SelectedRewardCard(reveal->rewardCards[1].get());
    reveal->SelectedRewardCard(first);
    EXPECT_EQ(reveal->revealedCards.size(), 1u);
    // The card changes collection at the end of its turn, not at the tap, so a game that stops in
    // mid-turn still has it waiting in the pack.
    EXPECT_TRUE(CardDB::unrevealedCards()->ContainsKey(cards[0])) << "revealed when the card has turned";
    ASSERT_TRUE(WaitForState(State::eWaitingForUserDismissCard));
    EXPECT_TRUE(first->frontShown());
    EXPECT_TRUE(At(first, reveal->currentReveal.get()));
    EXPECT_TRUE(CardDB::myCards_alive()->ContainsKey(cards[0]));
    // Two quick taps lay it down once.
    reveal->SelectedRewardCard(first);
    // This call arrives when the state is already eDismissingCard and must not start a second
    // move.
    reveal->SelectedRewardCard(first);
    EXPECT_EQ(reveal->presentationState, State::eDismissingCard);
    ASSERT_TRUE(WaitForState(State::eWaitingForUserUnmaskCard));
    // Gives the card time to settle before its place is checked; the state alone says that the
    // next card may be turned.
    Advance(0.5);
    EXPECT_TRUE(At(first, reveal->postReveal1.get()));

    // Starts at 1 because the first card was laid down step by step above.
    for (int i = 1; i < 5; ++i) {
        ASSERT_TRUE(RevealOne()) << "card " << i;
        if (i == 2) {
            Advance(0.5);
            Shot("reveal_half");
        }
    }
    Advance(0.6);
    ASSERT_EQ(reveal->revealedCards.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(reveal->revealedCards[i]->connectedItem(), cards[i]) << "in pack order";
    // The newest card takes the last of the three places and the one before it the middle. With
    // five cards, the indices 4 and 3 lie there, and 0, 1 and 2 share the first place.
    EXPECT_TRUE(At(reveal->revealedCards[4].get(), reveal->postReveal3[2].get()));
    EXPECT_TRUE(At(reveal->revealedCards[3].get(), reveal->postReveal3[1].get()));
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(At(reveal->revealedCards[i].get(), reveal->postReveal3[0].get())) << i;
    EXPECT_EQ(TextOf(eModals::eUnwrapCards, "Progress"), "Opened 5 of 5");
    EXPECT_EQ(Player::Current().supplies(), supplies + kCrateValue) << "the crate paid once";
    // The pack stops being pending once its last card is revealed, before the player leaves the
    // screen.
    EXPECT_EQ(CardDB::GetPendingRewardPack(pack->key()), nullptr) << "opened: no longer pending";
    ExpectEveryCardOnceIn(pack->key(), cards, supplies, "opened");
    Shot("reveal_done");
    ASSERT_TRUE(Tap("SelectExitScreen"));
    EXPECT_EQ(Front(), "");
}

TEST_F(UnwrapCardsTest, LeavingHalfWayAndComingBackShowsOnlyTheCardsLeft) {
    auto pack = MakePack();
    Open(pack->key());
    ASSERT_TRUE(RevealOne());
    ASSERT_TRUE(RevealOne());
    Modals().PopAllModals();
    Advance(0.5);
    // The screen's body can still be reached after the pop, which is why its list of views can be
    // checked for leftovers.
    EXPECT_TRUE(Reveal()->rewardCards.empty()) << "its card views went with the screen";
    Open(pack->key());
    EXPECT_EQ(Reveal()->rewardCards.size(), 3u);
    // Progress counts against the pack's original size: three cards left out of five reads as two
    // opened, not as none of three.
    EXPECT_EQ(TextOf(eModals::eUnwrapCards, "Progress"), "Opened 2 of 5");
    EXPECT_EQ(Reveal()->rewardCards[0]->connectedItem(), pack->cardsRemainingInPack[0]);
}

TEST_F(UnwrapCardsTest, ContinueLeavesTheWayItsOpenerAskedAndOnlyOnce) {
    // Below the reveal lie eSettings_Top and then eSettings_Credits. Leaving one screen ends on
    // the credits, leaving two or going back to eSettings_Top ends on the top settings, and
    // leaving them all gives an empty front name.
    const struct {
        ExitDestination exit;
        eModals until;
        const char* front;
    } cases[] = {
        {ExitDestination::ePopOne, eModals::eUnwrapCards, "eSettings_Credits"},
        {ExitDestination::ePopTwo, eModals::eUnwrapCards, "eSettings_Top"},
        {ExitDestination::ePopUntil, eModals::eSettings_Top, "eSettings_Top"},
        {ExitDestination::ePopAll, eModals::eUnwrapCards, ""},
    };
    for (const auto& c : cases) {
        Modals().PopAllModals();
        Advance(0.5);
        Push(eModals::eSettings_Top);
        Push(eModals::eSettings_Credits);
        // A pack with a single card, so one reveal is enough to make the exit available.
        auto pack = CardPack::AssembleSuppliesCardPack(5);
        CardDB::AddToPendingPacks(pack);
        Open(pack->key(), c.exit, c.until);
        ASSERT_TRUE(RevealOne());
        ASSERT_TRUE(CanTap("SelectExitScreen"));
        auto* reveal = Reveal();
        ASSERT_TRUE(Tap("SelectExitScreen", 0));
        reveal->SelectExitScreen(); // a second tap as it fades
        Advance(0.5);
        // A second exit that was not ignored would show here: after ePopOne, one more pop would
        // end on eSettings_Top instead of eSettings_Credits.
        EXPECT_EQ(Front(), c.front) << EnumNameString(c.exit);
    }
}

TEST_F(UnwrapCardsTest, APackWithNothingToShowStillLetsThePlayerGoOn) {
    // Already opened (no longer pending), and a pack whose only card no collection holds.
    auto gone = CardPack::AssembleSuppliesCardPack(5);
    // The id is newly made and belongs to no card, so the pack is pending and not empty, yet gives
    // the screen no view to build.
    auto ghost = std::make_shared<CardPack>();
    ghost->cardsRemainingInPack.push_back(Utility::GetNewUID());
    CardDB::AddToPendingPacks(ghost);
    for (const Guid& key : {gone->key(), ghost->key()}) {
        Open(key);
        EXPECT_TRUE(Reveal()->rewardCards.empty());
        EXPECT_TRUE(Shows("Nothing left in this pack"));
        ASSERT_TRUE(Tap("SelectExitScreen"));
        EXPECT_EQ(Front(), "");
    }
}

// The game goes away at any moment of a reveal; the next launch finds every card once, and
// shows the pack again with what is left.
TEST_F(UnwrapCardsTest, AGameKilledOrClosedAtAnyMomentOfARevealLosesAndDoublesNoCard) {
    enum class Moment { eMidFlip, eJustTurned, eLaidDown, eCrateMidFlip, eCrateTurned, eAllOpen };
    // The turning card and the paying crate are each tried both ways, killed and closed, because
    // the same card rules must hold after either ending.
    const struct {
        Moment moment;
        bool kill;
        const char* name;
    } cases[] = {
        {Moment::eMidFlip, true, "killed while the first card turns"},
        {Moment::eJustTurned, true, "killed the frame the first card turned"},
        {Moment::eLaidDown, true, "killed with the first card laid down"},
        {Moment::eCrateMidFlip, true, "killed while the crate turns"},
        {Moment::eCrateTurned, true, "killed as the crate pays"},
        {Moment::eCrateTurned, false, "closed as the crate pays"},
        {Moment::eMidFlip, false, "closed while the first card turns"},
        {Moment::eAllOpen, true, "killed before continue"},
    };
    for (const auto& c : cases) {
        NewGame();
        const int64_t supplies = Player::Current().supplies();
        auto pack = MakePack();
        const Guid key = pack->key();
        // Copied before the reveal starts, since the check after the restart needs the cards
        // already taken from the pack as well.
        const auto cards = CardsOf(*pack);
        Advance(0.5); // the purchase, or the debrief, has been saved
        Open(key);
        auto* reveal = Reveal();
        ASSERT_TRUE(WaitForState(State::eWaitingForUserUnmaskCard));
        // Stops as soon as the card has turned and before it is laid down. The lambda returns
        // nothing because ASSERT_TRUE leaves with a bare return.
        auto turnNext = [&] {
            ASSERT_TRUE(Tap("SelectedRewardCard", 0));
            ASSERT_TRUE(WaitFor([&] { return reveal->presentationState == State::eWaitingForUserDismissCard; }, 2.0));
        };
        switch (c.moment) {
        case Moment::eMidFlip: Tap("SelectedRewardCard", 0.3); break;
        case Moment::eJustTurned: turnNext(); break;
        case Moment::eLaidDown: ASSERT_TRUE(RevealOne()); break;
        case Moment::eCrateMidFlip:
            // Lays down the cards at indices 0 to 2, which puts the crate, index 3, on top for the
            // next tap.
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(RevealOne());
            Tap("SelectedRewardCard", 0.3);
            break;
        case Moment::eCrateTurned:
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(RevealOne());
            turnNext();
            break;
        case Moment::eAllOpen:
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(RevealOne());
            break;
        }
        if (c.kill) KillGame();
        else StopGame();

        // From here on the earlier reveal pointer belongs to the ended run, so the screen is
        // fetched again through Reveal(). The key, ids and supplies are copies and outlive the
        // restart.
        StartGame();
        ExpectEveryCardOnceIn(key, cards, supplies, c.name);
        auto left = CardDB::GetPendingRewardPack(key);
        // What is left comes back by itself, and opens to the end.
        Advance(1.5);
        // With the whole pack opened before the game ended, nothing is pending and no reveal may
        // come back.
        if (!left) {
            EXPECT_EQ(Front(), "") << c.name;
            continue;
        }
        ASSERT_EQ(Front(), "eUnwrapCards") << c.name;
        EXPECT_EQ(Reveal()->rewardCards.size(), left->cardsRemainingInPack.size());
        while (!CanTap("SelectExitScreen")) ASSERT_TRUE(RevealOne()) << c.name;
        // With nothing left waiting, the crate must have been paid exactly once over both runs,
        // whichever of them turned it.
        ExpectEveryCardOnceIn(key, cards, supplies, std::string(c.name) + ", then opened");
        EXPECT_EQ(CardDB::GetPendingRewardPack(key), nullptr);
        Tap("SelectExitScreen");
        EXPECT_EQ(Front(), "");
    }
}

TEST_F(UnwrapCardsTest, PacksLeftHalfOpenComeBackOneAfterAnotherButAStoryIsLeftToTheStoryScreen) {
    // The order of adding matters: the packs are expected back in the order they became pending,
    // this one before the supplies pack.
    auto first = MakePack();
    auto second = CardPack::AssembleSuppliesCardPack(5);
    CardDB::AddToPendingPacks(second);
    auto story = CardPack::AssembleCardPack(CardDB::GetBaseCard("story_first_signal")->CreateInstanceCard(-1));
    CardDB::AddToPendingPacks(story);
    StopGame();
    StartGame();
    Advance(1.5);
    ASSERT_EQ(Front(), "eUnwrapCards");
    EXPECT_EQ(Reveal()->cardPackKey(), first->key());
    while (!CanTap("SelectExitScreen")) ASSERT_TRUE(RevealOne());
    Tap("SelectExitScreen");
    Advance(1.5);
    ASSERT_EQ(Front(), "eUnwrapCards");
    EXPECT_EQ(Reveal()->cardPackKey(), second->key());
    ASSERT_TRUE(RevealOne());
    Tap("SelectExitScreen");
    // Leaves time for another pack to open, so an empty front shows that the story pack was passed
    // over and not merely late.
    Advance(2.0);
    EXPECT_EQ(Front(), "");
    EXPECT_NE(CardDB::GetPendingRewardPack(story->key()), nullptr) << "still waiting for the story screen";
}

} // namespace
