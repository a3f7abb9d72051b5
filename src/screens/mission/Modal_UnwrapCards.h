#pragma once
#include <memory>
#include <vector>

#include "core/Guid.h"
#include "core/Utility.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class CanvasGroup;
class CombatCardController;
class InstanceCard;
class Label;
class LocationTarget;
class Modal;
class Node;

// Opening a pending pack card by card: its cards lie face down on a pile; a tap turns one
// over in the middle (it joins the collection then, a supply crate is credited), a second
// tap lays it beside those turned before. When no card is left face down, continue leaves
// the way the opener asked (an empty pack offers continue at once).
class Modal_UnwrapCards : public ModalBody {
public:
    enum class PresentationStates {
        eInitial = 0,
        eWaitingForUserUnmaskCard = 1,
        eUnmaskingCard = 2,
        eWaitingForUserDismissCard = 3,
        eDismissingCard = 4,
    };

    static constexpr float kTime_RevealWait = 0.01f;
    static constexpr float kShiftSeconds = 0.3f;
    static Utility::ConditionalDebug DEBUG_MISSIONREWARD;

    Ref<Button> continueButton;
    Ref<Node> combatCardHolder;
    Ref<LocationTarget> unrevealedPile, currentReveal, postReveal1, postRevealMore;
    std::vector<Ref<LocationTarget>> postReveal2; // 2 places
    std::vector<Ref<LocationTarget>> postReveal3; // 3 places
    Ref<Label> progressText, hintText;
    Ref<CanvasGroup> revealLight; // brightens while a card is turned over

    std::vector<std::shared_ptr<InstanceCard>> rewards;
    std::vector<Ref<CombatCardController>> rewardCards;
    std::vector<Ref<CombatCardController>> revealedCards;
    Ref<CombatCardController> displayedCard;
    PresentationStates presentationState = PresentationStates::eInitial;

    // Builds the screen; beside it, under the modal layer, the watch that brings back a pack
    // a closed game left half opened (PendingPackResume).
    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override;
    void ActuallyDeactivate() override;

    void SelectExitScreen();
    void SelectedRewardCard(CombatCardController* selected);

    void BeginInitialPresentation();
    void BeginUnmaskingCard(CombatCardController* selected);
    void BeginDismissingCard(CombatCardController* selected);
    Sequence InitialPresentation();
    Sequence UnmaskingCard(Ref<CombatCardController> selectedCard);
    Sequence DismissingCard(Ref<CombatCardController> selectedCard);

    Guid cardPackKey() const;
    std::string TypeName() const override { return "Modal_UnwrapCards"; }

private:
    void DestroyCards();
    void ShowProgress();
    bool AllRevealed() const;

    std::vector<Subscription> _tapRegistrations; // one per card view, matching rewardCards
    int _revealedBefore = 0;                     // cards of the pack revealed before this visit
    int _revealedNow = 0;                        // ... and during it
    bool _exited = false;
};

} // namespace korvane
