/*
 * Turns over the cards left in a pending reward pack one by one, driven by taps and short
 * sequences. RefreshOnEachEntry drops the last visit's views and piles up a new one for each
 * remaining card it can find. A tap goes through SelectedRewardCard, which sets presentationState
 * to a busy value and starts a sequence; the sequence sets the next waiting value near its end, so
 * taps during an animation are dropped. rewardCards keeps the whole pile while revealedCards grows
 * in tap order, and comparing their sizes tells when continue may appear.
 */
#include "screens/mission/Modal_UnwrapCards.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Tween.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "screens/mission/MissionScreenParts.h"
#include "screens/mission/PendingPackResume.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/LocationTarget.h"
#include "ui/widgets/LocationTargetMover.h"

namespace korvane {

Utility::ConditionalDebug Modal_UnwrapCards::DEBUG_MISSIONREWARD{false, "MissionReward"};

namespace {
using Sound = SoundManager::eSoundDefine;

// The card holder fills the screen's body; places are rects in its pixels.
constexpr float kHolderW = 664, kHolderH = 980;
constexpr float kLightIdle = 0.3f;
constexpr float kPlacedW = 176, kPlacedH = 220, kPlacedY = 60, kPlacedGap = 20;

// The rect becomes anchors, as fractions of the holder, with a zero size, so the place follows the
// holder if it is scaled: x 48 of 664 gives an anchor of about 0.07.
LocationTarget* Place(Node* holder, const std::string& name, float x, float y, float w, float h, float degrees = 0) {
    Node* n = holder->CreateChild(name);
    n->SetAnchors({x / kHolderW, y / kHolderH}, {(x + w) / kHolderW, (y + h) / kHolderH});
    n->size = {0, 0};
    n->anchoredPosition = {0, 0};
    n->rotation = degrees;
    return n->AddComponent<LocationTarget>();
}

// Places of a row of k laid-down cards, centred.
float RowX(int k, int i) {
    // Three cards take 3 * 176 + 2 * 20 = 568, which leaves 48 at each side, so they start at 48,
    // 244 and 440; two start at 146 and 342, one at 244.
    const float rowW = float(k) * kPlacedW + float(k - 1) * kPlacedGap;
    return (kHolderW - rowW) / 2 + float(i) * (kPlacedW + kPlacedGap);
}

LocationTargetMover* MoverOf(CombatCardController* view) {
    return view ? view->node()->GetComponent<LocationTargetMover>() : nullptr;
}
} // namespace

Modal* Modal_UnwrapCards::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eUnwrapCards, Strings::Get("unwrap.header"), {}, true);
    Node* body = parts.body;
    auto* screen = parts.root->AddComponent<Modal_UnwrapCards>();

    Label* progress = Kit::Text(body, "Progress", TextClass::eSubheader);
    progress->node()->Place({0.5f, 0}, {0, 0}, {664, 44});

    Node* holder = body->CreateChild("CombatCardHolder");
    holder->Place({0.5f, 0}, {0, 0}, {kHolderW, kHolderH});
    // Behind the cards: light where a card turns over, a shadow under the pile.
    Image* light = Kit::Picture(holder, "RevealLight", "unwrap_spotlight");
    light->node()->Place({0.5f, 0}, {0, 280}, {560, 440});
    auto* lightGroup = light->node()->AddComponent<CanvasGroup>();
    lightGroup->alpha = kLightIdle;
    Image* base = Kit::Picture(holder, "PileBase", "unwrap_pile_base");
    base->node()->Place({0.5f, 0}, {0, 770}, {250, 230});

    screen->currentReveal = Place(holder, "CurrentReveal", (kHolderW - 300) / 2, 312, 300, 375);
    screen->unrevealedPile = Place(holder, "UnrevealedPile", (kHolderW - 160) / 2, 784, 160, 200, -4);
    screen->postReveal1 = Place(holder, "PostReveal1", RowX(1, 0), kPlacedY, kPlacedW, kPlacedH);
    for (int i = 0; i < 2; ++i)
        screen->postReveal2.push_back(
            Place(holder, "PostReveal2_" + std::to_string(i + 1), RowX(2, i), kPlacedY, kPlacedW, kPlacedH));
    for (int i = 0; i < 3; ++i)
        screen->postReveal3.push_back(
            Place(holder, "PostReveal3_" + std::to_string(i + 1), RowX(3, i), kPlacedY, kPlacedW, kPlacedH));
    screen->postRevealMore = Place(holder, "PostRevealMore", RowX(3, 0) - 12, kPlacedY + 10, kPlacedW, kPlacedH, -6);

    Label* hint = Kit::Text(body, "Hint", TextClass::eCaption);
    hint->node()->Place({0.5f, 0}, {0, 700}, {600, 44});

    Button* next = Kit::MakeButton(body, "SelectExitScreen", Strings::Get("common.continue"), ButtonStyle::ePrimary,
                                   "unwrap_button");
    next->node()->Place({0.5f, 1}, {0, 0}, {420, Theme::kButtonHeight});
    // Hidden until DismissingCard lays down the last card or InitialPresentation finds nothing to
    // reveal.
    next->node()->SetActive(false);

    screen->combatCardHolder = holder;
    screen->continueButton = next;
    screen->progressText = progress;
    screen->hintText = hint;
    screen->revealLight = lightGroup;
    next->onClick.Add(screen, [screen] { screen->SelectExitScreen(); });

    modalLayer->CreateChild("PendingPackResume")->AddComponent<PendingPackResume>();
    return parts.frame;
}

Guid Modal_UnwrapCards::cardPackKey() const {
    auto params = GetPassedInData<UnwrapCards_ModalPassParams>();
    return params ? params->cardPackKey : Utility::kINVALID_UID;
}

void Modal_UnwrapCards::DestroyCards() {
    for (size_t i = 0; i < rewardCards.size(); ++i) {
        CombatCardController* view = rewardCards[i].get();
        if (!view) continue;
        // RequestDeactivate may have emptied the registrations already, so the index is checked
        // while the views are still destroyed.
        if (i < _tapRegistrations.size()) _tapRegistrations[i].Remove();
        view->node()->Destroy();
    }
    _tapRegistrations.clear();
    rewardCards.clear();
    revealedCards.clear();
    rewards.clear();
    displayedCard = Ref<CombatCardController>();
}

void Modal_UnwrapCards::RefreshOnEachEntry() {
    DestroyCards();
    _exited = false;
    _revealedBefore = 0;
    _revealedNow = 0;
    if (Button* b = continueButton.get()) b->node()->SetActive(false);
    if (CanvasGroup* light = revealLight.get()) light->alpha = kLightIdle;

    auto pack = CardDB::GetPendingRewardPack(cardPackKey());
    auto* templates = CombatCardControllerTemplateManager::Instance();
    Node* holder = combatCardHolder.get();
    if (pack && templates && holder) {
        // Only the remaining cards get views, but progress counts the earlier ones too: with 2
        // revealed before and 3 remaining, it starts at 2 of 5, not 0 of 3.
        _revealedBefore = int(pack->revealedCardsInPack.size());
        for (const Guid& id : pack->cardsRemainingInPack) {
            auto card = CardDB::GetInstanceCard(id);
            if (!card) continue;
            CombatCardController* view = templates->CreateNewAsChild(holder, card);
            if (!view) continue;
            view->node()->SetName("SelectedRewardCard");
            rewards.push_back(card);
            rewardCards.push_back(view);
            Ref<CombatCardController> ref = view;
            _tapRegistrations.push_back(
                view->onCardSelected.Add(this, [this, ref](CombatCardController*) { SelectedRewardCard(ref.get()); }));
        }
        // The pack's first card on top of the pile, so the cards turn over in the pack's order.
        for (auto it = rewardCards.rbegin(); it != rewardCards.rend(); ++it)
            if (CombatCardController* v = it->get()) v->node()->SetAsLastSibling();
    }
    Utility::ConditionalDebugLog(DEBUG_MISSIONREWARD, "pack " + cardPackKey().ToString() + " : " +
                                                          std::to_string(rewardCards.size()) + " cards to reveal");
    // Until InitialPresentation has finished its wait, taps find a state that SelectedRewardCard
    // does not act on.
    presentationState = PresentationStates::eInitial;
    BeginInitialPresentation();
}

void Modal_UnwrapCards::RequestDeactivate() {
    // Taps are cut off first and the views stay until ActuallyDeactivate destroys them, so a tap
    // no longer turns a card over once leaving has been requested.
    for (auto& registration : _tapRegistrations) registration.Remove();
    _tapRegistrations.clear();
}

void Modal_UnwrapCards::ActuallyDeactivate() { DestroyCards(); }

// A card counts from the tap that turns it over, not from when it is laid down; with no cards at
// all this is true.
bool Modal_UnwrapCards::AllRevealed() const { return revealedCards.size() >= rewardCards.size(); }

void Modal_UnwrapCards::ShowProgress() {
    const int total = _revealedBefore + int(rewardCards.size());
    if (Label* l = progressText.get()) {
        l->node()->SetActive(!rewardCards.empty());
        l->SetText(Strings::Format("unwrap.progress",
                                   {std::to_string(_revealedBefore + _revealedNow), std::to_string(total)}));
    }
    if (Label* l = hintText.get()) {
        // The order of the tests matters: the last card is already in revealedCards while it lies
        // in the middle, so AllRevealed is true by then, and the waiting state must be tested
        // first for that card to get its own hint.
        const char* key = rewardCards.empty()                                                   ? "unwrap.hint.empty"
                          : presentationState == PresentationStates::eWaitingForUserDismissCard ? "unwrap.hint.card"
                          : AllRevealed()                                                       ? "unwrap.hint.done"
                                                                                                : "unwrap.hint.pile";
        l->SetText(Strings::Get(key));
    }
}

void Modal_UnwrapCards::BeginInitialPresentation() { StartSequence(InitialPresentation()); }
void Modal_UnwrapCards::BeginUnmaskingCard(CombatCardController* selected) { StartSequence(UnmaskingCard(selected)); }
void Modal_UnwrapCards::BeginDismissingCard(CombatCardController* selected) { StartSequence(DismissingCard(selected)); }

Sequence Modal_UnwrapCards::InitialPresentation() {
    for (auto& view : rewardCards) {
        CombatCardController* v = view.get();
        if (!v) continue;
        v->RequestShowFrontImmediate(false);
        if (auto* mover = MoverOf(v)) mover->SetToLocationTarget(unrevealedPile.get());
    }
    // A pack with nothing to show still lets the player go on.
    if (rewardCards.empty())
        if (Button* b = continueButton.get()) b->node()->SetActive(true);
    ShowProgress();
    co_await Seconds{kTime_RevealWait};
    presentationState = PresentationStates::eWaitingForUserUnmaskCard;
    ShowProgress();
}

void Modal_UnwrapCards::SelectedRewardCard(CombatCardController* selected) {
    if (!selected) return;
    // While a card lies in the middle, only that card takes a tap; tapping the pile does nothing.
    if (presentationState == PresentationStates::eWaitingForUserDismissCard) {
        if (selected != displayedCard.get()) return;
        // Set here and not inside the sequence, so that a quick second tap already finds the busy
        // state.
        presentationState = PresentationStates::eDismissingCard;
        BeginDismissingCard(selected);
        SoundManager::PlaySound(Sound::unwrap_slide);
        return;
    }
    if (presentationState != PresentationStates::eWaitingForUserUnmaskCard) return;
    auto known = [selected](const Ref<CombatCardController>& v) { return v.get() == selected; };
    // Only a card of this pile that is not yet turned may go on. One entered twice would bring
    // revealedCards up to the size of rewardCards too early, and continue would show with a card
    // still face down.
    if (std::none_of(rewardCards.begin(), rewardCards.end(), known)) return;
    if (std::any_of(revealedCards.begin(), revealedCards.end(), known)) return;
    selected->node()->SetAsLastSibling();
    displayedCard = selected;
    revealedCards.push_back(selected);
    presentationState = PresentationStates::eUnmaskingCard;
    BeginUnmaskingCard(selected);
    SoundManager::PlaySound(Sound::unwrap_tap);
}

// Turns the tapped card over in the middle, then reports it to its pack. The Ref is passed by
// value, so the suspended sequence holds its own copy, and the view is fetched from it again after
// the wait because the screen may have destroyed it by then.
Sequence Modal_UnwrapCards::UnmaskingCard(Ref<CombatCardController> selectedCard) {
    CombatCardController* view = selectedCard.get();
    if (!view) co_return;
    // The animation gives its own length, and the move, the light and the wait all use it, so they
    // end together.
    const float t = view->TriggerAnimation(eCombatCardAnimation::RewardReveal);
    view->RequestShowFrontOnNextFlipTag(true);
    if (auto* mover = MoverOf(view)) mover->TweenToLocationTarget(currentReveal.get(), t);
    if (CanvasGroup* light = revealLight.get()) Tweens::Fade(light, 1.0f, t);
    ShowProgress();
    co_await Seconds{t};
    // The card is the player's from here on; the pack is looked up again, as it may have
    // been finished (and left the pending list) meanwhile.
    if (CombatCardController* v = selectedCard.get())
        if (auto pack = CardDB::GetPendingRewardPack(cardPackKey())) {
            pack->UpdateForCardRevealed(v->connectedItem());
            ++_revealedNow;
        }
    // Reached even when the pack was not found, so the card can still be laid down.
    presentationState = PresentationStates::eWaitingForUserDismissCard;
    ShowProgress();
}

// Lays the shown card in the row of turned cards, moving earlier ones first to make room. One card
// lies centred, two or three share the row, and from the fourth on the newest three are spread
// over the three places.
Sequence Modal_UnwrapCards::DismissingCard(Ref<CombatCardController> selectedCard) {
    CombatCardController* view = selectedCard.get();
    if (!view) co_return;
    view->node()->SetAsLastSibling();
    // Laid down, a card takes no more taps.
    if (view->button) view->button->interactable = false;
    if (CanvasGroup* light = revealLight.get()) Tweens::Fade(light, kLightIdle, kShiftSeconds);
    const size_t n = revealedCards.size();
    // Checks the index at the time of the call: if the screen is emptied during one of the waits
    // below, later shifts find no card and do nothing.
    auto shift = [this](size_t index, LocationTarget* to) {
        if (index < revealedCards.size())
            if (auto* mover = MoverOf(revealedCards[index].get())) mover->TweenToLocationTarget(to, kShiftSeconds);
    };
    LocationTarget* place = nullptr;
    if (n <= 1) {
        place = postReveal1.get();
    } else if (n == 2) {
        // The list already holds the card being laid down, so index 0 is the earlier one: it
        // leaves x 244 for 146, and the new card goes to 342.
        shift(0, postReveal2[0].get());
        co_await Seconds{kTime_RevealWait};
        place = postReveal2[1].get();
    } else {
        // With n = 3, cards 0 and 1 go to the first two places and card 2 to the third. With n =
        // 5, cards 2 and 3 shift and card 4 takes the third place, while cards 0 and 1 stay at the
        // first, beneath the later ones.
        shift(n - 3, postReveal3[0].get());
        co_await Seconds{kTime_RevealWait};
        shift(n - 2, postReveal3[1].get());
        co_await Seconds{kTime_RevealWait};
        place = postReveal3[2].get();
    }
    if (CombatCardController* v = selectedCard.get()) {
        const float t = v->TriggerAnimation(eCombatCardAnimation::RewardPlace);
        if (auto* mover = MoverOf(v)) mover->TweenToLocationTarget(place, t);
    }
    co_await Seconds{kTime_RevealWait};
    // For a pack with cards, continue appears only here, so the last card has to be sent to its
    // place, not just turned over, before the button shows.
    if (AllRevealed()) {
        if (Button* b = continueButton.get()) b->node()->SetActive(true);
        ShowProgress();
    }
    co_await Seconds{kTime_RevealWait};
    // With cards left, this lets the next tap on the pile through; after the last one, no card
    // remains that SelectedRewardCard would accept.
    presentationState = PresentationStates::eWaitingForUserUnmaskCard;
    ShowProgress();
    co_await NextFrame{};
}

void Modal_UnwrapCards::SelectExitScreen() {
    auto* modals = ModalManager::Instance();
    // Left once: a second tap while the screen fades would pop the screens beneath too.
    if (_exited || !modals || !MissionScreenParts::OnTop(this)) return;
    _exited = true;
    auto params = GetPassedInData<UnwrapCards_ModalPassParams>();
    ExitDestination exit = params ? params->exitDestination : ExitDestination::ePopOne;
    eModals destination = params ? params->destinationModalIfRequired : eModals::eUnwrapCards;
    modals->ExitModal(exit, destination);
}

} // namespace korvane
