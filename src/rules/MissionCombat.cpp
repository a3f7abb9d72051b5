/*
 * Plays a mission's card combat as a state machine: the constructors load troops and machines into
 * slots, FinishIntro opens the selection, and each troop picked goes through StartDecision and
 * CarryOutDecision, which puts it on a machine or back in the hand. SelectCombat then resolves the
 * whole fight in one call to Combat, which leaves events and slot lists to read afterwards. An
 * assignment is held twice, as the troop's status and as its slot number in a machine's tracker,
 * and the two must change together: the strike order comes from the trackers, the test for
 * starting from the statuses.
 */
#include "rules/MissionCombat.h"

#include <algorithm>

#include "content/KorvaneDamage.h"
#include "content/TroopDamage.h"
#include "core/Utility.h"
#include "rules/InstanceCard.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

// Keys, suits and ranks are copied here, so later changes to the cards do not reach the fight. A
// null mission gives no troops and no machines, and CanStartCombat then refuses to start.
MissionCombat::MissionCombat(std::shared_ptr<InstanceMission> mission, int attackSlotsPerMachine)
    : _mission(std::move(mission)) {
    if (_mission) {
        for (int s = 0; s < kTroopSlots; ++s) {
            TroopSlot slot;
            if (auto troop = _mission->GetTroopBySlot(s)) {
                slot.present = true;
                slot.troop.key = troop->key();
                slot.troop.suit = troop->suit();
                slot.troop.rank = troop->rank();
                auto tool = _mission->GetToolBySlot(s);
                slot.troop.toolRank = tool ? tool->rank() : -1;
            }
            // An empty slot is pushed too, with present left false, so that an index into _troops
            // stays the mission's slot number.
            _troops.push_back(slot);
        }
        for (int i = 0; i < kMachineSlots; ++i) {
            auto card = _mission->GetAshgridBySlot(i);
            // The first empty slot ends the list, which keeps the machines packed from index 0;
            // _korvaneCount is later taken from the list's size.
            if (!card) break;
            MachineSlot m;
            m.machine.suit = card->suit();
            m.machine.rank = card->rank();
            _machines.push_back(m);
        }
    }
    UserData* store = UserDataManager::UserDataInstance();
    _tutorial = store != nullptr && store->ftue_needs_enterFirstCombat();
    SetUp(_mission ? _mission->combatHiddenCount() : 0, attackSlotsPerMachine);
}

// Every troop given here counts as present; troops beyond five and machines beyond two are left
// out.
MissionCombat::MissionCombat(const std::vector<Troop>& troops, const std::vector<Machine>& machines, int hiddenCount,
                             bool tutorial, int attackSlotsPerMachine) {
    for (size_t s = 0; s < troops.size() && s < size_t(kTroopSlots); ++s) {
        TroopSlot slot;
        slot.present = true;
        slot.troop = troops[s];
        _troops.push_back(slot);
    }
    for (size_t i = 0; i < machines.size() && i < size_t(kMachineSlots); ++i) {
        MachineSlot m;
        m.machine = machines[i];
        _machines.push_back(m);
    }
    _tutorial = tutorial;
    SetUp(hiddenCount, attackSlotsPerMachine);
}

// Must run after _troops and _machines are filled, since the machine count, hit points and hidden
// cards are derived from them. In the trackers -1 means a free attack slot.
void MissionCombat::SetUp(int hiddenCount, int attackSlotsPerMachine) {
    int slots = std::max(kMinimumAttackSlots, attackSlotsPerMachine);
    for (auto& t : _trackers) t.assign(size_t(slots), -1);
    for (auto& t : _troops) t.status = TroopSelectionStatus::eUnselected;
    _korvaneCount = int(_machines.size());
    for (int i = 0; i < _korvaneCount; ++i) {
        _korvaneCardHitPoints[size_t(i)] = KorvaneDamage::KorvaneBaseHitPoints(_machines[size_t(i)].machine.rank);
        // The last machines are the hidden ones: with two machines and a hiddenCount of 1, slot 1
        // passes 1 >= 2 - 1 and lies face down while slot 0 is open. A count above the number of
        // machines hides them all.
        _machines[size_t(i)].faceDown = i >= _korvaneCount - hiddenCount;
    }
    _combatPhase = eCombatPhases::eIntro;
}

// The only way out of eIntro; until it is called, taps and SelectCombat have no effect.
void MissionCombat::FinishIntro() {
    if (_combatPhase != eCombatPhases::eIntro) return;
    _combatPhase = eCombatPhases::eWaitingForSelections;
    if (!_sawWaitingForSelections) {
        _sawWaitingForSelections = true;
        ShowTutorial(CombatTutorialOverlay::eCombat1);
    }
}

bool MissionCombat::korvaneFaceDown(int slot) const {
    return slot >= 0 && slot < _korvaneCount && _machines[size_t(slot)].faceDown;
}

TroopSelectionStatus MissionCombat::troopSelectionStatus(int slot) const {
    if (slot < 0 || slot >= int(_troops.size())) return TroopSelectionStatus::eUnselected;
    return _troops[size_t(slot)].status;
}

// ---- Selection ---------------------------------------------------------------------------

void MissionCombat::ChooseCombatant(int slot) {
    // In the tutorial three assigned attackers close this tap and the one on machines. A picked
    // troop has status eCloseup and is not counted among them.
    if (TutorialSelectionClosed()) return;
    if (_combatPhase == eCombatPhases::eWaitingForSelections) {
        if (slot < 0 || slot >= int(_troops.size()) || !_troops[size_t(slot)].present) return;
        auto st = _troops[size_t(slot)].status;
        if (st == TroopSelectionStatus::eUnselected || st == TroopSelectionStatus::eAttackOne ||
            st == TroopSelectionStatus::eAttackTwo)
            StartDecision(slot);
    } else if (_combatPhase == eCombatPhases::eDecidingOnCard && _cardDecisionState == CardDecisionState::eAccepting) {
        // Tapping any troop puts the picked one back.
        DecisionReturnToHand();
    }
}

// The target is meant for the troop already picked, so a machine tapped with no decision open does
// nothing.
void MissionCombat::ChooseKorvane(int slot) {
    if (TutorialSelectionClosed()) return;
    if (_combatPhase != eCombatPhases::eDecidingOnCard) return;
    if (slot < 0 || slot >= _korvaneCount) return;
    DecisionAttackKorvane(slot);
}

void MissionCombat::SelectedToolCard() { DecisionReturnToHand(); }
void MissionCombat::SelectedHand() { DecisionReturnToHand(); }

void MissionCombat::StartDecision(int slot) {
    // Only a troop in the hand or on a machine, while selections are open: a decision for an
    // empty slot would send a troop that is not there into the fight, and one started after
    // the fight would reopen the selection.
    if (_combatPhase != eCombatPhases::eWaitingForSelections) return;
    if (slot < 0 || slot >= int(_troops.size()) || !_troops[size_t(slot)].present) return;
    auto st = _troops[size_t(slot)].status;
    if (st != TroopSelectionStatus::eUnselected && st != TroopSelectionStatus::eAttackOne &&
        st != TroopSelectionStatus::eAttackTwo)
        return;
    _cardDecisionState = CardDecisionState::eBase;
    _decidingSlot = slot;
    _troops[size_t(slot)].status = TroopSelectionStatus::eCloseup;
    _combatPhase = eCombatPhases::eDecidingOnCard;
    // Taken out first, so the order is judged without this troop and never needs a free
    // slot beyond the one it gave up.
    RemoveFromTrackers(slot);
    if (CountTotalAttackers() == 0) ShowTutorial(CombatTutorialOverlay::eCombat3);
    // Set last, because DecisionReturnToHand and DecisionAttackKorvane act only in eAccepting.
    _cardDecisionState = CardDecisionState::eAccepting;
}

void MissionCombat::DecisionReturnToHand() {
    if (_combatPhase != eCombatPhases::eDecidingOnCard || _cardDecisionState != CardDecisionState::eAccepting) return;
    _cardDecisionState = CardDecisionState::eDecidedReturnToHand;
    CarryOutDecision();
}

void MissionCombat::DecisionAttackKorvane(int slot) {
    if (slot != 0 && slot != 1) return;
    if (_combatPhase != eCombatPhases::eDecidingOnCard || _cardDecisionState != CardDecisionState::eAccepting) return;
    // A refusal leaves phase and decision state as they were, so another machine or the hand can
    // still be chosen.
    if (slot >= _korvaneCount || !CanAttack(slot)) return;  // the troop keeps waiting
    _cardDecisionState = slot == 0 ? CardDecisionState::eDecidedAttackOne : CardDecisionState::eDecidedAttackTwo;
    CarryOutDecision();
}

// Ends every decision, whichever way it went, and needs a valid _decidingSlot. Tracker and status
// are written together here. No free attack slot would send the troop back to the hand, though
// five slots per machine are enough for all five troops.
void MissionCombat::CarryOutDecision() {
    auto& troop = _troops[size_t(_decidingSlot)];
    int m = _cardDecisionState == CardDecisionState::eDecidedAttackOne   ? 0
            : _cardDecisionState == CardDecisionState::eDecidedAttackTwo ? 1
                                                                         : -1;
    int free = m >= 0 ? FreeAttackSlot(m) : -1;
    if (m >= 0 && free >= 0) {
        _trackers[size_t(m)][size_t(free)] = _decidingSlot;
        troop.status = m == 0 ? TroopSelectionStatus::eAttackOne : TroopSelectionStatus::eAttackTwo;
    } else {
        troop.status = TroopSelectionStatus::eUnselected;
    }
    _decidingSlot = -1;
    _combatPhase = eCombatPhases::eWaitingForSelections;
    int attackers = CountTotalAttackers();
    // The overlay follows the number of attackers after the decision; exactly two ask for none.
    if (attackers == 0) ShowTutorial(CombatTutorialOverlay::eCombat2);
    else if (attackers == 1) ShowTutorial(CombatTutorialOverlay::eCombat4);
    else if (attackers >= 3) ShowTutorial(CombatTutorialOverlay::eCombat5);
}

// Taking 4 out of [2, 4, 0, -1, -1] gives [2, 0, -1, -1, -1]. The length stays the same and no gap
// is left, which matters because Strikes and Gloat stop at the first -1.
void MissionCombat::RemoveFromTrackers(int troopSlot) {
    for (auto& t : _trackers) {
        auto it = std::find(t.begin(), t.end(), troopSlot);
        if (it == t.end()) continue;
        // The attackers behind it move up one slot.
        t.erase(it);
        t.push_back(-1);
    }
}

int MissionCombat::AssignedTo(int machineSlot) const {
    const auto& t = _trackers[size_t(machineSlot)];
    return int(std::count_if(t.begin(), t.end(), [](int e) { return e != -1; }));
}

// Keeps the fifth troop from leaving one of two machines unattacked. With four troops on machine 0
// and none on machine 1, a + b is 4: slot 0 is refused and slot 1 allowed because a > 0. With
// three and one, both are allowed. The troop being decided is already out of the trackers, so a +
// b counts only the others.
bool MissionCombat::CanAttack(int slot) const {
    int a = AssignedTo(0);
    int b = AssignedTo(1);
    return _korvaneCount < 2 || a + b < 4 || (a > 0 && b > 0) || (slot == 0 && b > 0) || (slot == 1 && a > 0);
}

// As the trackers have no gaps, the index returned equals the number of troops already assigned:
// [3, 0, -1, -1, -1] gives 2. A full tracker or a slot out of range gives -1.
int MissionCombat::FreeAttackSlot(int slot) const {
    if (slot < 0 || slot >= kMachineSlots) return -1;
    const auto& t = _trackers[size_t(slot)];
    auto it = std::find(t.begin(), t.end(), -1);
    return it == t.end() ? -1 : int(it - t.begin());
}

// Counts by status, not by tracker. Two troops on eAttackOne and one on eAttackTwo give 2 and 1,
// an attackedCount of 2 machines and an attackerCount of 3.
void MissionCombat::CountAttackersHelper(int& countactive_AttackOne, int& countactive_AttackTwo, int& attackedCount,
                                         int& attackerCount) const {
    countactive_AttackOne = 0;
    countactive_AttackTwo = 0;
    for (const auto& t : _troops) {
        if (t.status == TroopSelectionStatus::eAttackOne) ++countactive_AttackOne;
        if (t.status == TroopSelectionStatus::eAttackTwo) ++countactive_AttackTwo;
    }
    attackedCount = (countactive_AttackOne > 0 ? 1 : 0) + (countactive_AttackTwo > 0 ? 1 : 0);
    attackerCount = countactive_AttackOne + countactive_AttackTwo;
}

int MissionCombat::CountTotalAttackers() const {
    int a, b, attacked, attackers;
    CountAttackersHelper(a, b, attacked, attackers);
    return attackers;
}

bool MissionCombat::CanStartCombat() const {
    if (_combatPhase != eCombatPhases::eWaitingForSelections) return false;
    // A fight against nothing would count as won without a blow.
    if (_korvaneCount == 0) return false;
    int a, b, attacked, attackers;
    CountAttackersHelper(a, b, attacked, attackers);
    // Every machine needs at least one attacker; how many troops stay in the hand does not matter.
    return attacked >= _korvaneCount;
}

bool MissionCombat::SelectCombat() {
    if (!CanStartCombat()) return false;
    // One troop on each of two machines passes CanStartCombat, but the tutorial wants a third. The
    // phase stays as it is, so more troops can still be assigned.
    if (_tutorial && CountTotalAttackers() <= 2) {
        ShowTutorial(CombatTutorialOverlay::eCombat6);
        return false;
    }
    // Leaving eWaitingForSelections before the fight closes selection for good and keeps a second
    // call from running Combat again.
    _combatPhase = eCombatPhases::eCombat;
    Combat();
    return true;
}

void MissionCombat::SelectFinished() {
    // The phase remains eCombat after the fight, so _finished is what makes a repeated call do
    // nothing.
    if (_combatPhase != eCombatPhases::eCombat || _finished) return;
    if (UserData* store = UserDataManager::UserDataInstance()) store->setFtue_needs_enterFirstCombat(false);
    _finished = true;
}

void MissionCombat::ShowTutorial(CombatTutorialOverlay overlay) {
    if (_tutorial) _tutorialOverlays.push_back(overlay);
}

// ---- The fight ---------------------------------------------------------------------------

int MissionCombat::StrikeDamage(int troopSlot, int machineSlot) const {
    const Troop& t = _troops[size_t(troopSlot)].troop;
    return TroopDamage::DamageAgainstSuit(t.rank, t.suit, _machines[size_t(machineSlot)].machine.suit, t.toolRank);
}

// Lowers the machine's hit points in place, so phase 2 carries on from what phase 1 left. At 3 hit
// points a strike of 5 leaves 0, while the event still records the full 5.
void MissionCombat::Strikes(int phase, const std::vector<int>& attackers, int machineSlot) {
    int& hp = _korvaneCardHitPoints[size_t(machineSlot)];
    for (int troopSlot : attackers) {
        if (troopSlot < 0) break;
        if (hp < 1) break;  // those still waiting do not strike
        int d = StrikeDamage(troopSlot, machineSlot);
        hp -= std::min(d, hp);  // damage beyond 0 is lost
        CombatEvent e;
        e.kind = CombatEvent::Kind::eStrike;
        e.phase = phase;
        e.troopSlot = troopSlot;
        e.machineSlot = machineSlot;
        e.damage = d;
        e.hitPointsAfter = hp;
        _events.push_back(e);
    }
}

// The surviving machine kills the troops in one tracker. In the eGloat event troopSlot holds that
// tracker's index, 0 or 1, and not a troop's slot; the eKilled events hold real troop slots.
void MissionCombat::Gloat(int phase, int machineSlot, int troopSide, TroopSelectionStatus killStatus) {
    CombatEvent g;
    g.kind = CombatEvent::Kind::eGloat;
    g.phase = phase;
    g.machineSlot = machineSlot;
    g.troopSlot = troopSide;
    _events.push_back(g);
    const auto& attackers = _trackers[size_t(troopSide)];
    for (int troopSlot : attackers) {
        if (troopSlot < 0) break;
        auto& t = _troops[size_t(troopSlot)];
        // A troop already dead is passed over, so it gets no second eKilled event.
        if (t.status != killStatus) continue;
        t.status = TroopSelectionStatus::eDead;
        CombatEvent k;
        k.kind = CombatEvent::Kind::eKilled;
        k.phase = phase;
        k.troopSlot = troopSlot;
        k.machineSlot = machineSlot;
        _events.push_back(k);
    }
}

// Phase 1 pits each machine against its own attackers, phase 2 sends the winners of one machine
// against the other if that still stands, and the outcome is then sorted into lists. Events must
// be pushed in the order they are to be played.
void MissionCombat::Combat() {
    _events.clear();
    for (int s = 0; s < int(_troops.size()); ++s) {
        if (!_troops[size_t(s)].present || _troops[size_t(s)].status != TroopSelectionStatus::eUnselected) continue;
        CombatEvent e;
        e.kind = CombatEvent::Kind::eRetreated;
        e.troopSlot = s;
        _events.push_back(e);
    }

    auto destroyed = [this](int phase, int m) {
        CombatEvent e;
        e.kind = CombatEvent::Kind::eDestroyed;
        e.phase = phase;
        e.machineSlot = m;
        _events.push_back(e);
    };

    // Machines are settled one after the other: revealed if hidden, struck, then either destroyed
    // or left to kill its own attackers.
    for (int m = 0; m < _korvaneCount; ++m) {
        if (_machines[size_t(m)].faceDown) {
            _machines[size_t(m)].faceDown = false;
            CombatEvent e;
            e.kind = CombatEvent::Kind::eRevealed;
            e.phase = 1;
            e.machineSlot = m;
            _events.push_back(e);
        }
        Strikes(1, _trackers[size_t(m)], m);
        if (_korvaneCardHitPoints[size_t(m)] < 1) {
            destroyed(1, m);
        } else {
            Gloat(1, m, m, m == 0 ? TroopSelectionStatus::eAttackOne : TroopSelectionStatus::eAttackTwo);
        }
    }

    int surviving = 0;
    for (int m = 0; m < _korvaneCount; ++m)
        if (_korvaneCardHitPoints[size_t(m)] > 0) ++surviving;
    // Phase 2 needs exactly one machine left of two. If machine 0 has fallen and machine 1 has 4
    // hit points, r is 1 and k is 0: all of machine 0's attackers strike machine 1, including
    // those who struck before. Machine 1's own attackers died in phase 1.
    if (surviving > 0 && surviving < _korvaneCount) {
        int r = _korvaneCardHitPoints[0] > 0 ? 0 : 1;
        int k = 1 - r;
        Strikes(2, _trackers[size_t(k)], r);
        if (_korvaneCardHitPoints[size_t(r)] < 1) {
            destroyed(2, r);
        } else {
            Gloat(2, r, k, k == 0 ? TroopSelectionStatus::eAttackOne : TroopSelectionStatus::eAttackTwo);
        }
    }

    // With a single machine the second entry has stayed 0 since construction, so it counts as
    // beaten.
    _result = (_korvaneCardHitPoints[0] < 1 && _korvaneCardHitPoints[1] < 1) ? MissionTeamResult::eWon
                                                                              : MissionTeamResult::eLost;
    std::vector<Guid> killed, retreated;
    _killedSlots.clear();
    _retreatedSlots.clear();
    _survivedSlots.clear();
    for (int s = 0; s < int(_troops.size()); ++s) {
        const auto& t = _troops[size_t(s)];
        if (!t.present) continue;
        if (t.status == TroopSelectionStatus::eDead) {
            _killedSlots.push_back(s);
            killed.push_back(t.troop.key);
        } else if (t.status == TroopSelectionStatus::eUnselected || t.status == TroopSelectionStatus::eRetreat) {
            _retreatedSlots.push_back(s);
            retreated.push_back(t.troop.key);
        } else {
            // What remains are attackers still marked eAttackOne or eAttackTwo. A lost fight
            // leaves none, since each machine still standing has killed its own attackers and,
            // after phase 2, the other side's too.
            _survivedSlots.push_back(s);
        }
    }
    CombatEvent e;
    e.kind = CombatEvent::Kind::eResult;
    e.result = _result;
    _events.push_back(e);

    if (_mission) {
        // Two entries are handed over even when the mission has one machine.
        std::vector<int> hp(_korvaneCardHitPoints.begin(), _korvaneCardHitPoints.end());
        _mission->UpdateForCompletedCombat(killed, retreated, hp, _result);
    }
}

} // namespace korvane
