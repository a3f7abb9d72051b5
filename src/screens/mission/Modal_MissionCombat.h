#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "rules/MissionCombat.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class CanvasGroup;
class CombatCardController;
class GunfireWidget;
class InstanceMission;
class Label;
class LocationTarget;
class LocationTargetMover;
class Modal;
class Node;

// The combat screen: deals the mission's machines and troops, takes the player's orders and
// plays back the fight that the combat rules decided, with gunfire, count-downs, deaths and
// the machines' gloats, then the outcome. The rules (MissionCombat) hold the selection and
// resolve the fight; this screen forwards the taps and shows what they did.
class Modal_MissionCombat : public ModalBody {
public:
    // The pacing of every step: T, and the count-down of hit points.
    static constexpr float kInternalBaseTransitionTime = 0.05f;
    static constexpr float kScoreBaseRate = 0.2f;
    static constexpr float kScoreRampFactorRate = 0.8f;
    static constexpr float kScoreRampFloor = 0.2f;
    static constexpr float kHandFadedAlpha = 0.4f;
    static constexpr float kGloatMoveSeconds = 0.5f;
    static constexpr int kTroopViews = 5;
    static constexpr int kMachineViews = 2;

    // The waits of a count-down of `points` hit points, one per point, in the fight's phase
    // 1 or 2: T x rate x r with the ramp r from 1 down by 0.8 a point to its floor of 0.2
    // (phase 2 counts at T x r).
    static std::vector<double> CountDownWaits(int points, int phase);

    // Layout (the builder sets them).
    Ref<Node> table;  // everything of the fight; its group takes the taps away
    Ref<Node> korvaneParentObject, troopParentObject, toolParentObject;
    std::vector<Ref<CombatCardController>> toolCards;
    std::vector<Ref<LocationTargetMover>> toolMovers;
    std::vector<Ref<LocationTarget>> initialToolPositions, decisionToolPositions;
    std::vector<Ref<Node>> korvaneGunfireZones, troopGunfireZones;
    Ref<GunfireWidget> gunfireWidget;  // the burst the others are made like, kept inactive
    std::vector<Ref<LocationTarget>> initialKorvanePositions;
    Ref<LocationTarget> korvaneGloatPosition;
    std::vector<Ref<LocationTarget>> initialOffscreenTroopPositions, initialOnscreenTroopPositions;
    Ref<LocationTarget> decisionTroopPosition;
    std::vector<Ref<LocationTarget>> attackOneTroopStagingPositions, attackTwoTroopStagingPositions;
    std::vector<Ref<LocationTarget>> attackOneTroopCombatPositions, attackTwoTroopCombatPositions;
    Ref<Button> combatButton;
    Ref<Label> descriptionText, retreatText;
    Ref<Node> troopSelector;
    Ref<Label> troopSelectorText;
    Ref<Node> highlightLeftKorvane, highlightRightKorvane;
    Ref<Label> leftKorvaneText, rightKorvaneText;
    Ref<Label> modalTitleText;
    std::vector<Ref<Label>> korvaneCardScoreText, troopCardScoreText;
    Ref<Node> summaryRoot;
    Ref<Label> summaryResultText, summaryScoreText;

    // Raised when the fight starts (the tutorial listens).
    Event<> onStartCombatSelected;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override;
    void ActuallyDeactivate() override;

    // Taps.
    void SelectedCombatantCard(CombatCardController* view);
    void SelectedKorvaneCard(CombatCardController* view);
    void SelectedToolCard();
    void SelectedHand();
    void SelectCombat();
    void SelectFinished();

    // The presentation steps.
    Sequence CombatSequenceIntro();
    void BeginWaitingForSelections();
    void UpdateCombatButton();
    void FadeHand(float target, float dt);
    void FadeDownHand(float dt) { FadeHand(kHandFadedAlpha, dt); }
    void FadeUpHand(float dt) { FadeHand(1.0f, dt); }
    void ReorderCardDepth();
    void UpdateTroopScoreTextForScore(int troopScore);
    Sequence Gunfire(Ref<Node> targetZone, float timeForFire);
    Sequence Gunfire_HeavyNoAudio(Ref<Node> targetZone);
    void OneGunfire(Node* targetZone);
    Sequence AshgridGloat(int korvaneSlot, int troopSlot);

    // What the screen shows (tests, the tutorial).
    const MissionCombat* combat() const { return _combat.get(); }
    std::shared_ptr<InstanceMission> mission() const { return _mission; }
    const std::vector<Ref<CombatCardController>>& troopViews() const { return _troopViews; }
    const std::vector<Ref<CombatCardController>>& korvaneViews() const { return _korvaneViews; }
    // The fight has been played back to its outcome.
    bool outcomeShown() const { return _outcomeShown; }
    // Bursts made so far in this visit.
    int burstsFired() const { return _burstsFired; }

    std::string TypeName() const override { return "Modal_MissionCombat"; }

private:
    struct Picture {  // what the selection looked like before a tap
        eCombatPhases phase = eCombatPhases::eIntro;
        int deciding = -1;
        std::array<std::vector<int>, 2> trackers;
        size_t overlays = 0;
    };
    Picture TakePicture() const;
    void Forward(const std::function<void()>& tap);
    void PresentStartDecision(int troopSlot);
    void PresentCarryOut(int troopSlot);
    void ShowNewTutorialOverlays(size_t from);
    void MoveAttackersToStaging(float seconds);
    void ShowHighlight(int machineSlot, const std::string& text, float alpha, float seconds);
    void ShowCombatButton(bool show);
    void ArrangeTable(int machines);
    void DestroyViews();
    bool OpenDebriefInstead();
    const LocationTarget* StagingPosition(int machineSlot, int attackSlot) const;
    const LocationTarget* CombatPosition(int machineSlot, int attackSlot) const;
    Sequence FightPlayback();
    Sequence Strike(const CombatEvent& strike);
    Sequence Destroyed(const CombatEvent& destroyed);
    Sequence Killed(int phase, std::vector<int> troopSlots);
    Sequence ReplaceWithDebrief();
    void ShowOutcome();
    void Save();

    std::shared_ptr<InstanceMission> _mission;
    std::unique_ptr<MissionCombat> _combat;
    std::vector<Ref<CombatCardController>> _troopViews;
    std::vector<Ref<CombatCardController>> _korvaneViews;
    // Where the fight started from: who attacked which machine, and the machines' hit points.
    std::array<std::vector<int>, 2> _fightTrackers;
    std::array<int, 2> _shownHitPoints{0, 0};
    std::array<bool, 2> _introduced{false, false};
    bool _buttonShown = false;
    bool _fightStarted = false;
    bool _outcomeShown = false;
    bool _leaving = false;
    int _burstsFired = 0;
    SequenceHandle _presentation;
    SequenceHandle _heavyFire;  // the gloat's fire on the troops
};

} // namespace korvane
