#pragma once
#include <memory>
#include <vector>

#include "core/Guid.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "rules/InstanceMission.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class CombatCardController;
class InstanceMission;
class Label;
class LocationTarget;
class Modal;
class Node;

// The debrief: the mission's machines and its five troops, sorted into the rows of those who
// fell back, those lost and those who came home, then one button: "collect" opens the
// reward pack of a won mission, "continue" returns a lost one to the hub.
//
// The mission is completed with that button, in the same step that queues its reward pack,
// and the game is saved at once: a game closed before the button is tapped shows the same
// debrief again on the next launch (nothing granted yet, nothing lost), and one closed after
// it finds the mission finished with its pack waiting to be revealed.
class Modal_MissionDebrief : public ModalBody {
public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kLabelFadeSeconds = 0.25f;
    static constexpr float kStepSeconds = 0.4f;
    static constexpr float kAfterCardSeconds = 0.2f;
    static constexpr float kRetreatedHomeSeconds = 0.5f;

    Ref<Button> exitButton;
    Ref<Label> exitButtonText;
    Ref<Label> combatText, deceasedText, survivedText, retreatedText;
    Ref<Label> missionTitleText;
    std::vector<Ref<Node>> rows;  // fell back, lost, home: each row's tray and names
    Ref<Node> korvaneCardHolderGO, troopCardHolderGO;
    std::vector<Ref<LocationTarget>> korvaneInitialPosition, korvaneFinalPosition;
    Ref<LocationTarget> korvaneGloatPosition;
    std::vector<Ref<LocationTarget>> troopInitialPosition, troopDeadPosition, troopLivedPosition, troopRetreatedPosition;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override;

    Sequence PresentDebrief();
    // Completes the mission (its unlocks offered) and queues the reward pack of a won one,
    // in one step, and saves.
    void FinalizeDebrief();
    void SelectExitScreen();

    const std::vector<Ref<CombatCardController>>& troopCards() const { return _troopCards; }
    const std::vector<Ref<CombatCardController>>& korvaneCards() const { return _korvaneCards; }
    std::shared_ptr<InstanceMission> mission() const { return _mission; }
    bool exitShown() const { return _exitShown; }
    // The reward pack queued by this visit (invalid before the button, or for a loss).
    Guid rewardPack() const { return _rewardPack; }

    std::string TypeName() const override { return "Modal_MissionDebrief"; }

private:
    void DestroyViews();
    void ShowLabel(const Ref<Label>& label, bool shown, float seconds);
    void ShowRow(int row, bool shown, float seconds);
    void ShowExit();
    void SettleAtOnce();
    Sequence LeaveNextFrame();
    MissionIndividualResult ResultOf(size_t slot) const;
    Sequence SortInto(MissionIndividualResult which, int sound, std::vector<Ref<LocationTarget>> row);

    std::shared_ptr<InstanceMission> _mission;
    std::vector<Ref<CombatCardController>> _troopCards;
    std::vector<Ref<CombatCardController>> _korvaneCards;
    bool _exitShown = false;
    bool _exitTaken = false;
    Guid _rewardPack;
    bool _storyTold = false;
    SequenceHandle _presentation;
};

} // namespace korvane
