#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/CardEnums.h"
#include "core/EnumNames.h"
#include "core/Guid.h"
#include "rules/InstanceMission.h"

namespace korvane {

enum class eCombatPhases { eIntro = 0, eWaitingForSelections = 1, eDecidingOnCard = 2, eCombat = 3, ePostCombat = 4 };
KORVANE_ENUM_NAMES(eCombatPhases, KORVANE_ENUM_ENTRY(eCombatPhases, eIntro),
                   KORVANE_ENUM_ENTRY(eCombatPhases, eWaitingForSelections),
                   KORVANE_ENUM_ENTRY(eCombatPhases, eDecidingOnCard), KORVANE_ENUM_ENTRY(eCombatPhases, eCombat),
                   KORVANE_ENUM_ENTRY(eCombatPhases, ePostCombat))

enum class TroopSelectionStatus { eUnselected = 0, eCloseup = 1, eAttackOne = 2, eAttackTwo = 3, eDead = 4, eRetreat = 5 };
KORVANE_ENUM_NAMES(TroopSelectionStatus, KORVANE_ENUM_ENTRY(TroopSelectionStatus, eUnselected),
                   KORVANE_ENUM_ENTRY(TroopSelectionStatus, eCloseup),
                   KORVANE_ENUM_ENTRY(TroopSelectionStatus, eAttackOne),
                   KORVANE_ENUM_ENTRY(TroopSelectionStatus, eAttackTwo), KORVANE_ENUM_ENTRY(TroopSelectionStatus, eDead),
                   KORVANE_ENUM_ENTRY(TroopSelectionStatus, eRetreat))

enum class CardDecisionState {
    eBase = 0,
    eAccepting = 1,
    eDecidedAttackOne = 2,
    eDecidedAttackTwo = 3,
    eDecidedReturnToHand = 4
};
KORVANE_ENUM_NAMES(CardDecisionState, KORVANE_ENUM_ENTRY(CardDecisionState, eBase),
                   KORVANE_ENUM_ENTRY(CardDecisionState, eAccepting),
                   KORVANE_ENUM_ENTRY(CardDecisionState, eDecidedAttackOne),
                   KORVANE_ENUM_ENTRY(CardDecisionState, eDecidedAttackTwo),
                   KORVANE_ENUM_ENTRY(CardDecisionState, eDecidedReturnToHand))

// The first combat's tutorial overlays the combat asks for (the tutorial shows them).
enum class CombatTutorialOverlay { eCombat1 = 1, eCombat2, eCombat3, eCombat4, eCombat5, eCombat6 };
KORVANE_ENUM_NAMES(CombatTutorialOverlay, KORVANE_ENUM_ENTRY(CombatTutorialOverlay, eCombat1),
                   KORVANE_ENUM_ENTRY(CombatTutorialOverlay, eCombat2),
                   KORVANE_ENUM_ENTRY(CombatTutorialOverlay, eCombat3),
                   KORVANE_ENUM_ENTRY(CombatTutorialOverlay, eCombat4),
                   KORVANE_ENUM_ENTRY(CombatTutorialOverlay, eCombat5),
                   KORVANE_ENUM_ENTRY(CombatTutorialOverlay, eCombat6))

// One step of the fight, in the order the screen plays them.
struct CombatEvent {
    enum class Kind { eRetreated, eRevealed, eStrike, eDestroyed, eGloat, eKilled, eResult };
    Kind kind = Kind::eResult;
    int phase = 0;         // 1 or 2; 0 for the retreat and the result
    int troopSlot = -1;    // eRetreated, eStrike, eKilled; eGloat: the troop side fired on
    int machineSlot = -1;  // eRevealed, eStrike, eDestroyed, eGloat
    int damage = 0;        // eStrike: the strike's damage (what is beyond 0 hit points is lost)
    int hitPointsAfter = 0;  // eStrike: the machine's hit points after it
    MissionTeamResult result = MissionTeamResult::eUndetermined;  // eResult
};

// A mission's card combat without a screen: the selection state, the tutorial limits and
// the fight. The combat screen forwards taps to it and plays the events back.
class MissionCombat {
public:
    static constexpr int kTroopSlots = 5;
    static constexpr int kMachineSlots = 2;
    static constexpr int kMinimumAttackSlots = 5;

    // A troop or machine given by its numbers (tools, benchmarks, designers' trials).
    struct Troop {
        Guid key;
        Suit suit = Suit::Melee;
        int rank = 0;
        int toolRank = -1;  // -1: no tool
    };
    struct Machine {
        Suit suit = Suit::Melee;
        int rank = 0;
    };

    // The mission's troops, tools and machines; the tutorial limits apply while the store's
    // first-combat flag is set. Fewer than five attack slots per machine are raised to five,
    // since one machine may take all five troops.
    explicit MissionCombat(std::shared_ptr<InstanceMission> mission, int attackSlotsPerMachine = kMinimumAttackSlots);
    MissionCombat(const std::vector<Troop>& troops, const std::vector<Machine>& machines, int hiddenCount,
                  bool tutorial = false, int attackSlotsPerMachine = kMinimumAttackSlots);

    // The screen has dealt the cards.
    void FinishIntro();

    // Taps; each is ignored outside its phases.
    void ChooseCombatant(int slot);
    void ChooseKorvane(int slot);
    void SelectedToolCard();
    void SelectedHand();
    void StartDecision(int slot);
    void DecisionReturnToHand();
    void DecisionAttackKorvane(int slot);

    bool CanAttack(int slot) const;
    int FreeAttackSlot(int slot) const;
    void CountAttackersHelper(int& countactive_AttackOne, int& countactive_AttackTwo, int& attackedCount,
                              int& attackerCount) const;
    int CountTotalAttackers() const;
    // Whether the fight may start now (the screen shows its button exactly then).
    bool CanStartCombat() const;
    // Starts and runs the fight when allowed; false when it was refused.
    bool SelectCombat();
    // The player leaves the finished fight: the first-combat tutorial is over.
    void SelectFinished();

    eCombatPhases combatPhase() const { return _combatPhase; }
    CardDecisionState cardDecisionState() const { return _cardDecisionState; }
    int decidingTroopSlot() const { return _decidingSlot; }
    int korvaneCount() const { return _korvaneCount; }
    const std::array<int, kMachineSlots>& korvaneCardHitPoints() const { return _korvaneCardHitPoints; }
    bool korvaneFaceDown(int slot) const;
    TroopSelectionStatus troopSelectionStatus(int slot) const;
    int troopCount() const { return int(_troops.size()); }
    const std::vector<int>& attackingOneTracker() const { return _trackers[0]; }
    const std::vector<int>& attackingTwoTracker() const { return _trackers[1]; }
    const std::vector<int>& tracker(int machineSlot) const { return _trackers[size_t(machineSlot)]; }
    bool tutorial() const { return _tutorial; }
    // Every overlay asked for so far, in order.
    const std::vector<CombatTutorialOverlay>& tutorialOverlays() const { return _tutorialOverlays; }

    // After the fight.
    const std::vector<CombatEvent>& events() const { return _events; }
    MissionTeamResult result() const { return _result; }
    const std::vector<int>& killedSlots() const { return _killedSlots; }
    const std::vector<int>& retreatedSlots() const { return _retreatedSlots; }
    const std::vector<int>& survivedSlots() const { return _survivedSlots; }
    bool finished() const { return _finished; }

    // The damage the troop in `troopSlot` deals to machine `machineSlot`.
    int StrikeDamage(int troopSlot, int machineSlot) const;

private:
    struct TroopSlot {
        bool present = false;
        Troop troop;
        TroopSelectionStatus status = TroopSelectionStatus::eUnselected;
    };
    struct MachineSlot {
        Machine machine;
        bool faceDown = false;
    };

    void SetUp(int hiddenCount, int attackSlotsPerMachine);
    void CarryOutDecision();
    void RemoveFromTrackers(int troopSlot);
    int AssignedTo(int machineSlot) const;
    bool TutorialSelectionClosed() const { return _tutorial && CountTotalAttackers() > 2; }
    void ShowTutorial(CombatTutorialOverlay overlay);
    void Combat();
    // Strikes of `attackers` (troop slots, in order) on machine `machineSlot` until it falls.
    void Strikes(int phase, const std::vector<int>& attackers, int machineSlot);
    void Gloat(int phase, int machineSlot, int troopSide, TroopSelectionStatus killStatus);

    std::shared_ptr<InstanceMission> _mission;
    std::vector<TroopSlot> _troops;
    std::vector<MachineSlot> _machines;
    int _korvaneCount = 0;
    std::array<int, kMachineSlots> _korvaneCardHitPoints{0, 0};
    std::array<std::vector<int>, kMachineSlots> _trackers;
    eCombatPhases _combatPhase = eCombatPhases::eIntro;
    CardDecisionState _cardDecisionState = CardDecisionState::eBase;
    int _decidingSlot = -1;
    bool _tutorial = false;
    bool _sawWaitingForSelections = false;
    std::vector<CombatTutorialOverlay> _tutorialOverlays;

    std::vector<CombatEvent> _events;
    MissionTeamResult _result = MissionTeamResult::eUndetermined;
    std::vector<int> _killedSlots, _retreatedSlots, _survivedSlots;
    bool _finished = false;
};

KORVANE_ENUM_NAMES(CombatEvent::Kind, KORVANE_ENUM_ENTRY(CombatEvent::Kind, eRetreated),
                   KORVANE_ENUM_ENTRY(CombatEvent::Kind, eRevealed), KORVANE_ENUM_ENTRY(CombatEvent::Kind, eStrike),
                   KORVANE_ENUM_ENTRY(CombatEvent::Kind, eDestroyed), KORVANE_ENUM_ENTRY(CombatEvent::Kind, eGloat),
                   KORVANE_ENUM_ENTRY(CombatEvent::Kind, eKilled), KORVANE_ENUM_ENTRY(CombatEvent::Kind, eResult))

} // namespace korvane
