// The new-mission screens played as a player plays them: the briefing, the refusal, the team
// selection and the launch, on the real game.
#include "MissionOfferTestSupport.h"

#include "HubFixture.h"
#include "audio/AudioPackageComponent.h"
#include "platform/Button.h"
#include "screens/mission/MissionScreenParts.h"
#include "screens/mission/Modal_NewMission_Accept.h"
#include "screens/mission/Modal_NewMission_Launch.h"
#include "screens/mission/Modal_NewMission_TeamSelection.h"
#include "ui/FTUEHooks.h"
#include "ui/cards/CombatCardController.h"
#include "ui/widgets/LocationTarget.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// Plays the new-mission modals by tapping named controls, then reads the labels, the modal in
// front and the state of the mission, the player and the card database. Where a touch has no
// usable control left, or must come a second time, the tests call the modal's handler directly.
// The base fixture starts past the first-mission tutorial with supplies of 10, eight troops and
// three tools, which the expected figures build on. A test that restarts the game has to fetch its
// missions and modals again afterwards.
class MissionOffersTest : public MissionOfferFixture {
protected:
    // Null when the modal manager has no frame for the screen. The frame is still found after the
    // selection has left the front, which the cancel test relies on.
    Modal_NewMission_TeamSelection* Selection() {
        return Body<Modal_NewMission_TeamSelection>(eModals::eNewMission_TeamSelection);
    }
    // The modal itself must exist, as its frame is used without a check. A node name that is not
    // found reads the same as a hidden node, so a false result says something only beside a true
    // one for the same name.
    bool Active(eModals screen, const std::string& node) {
        Node* n = FindNamed(Modals().ModalFor(screen)->node(), node);
        return n && n->activeInHierarchy();
    }
    // Where a card view sits: its anchors (movers copy a place's anchors).
    static bool At(const CombatCardController* view, const LocationTarget* place) {
        if (!view || !place) return false;
        // Anchors are floats, so they are compared within 0.0001 on each axis. Both corners have
        // to agree: a place that shares one corner but has another size is not a match.
        auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
        return near(view->node()->anchorMin, place->node()->anchorMin) &&
               near(view->node()->anchorMax, place->node()->anchorMax);
    }
    // Builds the expected label from the same two functions of the game, with the members in their
    // row order. A match shows that the label follows the present team; it does not check the
    // travel formula itself.
    std::string TravelLabelFor(const InstanceMission& m, const std::vector<Ref<CombatCardController>>& team) {
        std::vector<std::shared_ptr<InstanceCard>> cards;
        for (auto& v : team) cards.push_back(v->connectedInstanceCard());
        return "Travel Time: " + MissionScreenParts::TravelClock(
                                     InstanceMission::CalculateAdjustedBaseTravelTime(m.baseTravelTime(), cards));
    }
};

// Hours are not folded into days and may outgrow two digits: 100 h 5 min 7 s is 360307 seconds and
// shows as 100:05:07, while 90 minutes carries over into 01:30:00. Zero and negative times both
// give dashes.
TEST_F(MissionOffersTest, TheTravelClockWritesHoursMinutesAndSecondsOrDashes) {
    const struct {
        TimeSpan time;
        const char* shown;
    } cases[] = {
        {TimeSpan::Zero(), "-----"},
        {TimeSpan::FromSeconds(-5), "-----"},
        {TimeSpan::FromSeconds(30), "00:00:30"},
        {TimeSpan::FromSeconds(59), "00:00:59"},
        {TimeSpan::FromMinutes(90), "01:30:00"},
        {TimeSpan::FromHours(25), "25:00:00"},
        {TimeSpan::FromHours(100) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(7), "100:05:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(MissionScreenParts::TravelClock(c.time), c.shown) << c.time.TotalSeconds();

    // A mission without a travel time (its catalogue record gone): dashes on both screens,
    // and no cost shown.
    auto timeless = std::make_shared<InstanceMission>();
    // A default-built mission goes straight to each screen, without the briefing, so both have to
    // cope with a record that has nothing filled in.
    Push(eModals::eNewMission_TeamSelection, AsModalData(timeless));
    EXPECT_EQ(TextOf(eModals::eNewMission_TeamSelection, "TravelTime"), "Travel Time: -----");
    Push(eModals::eNewMission_Accept, AsModalData(timeless));
    EXPECT_EQ(TextOf(eModals::eNewMission_Accept, "Value"), "-----");
    // The box has to be present but switched off, so its existence is asserted before its own
    // active flag is read.
    Node* cost = FindNamed(Modals().ModalFor(eModals::eNewMission_Accept)->node(), "SuppliesBox");
    ASSERT_TRUE(cost);
    EXPECT_FALSE(cost->activeSelf());
}

// The label reads supplies in camp over supplies needed: 10/5 for the fresh camp, and 3/5 once the
// player is set down to 3.
TEST_F(MissionOffersTest, TheBriefingSetsTheSuppliesInCampAgainstTheNeedAndHidesThemForAFreeMission) {
    auto mission = FirstOffer();
    ASSERT_TRUE(mission);
    OpenDetails(mission);
    EXPECT_EQ(TextOf(eModals::eNewMission_Details, "Title"), "First Light");
    EXPECT_EQ(TextOf(eModals::eNewMission_Details, "SupplyRequirements"), "10/5");
    EXPECT_TRUE(Active(eModals::eNewMission_Details, "Requirements"));
    Shot("details_enough");
    ASSERT_TRUE(Tap("SelectDecline"));
    // Front is an empty string when no modal is up, which is how these tests recognise the hub.
    EXPECT_EQ(Front(), "");

    // Changed while the briefing is closed, so the next figure can come only from opening it
    // again.
    Player::Current().setSupplies(3);
    OpenDetails(mission);
    EXPECT_EQ(TextOf(eModals::eNewMission_Details, "SupplyRequirements"), "3/5") << "read anew on every entry";
    Shot("details_short");
    Modals().PopAllModals();
    Advance(0.5);

    OpenDetails(MissionDB::FakeCreateAPossibleOfferedMission("1b"));
    EXPECT_FALSE(Active(eModals::eNewMission_Details, "Requirements")) << "a mission that takes no supplies";
}

// Mission one needs 5 supplies and 5 troops. With 3 supplies the shortfall is 5 - 3 = 2, with none
// it is 5. Five of eight troops away leaves 3, so 2 are short; with every free troop lost, 5 are
// short. The second case lacks both things and must name supplies alone, which fixes the order of
// the checks.
TEST_F(MissionOffersTest, TheRefusalNamesWhatIsShortSuppliesFirstAndByHowMuch) {
    const struct {
        // The 40 in the last two cases is far above the 5 needed, so there the troops alone can
        // cause the refusal.
        int64_t supplies;
        bool teamAway;   // five of the eight troops on another mission
        bool troopsDead; // every free troop lost
        const char* reason;
        const char* text;
    } cases[] = {
        {3, false, false, "Supply Shortage",
         "You don't currently have enough supplies to launch this mission. You are short by 2."},
        {0, false, true, "Supply Shortage",
         "You don't currently have enough supplies to launch this mission. You are short by 5."},
        {40, true, false, "Personnel Shortage",
         "You don't currently have enough survivors to launch this mission. You are short by 2."},
        {40, false, true, "Personnel Shortage",
         "You don't currently have enough survivors to launch this mission. You are short by 5."},
    };
    for (const auto& c : cases) {
        // Wipes the data directory, so troops sent away or lost in one case do not count in the
        // next. It has to run before anything of the new camp is fetched.
        NewGame();
        if (c.teamAway) SendATeamAway();
        if (c.troopsDead)
            for (auto& t : CardDB::GetAvailableTroops()) t->DemolishCard();
        // Set after the other team has left, so the case's own figure is what the refusal sees.
        Player::Current().setSupplies(c.supplies);
        OpenDetails(FirstOffer());
        ASSERT_TRUE(Tap("SelectAccept"));
        ASSERT_EQ(Front(), "eNewMission_PrereqFailure") << c.text;
        EXPECT_EQ(TextOf(eModals::eNewMission_PrereqFailure, "ShortFailureReason"), c.reason);
        EXPECT_EQ(TextOf(eModals::eNewMission_PrereqFailure, "LongFailureReason"), c.text);
        // The first letter tells the two reasons apart. Four cases share two picture names, so the
        // later case of a reason uses the name of the earlier one.
        Shot(std::string("refusal_") + (c.reason[0] == 'S' ? "supplies" : "personnel"));
        ASSERT_TRUE(Tap("SelectDecline"));
        EXPECT_EQ(Front(), "") << "the refusal goes back to the hub";
        // A refusal must leave the offer and the supplies as they were, so that the player can
        // come back to it.
        EXPECT_EQ(FirstOffer()->missionState(), MissionState::eOffered);
        EXPECT_EQ(Player::Current().supplies(), c.supplies);
    }
    // Pushed without a record there is no mission to judge, and the screen falls back to a general
    // title.
    Push(eModals::eNewMission_PrereqFailure);
    EXPECT_EQ(TextOf(eModals::eNewMission_PrereqFailure, "ShortFailureReason"), "Missing requirements");
}

// Follows one team through three screens, comparing by card key at each stage. The launch takes 5
// of 10 supplies and 5 of 8 troops, leaving 5 and 3.
TEST_F(MissionOffersTest, MissionOneFromTheBriefingToItsLaunchSpendsOnceAndSendsTheChosenFive) {
    auto mission = FirstOffer();
    OpenDetails(mission);
    ASSERT_TRUE(Tap("SelectAccept"));
    ASSERT_EQ(Front(), "eNewMission_TeamSelection");
    auto* team = Selection();
    const auto modal = eModals::eNewMission_TeamSelection;
    EXPECT_EQ(TextOf(modal, "UserAction"), "Select Team Leader");
    // Position 0 makes this a prefix check: the caption starts with these words until a leader is
    // picked, and then becomes that troop's own name.
    EXPECT_EQ(TextOf(modal, "TeamName").find("Team Leader"), 0u);
    EXPECT_EQ(TextOf(modal, "TravelTime"), "Travel Time: 00:00:30");
    EXPECT_FALSE(CanTap("SelectAccept")) << "no way forward without a team";

    // Two to four leaders, each a free troop that may lead.
    ASSERT_GE(team->possibles.size(), 2u);
    ASSERT_LE(team->possibles.size(), 4u);
    for (auto& v : team->possibles) {
        auto card = v->connectedInstanceCard();
        EXPECT_TRUE(card->isLeader() && !card->occupied()) << card->specificName();
        EXPECT_TRUE(v->frontShown());
    }
    Shot("team_leaders");
    ASSERT_TRUE(ChooseLeader());
    ASSERT_EQ(team->teamMembers.size(), 1u);
    auto leader = team->teamMembers[0]->connectedInstanceCard();
    EXPECT_EQ(TextOf(modal, "TeamName"), leader->specificName());
    EXPECT_EQ(TextOf(modal, "UserAction"), "Select Team");
    // Place 0 of the team row belongs to the leader; volunteers fill the places from 1 on.
    EXPECT_TRUE(At(team->teamMembers[0].get(), team->selectedTeamLocations[0].get()));
    // Six to eight volunteers (all seven others here, with eight troops in camp), never the leader.
    EXPECT_GE(team->possibles.size(), 6u);
    EXPECT_LE(team->possibles.size(), 7u);
    for (auto& v : team->possibles) EXPECT_NE(v->connectedInstanceCard()->key(), leader->key());
    Shot("team_volunteers");

    // Keys in the order of picking, leader first. The same list is later held against the
    // mission's slots and the cards on the launch screen, so a change of order on the way would
    // show.
    std::vector<Guid> picked{leader->key()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ChooseVolunteers(1));
        picked.push_back(team->teamMembers.back()->connectedInstanceCard()->key());
        // The time is worked out anew for the team so far: after the first volunteer it covers two
        // cards, after the fourth all five.
        EXPECT_EQ(TextOf(modal, "TravelTime"), TravelLabelFor(*mission, team->teamMembers)) << "after pick " << i + 1;
        // The leader holds place 0, so pick i lands on place i + 1, and the last pick, i = 3, on
        // place 4.
        EXPECT_TRUE(At(team->teamMembers.back().get(), team->selectedTeamLocations[size_t(i + 1)].get()));
    }
    Advance(0.2);
    EXPECT_TRUE(team->possibles.empty()) << "the candidates left go once the team is full";
    // The mission already holds its troops here, before the forward button is tapped.
    ASSERT_TRUE(mission->missionFullyStaffed());
    for (int s = 0; s < 5; ++s) EXPECT_EQ(mission->troopsOnMission()[size_t(s)], picked[size_t(s)]) << "slot " << s;
    EXPECT_TRUE(CanTap("SelectAccept"));
    EXPECT_FALSE(CanTap("MemberUnselected")) << "the full team is fixed for this visit";
    // With no control left to tap, the handler is called directly to show that it refuses by
    // itself and does not depend on the button being gone.
    team->MemberUnselected(team->teamMembers[2].get());
    Advance(0.3);
    EXPECT_EQ(team->teamMembers.size(), 5u);
    Shot("team_full");

    // Forward: the camp's three tools go to the first three troops.
    ASSERT_TRUE(Tap("SelectAccept"));
    ASSERT_EQ(Front(), "eNewMission_Accept");
    auto* accept = Body<Modal_NewMission_Accept>(eModals::eNewMission_Accept);
    // Compares presence with s < 3: slots 0 to 2 must have a tool, slots 3 and 4 must not.
    for (int s = 0; s < 5; ++s) EXPECT_EQ(mission->GetToolBySlot(s) != nullptr, s < 3) << "tool slot " << s;
    ASSERT_EQ(accept->troopCards.size(), 5u);
    ASSERT_EQ(accept->toolCards.size(), 5u);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(accept->troopCards[size_t(s)]->connectedItem(), picked[size_t(s)]);
        EXPECT_EQ(accept->toolCards[size_t(s)]->frontShown(), s < 3) << "a slot without a tool shows a card's back";
    }
    EXPECT_EQ(TextOf(eModals::eNewMission_Accept, "Value"),
              MissionScreenParts::TravelClock(mission->adjustedBaseTravelTime()));
    // The screen has more than one node named Value, and the lookup by name alone gives the travel
    // clock. Searching below SuppliesBox reaches the cost.
    Node* cost = FindNamed(FindNamed(Modals().ModalFor(eModals::eNewMission_Accept)->node(), "SuppliesBox"), "Value");
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->GetComponent<Label>()->text(), "5");
    Shot("accept");

    ASSERT_TRUE(Tap("SelectAccept"));
    EXPECT_EQ(Front(), "");
    EXPECT_EQ(mission->missionState(), MissionState::eTravelling);
    EXPECT_EQ(Player::Current().supplies(), 5);
    // The modal object can still be called after its screen has closed. A second launch would take
    // another 5 and leave 0, so the 5 read below shows that the state of the mission stops it.
    accept->SelectAccept(); // a second tap as the screens close
    Advance(0.5);
    EXPECT_EQ(Player::Current().supplies(), 5) << "launched once";
    for (int s = 0; s < 5; ++s) EXPECT_TRUE(mission->GetTroopBySlot(s)->occupied());
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(mission->GetToolBySlot(s)->occupied());
    EXPECT_EQ(CardDB::GetAvailableTroops().size(), 3u);
}

// Both rows are checked after one volunteer is sent back: the team closes its gap, while the pool
// keeps its layout and takes the card into a hole.
TEST_F(MissionOffersTest, AVolunteerSentBackTakesTheFirstEmptyPlaceAndTheLaterOnesMoveUp) {
    auto mission = FirstOffer();
    OpenDetails(mission);
    Tap("SelectAccept");
    auto* team = Selection();
    ASSERT_TRUE(ChooseLeader());
    // Counted before any volunteer is picked, because the pool's places were laid out for this
    // number and the same layout is looked up again below.
    const size_t pool = team->possibles.size();
    // The first three volunteers in reading order leave the first three places empty.
    std::vector<CombatCardController*> chosen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ChooseVolunteers(1));
        chosen.push_back(team->teamMembers.back().get());
    }
    // A picked candidate leaves an empty reference in the pool instead of shortening it. This is
    // the index of the first such hole, where the returning card is expected.
    const size_t emptyBefore =
        size_t(std::find_if(team->possibles.begin(), team->possibles.end(), [](const auto& v) { return !v; }) -
               team->possibles.begin());

    // The leader stays where he is.
    team->MemberUnselected(team->teamMembers[0].get());
    // The refused call must not leave an index behind; -1 stands for nobody being sent back.
    EXPECT_EQ(team->unselectedMember, -1);

    ASSERT_TRUE(Tap("MemberUnselected", 0.5)); // the first volunteer in the team row
    // Leader and three volunteers make four, less one is three. The second volunteer moves from
    // place 2 to 1 and the third from 3 to 2.
    ASSERT_EQ(team->teamMembers.size(), 3u);
    EXPECT_EQ(team->teamMembers[1].get(), chosen[1]);
    EXPECT_EQ(team->teamMembers[2].get(), chosen[2]);
    EXPECT_TRUE(At(chosen[1], team->selectedTeamLocations[1].get()));
    EXPECT_TRUE(At(chosen[2], team->selectedTeamLocations[2].get()));
    EXPECT_EQ(team->possibles[emptyBefore].get(), chosen[0]);
    EXPECT_TRUE(At(chosen[0], (*team->TargetArrayForCount(int(pool)))[emptyBefore].get()));
    // Taps find a control by its node's name, so renaming the card is what turns a tap on it from
    // sending back into picking.
    EXPECT_EQ(chosen[0]->node()->name(), "MemberSelected") << "picked again by a tap";
    EXPECT_EQ(chosen[1]->node()->name(), "MemberUnselected");
    EXPECT_EQ(TextOf(eModals::eNewMission_TeamSelection, "TravelTime"), TravelLabelFor(*mission, team->teamMembers));

    // And it can join again, last.
    team->MemberSelected(chosen[0]);
    Advance(0.3);
    EXPECT_EQ(team->teamMembers.back().get(), chosen[0]);
    // Counts just outside the layouts, 0 and 9, give null, so a caller has to check before using
    // the result.
    EXPECT_EQ(team->TargetArrayForCount(0), nullptr);
    EXPECT_EQ(team->TargetArrayForCount(9), nullptr);
}

TEST_F(MissionOffersTest, PickingPlaysTheSelectionSoundsAndTheTroopsVoiceAndTellsTheTutorial) {
    // The recording backend writes into this local list through a pointer, so the game that uses
    // it must be stopped before the test returns.
    std::vector<std::string> played;
    StopGame();
    AudioPackageComponent::SetBackendFactory([&played] { return std::make_unique<RecordingAudioBackend>(&played); });
    StartGame();
    // The restart brings a new game, so the tutorial setting made in SetUp is made again.
    Store().setFtue_needs_introAndFirstMissionLaunch(false);
    auto voiceOf = [](const CombatCardController* v) {
        switch (v->connectedInstanceCard()->suit()) {
        case Suit::Melee: return std::string("Korvane_ashgrid_VO_melee");
        case Suit::Tank: return std::string("Korvane_ashgrid_VO_tank");
        case Suit::Support: return std::string("Korvane_ashgrid_VO_support");
        // The clip for the ranged suit is named aerial, so its name cannot be formed from the
        // suit's.
        case Suit::Ranged: return std::string("Korvane_ashgrid_VO_aerial");
        }
        return std::string();
    };
    auto count = [&played](const std::string& s) { return std::count(played.begin(), played.end(), s); };

    OpenDetails(FirstOffer());
    Tap("SelectAccept");
    auto* team = Selection();
    int leaderPicks = 0;
    auto listening = team->onLeaderSelected.AddScoped([&leaderPicks] { ++leaderPicks; });
    const size_t pool = team->possibles.size();
    // Drops what opening the screens has played, so the counts below belong to the pick alone.
    played.clear();
    ASSERT_TRUE(ChooseLeader());
    EXPECT_EQ(leaderPicks, 1);
    EXPECT_EQ(count("Korvane_select_leader"), 1);
    EXPECT_EQ(count(voiceOf(team->teamMembers[0].get())), 1);
    // Of four candidates, for example, one is chosen and three fade, giving three sounds.
    EXPECT_EQ(count("Korvane_card_fade_leader"), long(pool - 1)) << "one for each candidate not chosen";
    // No leader control is left to tap, so the handler is called directly; the listener must not
    // hear a second selection.
    team->LeaderSelected(team->teamMembers[0].get());
    EXPECT_EQ(leaderPicks, 1) << "one leader a visit";

    played.clear();
    ASSERT_TRUE(ChooseVolunteers(1));
    EXPECT_EQ(count("Korvane_select_troops"), 1);
    EXPECT_EQ(count(voiceOf(team->teamMembers[1].get())), 1);
    played.clear();
    ASSERT_TRUE(Tap("MemberUnselected"));
    EXPECT_EQ(count("Korvane_select_troops"), 1);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // shared by the voice clips, whichever suit was picked.
    EXPECT_TRUE(std::none_of(played.begin(), played.end(), [](const std::string& s) {
        return s.rfind("Korvane_ashgrid_VO_", 0) == 0;
    })) << "sending back has no voice";
    // The listener writes to a local counter, so it is removed while the modal still exists. The
    // silent backend is then put in place between stop and start, so that the next game no longer
    // refers to the local list.
    listening.Remove();
    StopGame();
    AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
    StartGame();
}

// Three ways out are played in turn on the same mission, so anything left over from one visit
// would show up in the next.
TEST_F(MissionOffersTest, CancelAndBackLeaveTheMissionOnOfferAndEachVisitStartsAfresh) {
    auto mission = FirstOffer();
    // From the list of offers, cancel returns to the list.
    Push(eModals::eNewMission_Launch);
    ASSERT_TRUE(Tap("SelectChooseOne"));
    ASSERT_EQ(Front(), "eNewMission_Details");
    Tap("SelectAccept");
    ASSERT_TRUE(ChooseLeader());
    ASSERT_TRUE(Tap("SelectCancel"));
    // Cancel drops the selection and the briefing together, and lands on the screen the briefing
    // was opened from.
    EXPECT_EQ(Front(), "eNewMission_Launch");
    EXPECT_FALSE(Selection()->selecting()) << "the selection stops with the screen";
    ASSERT_TRUE(Tap("SelectCancel"));
    EXPECT_EQ(Front(), "");

    // Back from the launch screen: a new selection, the mission's team cleared.
    OpenDetails(mission);
    Tap("SelectAccept");
    ASSERT_TRUE(ChooseLeader());
    ASSERT_TRUE(ChooseVolunteers(4));
    Advance(0.2);
    ASSERT_TRUE(Tap("SelectAccept"));
    ASSERT_EQ(Front(), "eNewMission_Accept");
    ASSERT_TRUE(Tap("SelectBack"));
    EXPECT_EQ(Front(), "eNewMission_TeamSelection");
    // The full team and its tools had already been assigned when the launch screen opened. Going
    // back has to take both off the mission, or the new selection would start with filled slots.
    EXPECT_EQ(mission->troopsOnMissionCount(), 0);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(mission->GetToolBySlot(s), nullptr);
    EXPECT_EQ(TextOf(eModals::eNewMission_TeamSelection, "UserAction"), "Select Team Leader");
    EXPECT_TRUE(Selection()->teamMembers.empty());

    // Cancel from the launch screen: back to the hub, nothing spent, nobody occupied.
    ASSERT_TRUE(ChooseLeader());
    ASSERT_TRUE(ChooseVolunteers(4));
    Advance(0.2);
    Tap("SelectAccept");
    ASSERT_TRUE(Tap("SelectCancel"));
    EXPECT_EQ(Front(), "");
    EXPECT_EQ(mission->missionState(), MissionState::eOffered);
    // Supplies are paid at the launch and not when the team is assigned, so cancelling here has
    // nothing to give back.
    EXPECT_EQ(Player::Current().supplies(), 10);
    EXPECT_EQ(CardDB::GetAvailableTroops().size(), 8u);
    EXPECT_EQ(CardDB::GetAvailableTools().size(), 3u);
}

// The camp grows from 8 to 13 troops, and 8 are still free after five leave. A plain count of free
// troops would therefore pass, and the launch must look at the chosen troops themselves.
TEST_F(MissionOffersTest, ATeamChosenEarlierIsNeverSentOnceItsTroopsHaveLeftOnAnotherMission) {
    // Enough troops that the camp could still send a team after another one leaves.
    for (int i = 0; i < 5; ++i)
        CardDB::AddToMyCards_alive(CardDB::GetBaseCard("troop_support_medic")->CreateInstanceCard(-1));
    auto mission = FirstOffer();
    OpenDetails(mission);
    Tap("SelectAccept");
    ASSERT_TRUE(ChooseLeader());
    ASSERT_TRUE(ChooseVolunteers(4));
    Advance(0.2);
    Tap("SelectAccept");
    ASSERT_EQ(Front(), "eNewMission_Accept");
    // Behind the screen, one of the five is sent elsewhere.
    auto elsewhere = MissionDB::FakeCreateAPossibleOfferedMission("1b");
    elsewhere->AssignTroopToMission(mission->GetTroopBySlot(2));
    // Fills the other mission with troops outside the first team, so that slot 2 is the single
    // troop the two share.
    for (auto& t : CardDB::GetAvailableTroops())
        if (!mission->IsTroopOnMission(*t) && !elsewhere->missionFullyStaffed()) elsewhere->AssignTroopToMission(t);
    MissionDB::AcceptMission(elsewhere);
    // The first mission still lists this troop although it has left, which is the conflict the
    // launch has to notice.
    ASSERT_TRUE(mission->GetTroopBySlot(2)->occupied());

    ASSERT_TRUE(Tap("SelectAccept"));
    EXPECT_EQ(mission->missionState(), MissionState::eOffered) << "not launched";
    // The check has to come before the payment, since the launch is given up with the full 10
    // still in camp.
    EXPECT_EQ(Player::Current().supplies(), 10);
    EXPECT_EQ(Front(), "eNewMission_TeamSelection") << "the team is chosen again";
    EXPECT_EQ(mission->troopsOnMissionCount(), 0);
}

TEST_F(MissionOffersTest, DuringTheFirstMissionsTutorialTheOnlyWayOutIsTheLaunch) {
    std::vector<eFTUEOverlays> shown;
    // The first hook records each overlay asked for, and the last reports that none is showing.
    // The recording refers to a local list, so the hooks must be uninstalled before the test ends.
    FTUEHooks::Install({[&shown](eFTUEOverlays o) { shown.push_back(o); }, [] {}, [](eFTUEOverlays) {},
                        [] { return eFTUEOverlays::eNONE; }});
    // SetUp has switched this step off; it is switched on again before the first screen opens.
    Store().setFtue_needs_introAndFirstMissionLaunch(true);
    auto mission = FirstOffer();
    OpenDetails(mission);
    Tap("SelectDecline");
    EXPECT_EQ(Front(), "eNewMission_Details");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), eFTUEOverlays::eMissionDetails1);
    Tap("SelectAccept");
    ASSERT_EQ(Front(), "eNewMission_TeamSelection");
    EXPECT_EQ(shown.back(), eFTUEOverlays::eMissionTeamSelect1);
    Tap("SelectCancel");
    EXPECT_EQ(Front(), "eNewMission_TeamSelection");
    // A refused cancel brings up a different overlay from the one seen on entering the team
    // selection.
    EXPECT_EQ(shown.back(), eFTUEOverlays::eMissionTeamSelect3);
    ASSERT_TRUE(ChooseLeader());
    ASSERT_TRUE(ChooseVolunteers(4));
    Advance(0.2);
    Tap("SelectAccept");
    ASSERT_EQ(Front(), "eNewMission_Accept");
    for (const char* way : {"SelectBack", "SelectCancel"}) {
        // Cleared before each tap, so the comparison proves that the refused way out shows exactly
        // one overlay, and that it is this one.
        shown.clear();
        Tap(way);
        EXPECT_EQ(Front(), "eNewMission_Accept") << way;
        EXPECT_EQ(shown, std::vector<eFTUEOverlays>{eFTUEOverlays::eMissionAccept1}) << way;
    }
    Tap("SelectAccept");
    EXPECT_EQ(Front(), "");
    // The launch itself ends this step of the tutorial; nothing else in the test resets the flag.
    EXPECT_FALSE(Store().ftue_needs_introAndFirstMissionLaunch());
    EXPECT_EQ(mission->missionState(), MissionState::eTravelling);
    FTUEHooks::Uninstall();
}

TEST_F(MissionOffersTest, TheListShowsTheOffersItHasSlotsForAndOpensOnlyThoseStillOnOffer) {
    // Mission one is already on offer in a fresh camp, so these four make five.
    for (const char* key : {"1b", "2", "3", "s1"}) MissionDB::FakeCreateAPossibleOfferedMission(key);
    Push(eModals::eNewMission_Launch);
    auto* list = Body<Modal_NewMission_Launch>(eModals::eNewMission_Launch);
    ASSERT_EQ(list->widgetToMissionMap.size(), size_t(Modal_NewMission_Launch::kSlots)) << "five offers, four slots";
    EXPECT_TRUE(Shows("First Light"));
    EXPECT_FALSE(Shows("Dog Days")) << "the fifth offer has no slot";

    // An offer launched meanwhile opens nothing.
    auto first = list->widgetToMissionMap.at(list->widgetSlot[0].get());
    auto free = CardDB::GetAvailableTroops();
    for (int i = 0; i < 5; ++i) first->AssignTroopToMission(free[size_t(i)]);
    MissionDB::AcceptMission(first);
    list->SelectChooseOne(list->widgetSlot[0].get());
    Advance(0.3);
    EXPECT_EQ(Front(), "eNewMission_Launch");
    // The next slot still opens its briefing, so the refusal above concerned that one mission and
    // not the whole list.
    list->SelectChooseOne(list->widgetSlot[1].get());
    Advance(0.3);
    EXPECT_EQ(Front(), "eNewMission_Details");
}

// The game goes away in the middle of team selection: the mission is still on offer, its team
// was not sent, and the next visit starts a new selection.
TEST_F(MissionOffersTest, AGameKilledOrClosedDuringTeamSelectionFindsTheMissionStillOnOffer) {
    // Both ways of leaving must end alike: killed, with nothing more written, and closed by an
    // ordinary stop.
    for (bool kill : {true, false}) {
        NewGame();
        auto mission = FirstOffer();
        // Copied out because the mission object belongs to the game that is about to go away;
        // afterwards the mission is looked up again by this key.
        const Guid key = mission->key();
        OpenDetails(mission);
        Tap("SelectAccept");
        ASSERT_TRUE(ChooseLeader());
        // The kill comes with three of five chosen. The close comes with a full team, which the
        // mission already holds at that point, and even then its troops must come back free.
        ASSERT_TRUE(ChooseVolunteers(kill ? 2 : 4));
        Advance(1.0); // the save that the push asked for is written
        if (kill) KillGame();
        else StopGame();
        StartGame();
        Advance(1.0);
        auto again = MissionDB::GetInstanceMission(key);
        ASSERT_TRUE(again) << (kill ? "killed" : "closed");
        EXPECT_EQ(again->missionState(), MissionState::eOffered);
        EXPECT_EQ(CardDB::GetAvailableTroops().size(), 8u) << "nobody occupied";
        EXPECT_EQ(Player::Current().supplies(), 10);
        ASSERT_EQ(Front(), "");
        OpenDetails(again);
        Tap("SelectAccept");
        EXPECT_EQ(again->troopsOnMissionCount(), 0) << "a new selection";
        ASSERT_TRUE(ChooseLeader());
        ASSERT_TRUE(ChooseVolunteers(4));
        Advance(0.2);
        // Two buttons share this name: the first tap goes forward from the team selection, the
        // second launches from the screen it opened.
        Tap("SelectAccept");
        Tap("SelectAccept");
        EXPECT_EQ(again->missionState(), MissionState::eTravelling);
        // 10 - 5 = 5: the visit that was cut short has cost nothing.
        EXPECT_EQ(Player::Current().supplies(), 5);
    }
}

} // namespace
