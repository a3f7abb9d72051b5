#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class CombatCardController;
class Image;
class InstanceCard;
class Label;
class LocationTarget;
class Modal;
class Node;

// Staffing an offered mission: a few candidate leaders are dealt and the player picks one;
// then a larger pool of volunteers, of whom the player picks four more (and may send back
// any but the leader until the fifth joins). The five are written into the mission, leader
// first; forward hands out tools at random and opens the launch screen.
class Modal_NewMission_TeamSelection : public ModalBody {
public:
    static constexpr float kTeamSelection_TimeForTransitions = 0.1f;
    static constexpr int kMaxPool = 8;

    // Layout, given by the builder.
    Ref<Node> soldierTeamBox;
    std::vector<Ref<LocationTarget>> selectedTeamLocations;           // leader at 0
    std::vector<std::vector<Ref<LocationTarget>>> prospectiveMembers; // [n - 1]: n places
    Ref<Label> userActionText, timeText, teamNameText, tipText;
    std::vector<std::string> tipStrings;
    Ref<Image> missionIcon;
    Ref<Button> forwardButton;

    // Raised when the player picks the leader (the tutorial listens).
    Event<> onLeaderSelected;

    // The selection, as the player makes it.
    std::vector<Ref<CombatCardController>> possibles;   // the dealt candidates; a joined one leaves an empty slot
    std::vector<Ref<CombatCardController>> teamMembers; // the chosen team in order, leader first
    int selectedLeader = -1;
    int selectedMember = -1;
    int unselectedMember = -1;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override;
    void ActuallyDeactivate() override { CleanupCards(); }
    void Update(float deltaSeconds) override;

    Sequence SelectTeam();
    void LeaderSelected(CombatCardController* selected);
    void MemberSelected(CombatCardController* selected);
    void MemberUnselected(CombatCardController* unselected);
    void SelectAccept();
    void SelectCancel();

    // The places for a pool of i cards, i from 1 to 8; any other count fails an assertion
    // and gives none.
    const std::vector<Ref<LocationTarget>>* TargetArrayForCount(int i) const;
    void UpdateTimeText();
    void CleanupCards();
    static void PlaySoundForCard(const CombatCardController* selected);

    bool selecting() const { return _selection.IsRunning(); }
    std::string TypeName() const override { return "Modal_NewMission_TeamSelection"; }

private:
    // What a tap on a card view means now; the view's node carries the operation's name.
    enum class eCardRole { eLeaderCandidate, eVolunteer, eMember, eFixed };
    void DealPool(const std::vector<std::shared_ptr<InstanceCard>>& cards, eCardRole role);
    void SetRole(CombatCardController* view, eCardRole role);
    void CardTapped(CombatCardController* view);
    int IndexIn(const std::vector<Ref<CombatCardController>>& list, const CombatCardController* view) const;
    void MoveTo(CombatCardController* view, const LocationTarget* target, float seconds);

    std::map<const CombatCardController*, eCardRole> _roles;
    SequenceHandle _selection;
    bool _forwarded = false;
};

} // namespace korvane
