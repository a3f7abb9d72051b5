/*
 * Checks MissionCombat, which lets a player send troops against up to two machines and then works
 * out the whole fight at once. FinishIntro opens the selection, ChooseCombatant picks a troop up,
 * ChooseKorvane sends it to a machine, and SelectCombat runs the fight and leaves a list of events
 * with the result. The calls must come in that order, since a tap in the wrong phase is ignored.
 * Most tests build the combat from bare troops and machines; the last group starts from a stored
 * mission and also checks what the fight writes to the mission, the player and the cards.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "MissionTestSupport.h"
#include "core/Utility_JSON.h"
#include "rules/InstanceCard.h"
#include "rules/MissionCombat.h"

using namespace korvane;
using namespace korvane::test;

namespace {

using Kind = CombatEvent::Kind;
using T = MissionCombat::Troop;
using M = MissionCombat::Machine;
// kind, phase, troop slot, machine slot, damage, hit points after
using Step = std::tuple<Kind, int, int, int, int, int>;

// Turns the events into tuples that can be compared as one list. Damage and hit points count for
// strikes only; the other kinds get 0 so that whatever they carry there cannot affect a
// comparison.
std::vector<Step> Steps(const MissionCombat& c) {
    std::vector<Step> out;
    for (const auto& e : c.events()) {
        bool strike = e.kind == Kind::eStrike;
        out.emplace_back(e.kind, e.phase, e.troopSlot, e.machineSlot, strike ? e.damage : 0,
                         strike ? e.hitPointsAfter : 0);
    }
    return out;
}

// Needs no other troop to be picked up at the time, because a tap during a decision puts that
// troop back instead of picking this one. If the machine refuses, the troop stays picked up, and
// some tests go on from there.
void Assign(MissionCombat& c, int troop, int machine) {
    c.ChooseCombatant(troop);
    c.ChooseKorvane(machine);
}

// The third value is the rank, the face less two, so these are four 7s and an 8. The last value is
// the rank of a tool, with -1 for none. Tests refer to the troops by their position, 0 to 4.
std::vector<T> FiveTroops() {
    return {T{Utility::GetNewUID(), Suit::Melee, 5, -1}, T{Utility::GetNewUID(), Suit::Tank, 5, -1},
            T{Utility::GetNewUID(), Suit::Support, 5, -1}, T{Utility::GetNewUID(), Suit::Ranged, 5, -1},
            T{Utility::GetNewUID(), Suit::Melee, 6, -1}};
}

// ---- The fight ---------------------------------------------------------------------------

TEST(CombatFight, OneMachineSurvivesThreeAttackersAndKillsThem) {
    // A Tank rank 3 (40 hit points) against a Melee 10, a Ranged ace with a 6 tool and a
    // Support K: 5 + 13 + 20 = 38, it keeps 2.
    std::vector<T> troops = {T{Utility::GetNewUID(), Suit::Melee, 8, -1}, T{Utility::GetNewUID(), Suit::Ranged, 12, 4},
                             T{Utility::GetNewUID(), Suit::Support, 11, -1}, T{Utility::GetNewUID(), Suit::Tank, 0, -1},
                             T{Utility::GetNewUID(), Suit::Melee, 0, -1}};
    // By face value, the 10 does half, 5; the ace does half, 7, plus the 6 of its tool, 13. The
    // last argument is the number of machines that start face down.
    MissionCombat c(troops, {M{Suit::Tank, 3}}, 0);
    // Rank 3 is a 5, and hit points are eight times the face value: 5 × 8 = 40.
    EXPECT_EQ(c.korvaneCardHitPoints()[0], 40);
    c.FinishIntro();
    // Troops 3 and 4 are left in the hand on purpose; they must come out as retreated, not as
    // survivors.
    for (int t = 0; t < 3; ++t) Assign(c, t, 0);
    ASSERT_TRUE(c.SelectCombat());

    const std::vector<Step> expected = {
        {Kind::eRetreated, 0, 3, -1, 0, 0}, {Kind::eRetreated, 0, 4, -1, 0, 0}, {Kind::eStrike, 1, 0, 0, 5, 35},
        {Kind::eStrike, 1, 1, 0, 13, 22},   {Kind::eStrike, 1, 2, 0, 20, 2},    {Kind::eGloat, 1, 0, 0, 0, 0},
        {Kind::eKilled, 1, 0, 0, 0, 0},     {Kind::eKilled, 1, 1, 0, 0, 0},     {Kind::eKilled, 1, 2, 0, 0, 0},
        {Kind::eResult, 0, -1, -1, 0, 0}};
    // Compares the full order: retreats come first, then the strikes in the order the troops were
    // sent (40, 35, 22, 2), and the deaths only after the last strike. All attackers get to strike
    // before the surviving machine kills them.
    EXPECT_EQ(Steps(c), expected);
    EXPECT_EQ(c.result(), MissionTeamResult::eLost);
    EXPECT_EQ(c.korvaneCardHitPoints()[0], 2);
    EXPECT_EQ(c.killedSlots(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(c.retreatedSlots(), std::vector<int>({3, 4}));
    EXPECT_TRUE(c.survivedSlots().empty());
    for (int t = 0; t < 3; ++t) EXPECT_EQ(c.troopSelectionStatus(t), TroopSelectionStatus::eDead);
}

// One fight as a row of data. Orders are pairs of troop and machine, carried out in sequence. Hit
// points always have two entries, with 0 for a machine that is not there. A troop without an order
// belongs to neither of the two lists at the end.
struct FightCase {
    const char* name;
    std::vector<M> machines;
    std::vector<T> troops;
    std::vector<std::pair<int, int>> orders;
    std::vector<int> hitPoints;
    MissionTeamResult result;
    std::vector<int> killed, survived;
};

// In the last case, machine 0 is an ace with 14 × 8 = 112 hit points. The first attacker takes 1
// and dies. The other one destroys machine 1, moves on in phase 2, and takes 7 for itself and 14
// for its tool, 21 in all, which leaves 90.
TEST(CombatFight, StrikesStopAtZeroAndExcessDamageIsLost) {
    const std::vector<FightCase> cases = {
        // A 20-damage strike on 3 hit points leaves 0; the third attacker never fires and lives.
        {"excess lost",
         {M{Suit::Melee, 0}},
         {T{{}, Suit::Melee, 8, -1}, T{{}, Suit::Support, 11, -1}, T{{}, Suit::Melee, 0, -1}, T{{}, Suit::Tank, 0, -1},
          T{{}, Suit::Tank, 0, -1}},
         {{0, 0}, {1, 0}, {2, 0}},
         {0, 0},
         MissionTeamResult::eWon,
         {},
         {0, 1, 2}},
        // Both machines survive phase 1: lost at once, no phase 2.
        {"both survive",
         {M{Suit::Tank, 12}, M{Suit::Tank, 12}},
         {T{{}, Suit::Melee, 0, -1}, T{{}, Suit::Melee, 0, -1}, T{{}, Suit::Melee, 0, -1}, T{{}, Suit::Tank, 0, -1},
          T{{}, Suit::Tank, 0, -1}},
         {{0, 0}, {1, 1}},
         {111, 111},
         MissionTeamResult::eLost,
         {0, 1},
         {}},
        // Machine 1 falls in phase 1; machine 0's survivors are dead, machine 1's attacker
        // then fails on machine 0 and dies too.
        {"phase two fails",
         {M{Suit::Tank, 12}, M{Suit::Melee, 0}},
         {T{{}, Suit::Melee, 0, -1}, T{{}, Suit::Ranged, 12, 12}, T{{}, Suit::Melee, 0, -1}, T{{}, Suit::Tank, 0, -1},
          T{{}, Suit::Tank, 0, -1}},
         {{0, 0}, {1, 1}},
         {112 - 1 - 21, 0},
         MissionTeamResult::eLost,
         {0, 1},
         {}},
    };
    for (const auto& fc : cases) {
        // The rows leave the troop ids at their default, so all troops of a fight share one. The
        // results are read by slot and do not depend on the ids.
        MissionCombat c(fc.troops, fc.machines, 0);
        c.FinishIntro();
        for (auto [t, m] : fc.orders) Assign(c, t, m);
        ASSERT_TRUE(c.SelectCombat()) << fc.name;
        EXPECT_EQ(c.korvaneCardHitPoints()[0], fc.hitPoints[0]) << fc.name;
        EXPECT_EQ(c.korvaneCardHitPoints()[1], fc.hitPoints[1]) << fc.name;
        EXPECT_EQ(c.result(), fc.result) << fc.name;
        EXPECT_EQ(c.killedSlots(), fc.killed) << fc.name;
        EXPECT_EQ(c.survivedSlots(), fc.survived) << fc.name;
        // The final totals would not show a dip below zero in the middle of a fight, so each
        // recorded strike is checked as well.
        for (const auto& e : c.events()) {
            if (e.kind == Kind::eStrike) {
                EXPECT_GE(e.hitPointsAfter, 0) << fc.name;
            }
        }
    }
}

TEST(CombatFight, AFaceDownMachineIsRevealedWhenFirstFought) {
    auto troops = FiveTroops();
    // One of two machines starts face down, and it is the last: slot 1 is hidden while slot 0 is
    // open.
    MissionCombat c(troops, {M{Suit::Melee, 0}, M{Suit::Melee, 0}}, 1);
    EXPECT_FALSE(c.korvaneFaceDown(0));
    EXPECT_TRUE(c.korvaneFaceDown(1)) << "the last machines start face down";
    c.FinishIntro();
    Assign(c, 0, 0);
    Assign(c, 1, 1);
    EXPECT_TRUE(c.korvaneFaceDown(1)) << "still face down through the selection";
    ASSERT_TRUE(c.SelectCombat());
    EXPECT_FALSE(c.korvaneFaceDown(1));
    const auto& ev = c.events();
    auto reveal = std::find_if(ev.begin(), ev.end(), [](const CombatEvent& e) { return e.kind == Kind::eRevealed; });
    auto firstStrikeOn1 = std::find_if(ev.begin(), ev.end(), [](const CombatEvent& e) {
        return e.kind == Kind::eStrike && e.machineSlot == 1;
    });
    // Stops here if there is no such event, because the next line reads through the iterator.
    ASSERT_NE(reveal, ev.end());
    EXPECT_EQ(reveal->machineSlot, 1);
    // Iterator differences are positions in the event list, so this requires the reveal to come
    // before the first strike on that machine.
    EXPECT_LT(reveal - ev.begin(), firstStrikeOn1 - ev.begin());
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const CombatEvent& e) { return e.kind == Kind::eRevealed; }), 1);
}

// ---- Selection ---------------------------------------------------------------------------

TEST(CombatSelection, WithTwoMachinesFiveTroopsNeverGoToOne) {
    // Every machine needs an attacker before the fight can start. If all five troops went to
    // machine 0, none would be left for machine 1, so the last free troop is kept for it.
    auto troops = FiveTroops();
    MissionCombat two(troops, {M{Suit::Melee, 0}, M{Suit::Tank, 0}}, 0);
    two.FinishIntro();
    for (int t = 0; t < 4; ++t) Assign(two, t, 0);
    EXPECT_FALSE(two.CanAttack(0));
    EXPECT_TRUE(two.CanAttack(1));
    // Troop 4 is picked up, but the order to attack machine 0 is turned down. It is not sent back
    // to the hand, so the call for machine 1 below works without picking it again.
    Assign(two, 4, 0);
    EXPECT_EQ(two.troopSelectionStatus(4), TroopSelectionStatus::eCloseup) << "refused: it keeps waiting";
    EXPECT_EQ(two.cardDecisionState(), CardDecisionState::eAccepting);
    two.ChooseKorvane(1);
    EXPECT_EQ(two.troopSelectionStatus(4), TroopSelectionStatus::eAttackTwo);
    EXPECT_TRUE(two.CanAttack(0)) << "now both machines have an attacker";
    int a, b, attacked, attackers;
    two.CountAttackersHelper(a, b, attacked, attackers);
    // Four on machine 0, one on machine 1, two machines attacked and five attackers in total.
    EXPECT_EQ(std::make_tuple(a, b, attacked, attackers), std::make_tuple(4, 1, 2, 5));

    // With a single machine there is nothing to keep a troop for, so all five may attack it.
    MissionCombat one(troops, {M{Suit::Melee, 0}}, 0);
    one.FinishIntro();
    for (int t = 0; t < 5; ++t) Assign(one, t, 0);
    EXPECT_EQ(one.CountTotalAttackers(), 5);
    EXPECT_EQ(one.attackingOneTracker(), std::vector<int>({0, 1, 2, 3, 4}));
    // All five places are taken, and -1 says that none is free.
    EXPECT_EQ(one.FreeAttackSlot(0), -1);
}

TEST(CombatSelection, RedecidingFreesTheSlotAndTheLaterAttackersMoveUp) {
    auto troops = FiveTroops();
    // The last argument gives each machine six places, more than there are troops, so the unused
    // ones show up as -1 at the end of the list.
    MissionCombat c(troops, {M{Suit::Melee, 0}, M{Suit::Tank, 0}}, 0, false, 6);
    c.FinishIntro();
    for (int t = 0; t < 3; ++t) Assign(c, t, 0);
    EXPECT_EQ(c.attackingOneTracker(), std::vector<int>({0, 1, 2, -1, -1, -1}));

    // Picking up a troop that already has an order removes it at once: {0, 1, 2} becomes {1, 2}
    // before any new decision is made. Strikes follow this list, so closing the gap keeps the
    // order of the others.
    c.ChooseCombatant(0);
    EXPECT_EQ(c.combatPhase(), eCombatPhases::eDecidingOnCard);
    EXPECT_EQ(c.attackingOneTracker(), std::vector<int>({1, 2, -1, -1, -1, -1})) << "taken out before the order";
    // Puts the picked troop back in the hand, which also ends the decision and opens the selection
    // again.
    c.SelectedHand();
    EXPECT_EQ(c.troopSelectionStatus(0), TroopSelectionStatus::eUnselected);
    EXPECT_EQ(c.combatPhase(), eCombatPhases::eWaitingForSelections);

    // An assigned troop sent to the other machine.
    Assign(c, 1, 1);
    // Sending troop 1 to the other machine takes it out of the first list, so it never stands in
    // both.
    EXPECT_EQ(c.attackingOneTracker(), std::vector<int>({2, -1, -1, -1, -1, -1}));
    EXPECT_EQ(c.attackingTwoTracker(), std::vector<int>({1, -1, -1, -1, -1, -1}));
    // Tapping any troop, or the tool, while deciding returns the picked one.
    c.ChooseCombatant(2);
    // This tap does two things less than it might seem: troop 2 goes back to the hand, and troop 4
    // is not picked up in its place.
    c.ChooseCombatant(4);
    EXPECT_EQ(c.troopSelectionStatus(2), TroopSelectionStatus::eUnselected);
    EXPECT_EQ(c.troopSelectionStatus(4), TroopSelectionStatus::eUnselected);
    c.ChooseCombatant(3);
    c.SelectedToolCard();
    EXPECT_EQ(c.troopSelectionStatus(3), TroopSelectionStatus::eUnselected);
    // Troops 0, 1 and 2 have all left machine 0 by now, so its first place is free again.
    EXPECT_EQ(c.FreeAttackSlot(0), 0);
}

// Ignored taps must leave both the phase and the troop as they were, so each group of them is
// followed by a check of one or the other.
TEST(CombatSelection, TapsOutsideTheirPhaseOrOnEmptySlotsAreIgnored) {
    auto troops = FiveTroops();
    MissionCombat c(troops, {M{Suit::Melee, 0}}, 0);
    c.ChooseCombatant(0);  // still dealing
    EXPECT_EQ(c.troopSelectionStatus(0), TroopSelectionStatus::eUnselected);
    c.FinishIntro();
    c.ChooseKorvane(0);  // no troop picked
    c.ChooseCombatant(7);
    EXPECT_EQ(c.combatPhase(), eCombatPhases::eWaitingForSelections);
    c.ChooseCombatant(0);
    c.ChooseKorvane(1);  // no machine there
    c.DecisionAttackKorvane(5);
    // Neither a missing machine nor an impossible slot cancels the decision; the troop is still
    // waiting for a target.
    EXPECT_EQ(c.troopSelectionStatus(0), TroopSelectionStatus::eCloseup);
    c.ChooseKorvane(0);
    EXPECT_EQ(c.troopSelectionStatus(0), TroopSelectionStatus::eAttackOne);

    // The decision step itself is refused for an empty slot and once the fight has run.
    MissionCombat three({troops[0], troops[1], troops[2]}, {M{Suit::Melee, 12}}, 0);
    // This team has three troops, so slots 3 and 4 are empty. StartDecision is called directly,
    // because it has to refuse by itself and not rely on ChooseCombatant to do it.
    three.FinishIntro();
    three.StartDecision(4);
    EXPECT_EQ(three.combatPhase(), eCombatPhases::eWaitingForSelections) << "no troop in slot 4";
    Assign(three, 0, 0);
    ASSERT_TRUE(three.SelectCombat());
    three.StartDecision(1);
    EXPECT_EQ(three.combatPhase(), eCombatPhases::eCombat);
    EXPECT_EQ(three.troopSelectionStatus(1), TroopSelectionStatus::eUnselected);
}

// A refused start must have no effect: the phase stays at the selection and no events are written,
// so the player can go on giving orders. Having two attackers is not enough while both are on
// machine 0.
TEST(CombatSelection, TheFightWaitsUntilEveryMachineHasAnAttacker) {
    auto troops = FiveTroops();
    MissionCombat c(troops, {M{Suit::Melee, 0}, M{Suit::Tank, 0}}, 0);
    c.FinishIntro();
    EXPECT_FALSE(c.SelectCombat()) << "all troops in the hand";
    Assign(c, 0, 0);
    Assign(c, 1, 0);
    EXPECT_FALSE(c.CanStartCombat());
    EXPECT_FALSE(c.SelectCombat());
    EXPECT_EQ(c.combatPhase(), eCombatPhases::eWaitingForSelections);
    EXPECT_TRUE(c.events().empty());
    c.ChooseCombatant(2);
    EXPECT_FALSE(c.SelectCombat()) << "not while a troop is picked up";
    // This completes the decision and gives machine 1 its first attacker, which removes both
    // reasons for a refusal.
    c.ChooseKorvane(1);
    EXPECT_TRUE(c.SelectCombat());
    EXPECT_EQ(c.combatPhase(), eCombatPhases::eCombat);
    c.ChooseCombatant(3);
    EXPECT_EQ(c.troopSelectionStatus(3), TroopSelectionStatus::eUnselected) << "picks are off after the start";

    // Without machines, "every machine has an attacker" would hold trivially, so the empty case
    // has to be refused separately.
    MissionCombat none(troops, {}, 0);
    none.FinishIntro();
    EXPECT_FALSE(none.SelectCombat()) << "nothing to fight";
}

TEST(CombatSelection, TheTutorialCombatIsFoughtWithExactlyThree) {
    auto troops = FiveTroops();
    // The fourth argument turns the tutorial on. Both machines have an attacker after two orders,
    // so the refusal below comes from the number of troops and not from an uncovered machine.
    MissionCombat c(troops, {M{Suit::Melee, 0}, M{Suit::Melee, 0}}, 0, true);
    using O = CombatTutorialOverlay;
    c.FinishIntro();
    c.ChooseCombatant(0);
    c.SelectedHand();
    Assign(c, 0, 0);
    Assign(c, 1, 1);
    EXPECT_FALSE(c.SelectCombat()) << "two attackers are refused";
    EXPECT_EQ(c.combatPhase(), eCombatPhases::eWaitingForSelections);
    // Troop 2 brings the count to three. From here on, picking a new troop and picking up an
    // assigned one are both ignored, so the count can neither rise nor fall.
    Assign(c, 2, 0);
    // The third assignment is final: no new pick, no re-decision.
    c.ChooseCombatant(3);
    c.ChooseCombatant(2);
    c.ChooseKorvane(1);
    EXPECT_EQ(c.troopSelectionStatus(3), TroopSelectionStatus::eUnselected);
    EXPECT_EQ(c.troopSelectionStatus(2), TroopSelectionStatus::eAttackOne);
    EXPECT_EQ(c.CountTotalAttackers(), 3);
    // Lists the overlays in the order they were shown up to this point. eCombat3 appears twice, so
    // repeats are kept and not filtered out.
    EXPECT_EQ(c.tutorialOverlays(),
              std::vector<O>({O::eCombat1, O::eCombat3, O::eCombat2, O::eCombat3, O::eCombat4, O::eCombat6, O::eCombat5}));
    EXPECT_TRUE(c.SelectCombat());

    MissionCombat plain(troops, {M{Suit::Melee, 0}}, 0, false);
    plain.FinishIntro();
    for (int t = 0; t < 4; ++t) Assign(plain, t, 0);
    EXPECT_EQ(plain.CountTotalAttackers(), 4) << "outside the tutorial a fourth is fine";
    EXPECT_TRUE(plain.tutorialOverlays().empty());
}

// ---- With a mission ------------------------------------------------------------------------

class CombatMissionTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        LoadMissionCatalogue({MissionLine("calm", 30, "none")});
    }

    // A ready mission of `troops` meeting the given machines.
    std::shared_ptr<InstanceMission> ReadyMission(const std::vector<std::pair<std::string, int>>& troops,
                                                  const std::vector<std::pair<std::string, int>>& machines,
                                                  std::vector<std::shared_ptr<InstanceCard>>& team) {
        // The mission is created, staffed and accepted in the usual way, and only then given its
        // machines by editing its stored text. The object returned is the one read back from that
        // text, not this one.
        auto m = MissionDB::FakeCreateAPossibleOfferedMission("calm");
        team = Staff(*m, troops);
        MissionDB::AcceptMission(m);
        std::string ids, zeros;
        for (const auto& [base, rank] : machines) {
            auto card = CardDB::GetBaseCard(base)->CreateInstanceCard(rank);
            // The mission stores only the keys of its machines, so the cards themselves have to be
            // in the ashgrid collection to be found.
            CardDB::AddToAshgridCards(card);
            ids += (ids.empty() ? "\"" : ",\"") + card->key().ToString() + "\"";
            // Both lists need one entry for each machine: two machines give two quoted keys and
            // "0,0".
            zeros += zeros.empty() ? "0" : ",0";
        }
        std::string text = m->ToJSON();
        // The text searched for must be present. If it were not, find would return npos and
        // replace would throw, so the offered mission has to start with both lists empty, as
        // "calm" does.
        auto put = [&text](const std::string& from, const std::string& to) {
            text.replace(text.find(from), from.size(), to);
        };
        put("\"ashgridToEncounter\":[]", "\"ashgridToEncounter\":[" + ids + "]");
        put("\"missionAshgridResults\":[]", "\"missionAshgridResults\":[" + zeros + "]");
        auto withMachines = InstanceMission::FromJSON(text);
        // Replaces the stored mission before Arrive, so that the rest of the game sees the one
        // with machines.
        MissionDB::UpdateMission(withMachines);
        Arrive(*withMachines);
        EXPECT_EQ(withMachines->missionState(), MissionState::eReadyForAction);
        return withMachines;
    }
};

// Phase 1 takes the first machine from 16 to 6 to 0, while the second drops from 32 to 14 and
// kills its only attacker. In phase 2 the two winners move on to it and take it from 14 to 12 to
// 0, so the fight is won with one loss.
TEST_F(CombatMissionTest, TwoMachinesWonInPhaseTwoAreRecordedOnTheMission) {
    std::vector<std::shared_ptr<InstanceCard>> team;
    // Melee 2 (16) and Support 4 (32) against a Tank 5, a Ranged 4 and a Melee 9.
    auto m = ReadyMission({{"bruiser", 3}, {"rifleman", 2}, {"brawler", 7}, {"medic", 0}, {"medic", 1}},
                          {{"stalker", 0}, {"hive", 2}}, team);
    // The counters are read beforehand and compared by difference, so the test does not depend on
    // where they start.
    int64_t killsBefore = Player::Current().korvanesKilled();
    int64_t completedBefore = Player::Current().missionsCompleted();

    MissionCombat c(m);
    EXPECT_EQ(c.korvaneCount(), 2);
    EXPECT_EQ(c.korvaneCardHitPoints()[0], 16);
    EXPECT_EQ(c.korvaneCardHitPoints()[1], 32);
    c.FinishIntro();
    Assign(c, 0, 0);
    Assign(c, 1, 0);
    Assign(c, 2, 1);
    ASSERT_TRUE(c.SelectCombat());

    const std::vector<Step> expected = {
        {Kind::eRetreated, 0, 3, -1, 0, 0}, {Kind::eRetreated, 0, 4, -1, 0, 0}, {Kind::eStrike, 1, 0, 0, 10, 6},
        {Kind::eStrike, 1, 1, 0, 8, 0},     {Kind::eDestroyed, 1, -1, 0, 0, 0}, {Kind::eStrike, 1, 2, 1, 18, 14},
        {Kind::eGloat, 1, 1, 1, 0, 0},      {Kind::eKilled, 1, 2, 1, 0, 0},     {Kind::eStrike, 2, 0, 1, 2, 12},
        {Kind::eStrike, 2, 1, 1, 12, 0},    {Kind::eDestroyed, 2, -1, 1, 0, 0}, {Kind::eResult, 0, -1, -1, 0, 0}};
    EXPECT_EQ(Steps(c), expected);
    EXPECT_EQ(c.result(), MissionTeamResult::eWon);
    EXPECT_EQ(c.killedSlots(), std::vector<int>({2}));
    EXPECT_EQ(c.retreatedSlots(), std::vector<int>({3, 4}));
    EXPECT_EQ(c.survivedSlots(), std::vector<int>({0, 1}));

    EXPECT_EQ(Player::Current().korvanesKilled(), killsBefore + 2);
    EXPECT_EQ(Player::Current().missionsCompleted(), completedBefore + 1);
    // All of this is checked before SelectFinished is called: the records are written when the
    // fight is run, not when the player leaves the screen.
    EXPECT_EQ(m->storedMissionState(), MissionState::eReadyForDebrief);
    EXPECT_EQ(m->missionTeamResult(), MissionTeamResult::eWon);
    EXPECT_EQ(m->missionAshgridResults(), std::vector<int32_t>({0, 0}));
    EXPECT_EQ(m->missionIndividualResults(),
              std::vector<MissionIndividualResult>({MissionIndividualResult::eSurvived,
                                                    MissionIndividualResult::eSurvived,
                                                    MissionIndividualResult::eKilled,
                                                    MissionIndividualResult::eRetreated,
                                                    MissionIndividualResult::eRetreated}));
    EXPECT_TRUE(team[2]->demolished());
    // Every card of the team is released, the killed and the retreated ones included. A card that
    // stayed occupied would be missing from the available troops afterwards.
    for (const auto& card : team) EXPECT_FALSE(card->occupied());

    // Leaving ends the first-combat tutorial.
    store().setFtue_needs_enterFirstCombat(true);
    // The flag was raised after the combat had been built, and leaving clears it all the same.
    c.SelectFinished();
    EXPECT_TRUE(c.finished());
    EXPECT_FALSE(store().ftue_needs_enterFirstCombat());
}

// Neither combat is fought, so the mission stays ready and can be used to build both. The flag is
// set before each of them is constructed.
TEST_F(CombatMissionTest, TheStoreFlagTurnsTheTutorialLimitsOn) {
    std::vector<std::shared_ptr<InstanceCard>> team;
    auto m = ReadyMission({{"bruiser", 3}, {"rifleman", 2}, {"brawler", 7}, {"medic", 0}, {"medic", 1}},
                          {{"stalker", 0}}, team);
    store().setFtue_needs_enterFirstCombat(true);
    MissionCombat tutorial(m);
    EXPECT_TRUE(tutorial.tutorial());
    store().setFtue_needs_enterFirstCombat(false);
    MissionCombat normal(m);
    EXPECT_FALSE(normal.tutorial());
    EXPECT_EQ(normal.korvaneCount(), 1);
    EXPECT_EQ(normal.korvaneCardHitPoints()[1], 0) << "a slot without a machine stays 0";
}

} // namespace
