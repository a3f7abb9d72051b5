/*
 * Presents a pending pack's story cards one by one, then opens the pack. Each entry starts the
 * Presentation sequence, which shows and types the first story card, waits for the continue button
 * and marks the card revealed, so the next round finds the one after it. ContinueRequested reaches
 * the sequence only through presentationState. When no story card is left, or the player skips,
 * OpenPack moves on to the unwrapping screen or leaves the way the caller asked.
 */
#include "screens/camp/Modal_PresentStory.h"

#include "audio/SoundManager.h"
#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/RichTextTypewriter.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Utility::ConditionalDebug Modal_PresentStory::DEBUG_MISSIONSTORY{true, "MissionStory"};

Modal* Modal_PresentStory::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::ePresentStory, Strings::Get("story.header"), {680, 1200});
    auto* body = parts.root->AddComponent<Modal_PresentStory>();
    // Narrow enough that the card leaves its text to the page below.
    Node* zone = parts.body->CreateChild("StoryCard");
    zone->Place({0.5f, 0}, {0, 0}, {288, 360});
    body->storyCardZone = zone;

    Node* page = Kit::Panel(parts.body, "Page", PanelStyle::eCard);
    // The card zone above is 360 high, so starting at 384 leaves 24 between card and page.
    page->Place({0.5f, 0}, {0, 384}, {624, 360});
    Label* text = Kit::Text(page, "StoryText", TextClass::eBody);
    text->node()->Stretch(Theme::kPad);
    text->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
    text->SetColor(Theme::kBone);
    body->storyText = text;
    auto* typewriter = page->AddComponent<RichTextTypewriter>();
    typewriter->sourceText = text;
    body->storyTypewriter = typewriter;

    Node* buttons = Kit::ButtonRow(parts.body);
    Button* skip =
        Kit::MakeButton(buttons, "SelectExitScreen", Strings::Get("story.skip"), ButtonStyle::eGhost, "button_general");
    skip->node()->size.x = 220;
    Button* next = Kit::MakeButton(buttons, "ContinueRequested", Strings::Get("story.continue"), ButtonStyle::ePrimary,
                                   "button_accept");
    next->node()->size.x = 300;
    // ShowContinue fades the button in through this group; without it the button would appear at
    // once.
    next->node()->AddComponent<CanvasGroup>();
    body->continueButton = next;
    skip->onClick.Add(body, [body] { body->SelectExitScreen(); });
    next->onClick.Add(body, [body] { body->ContinueRequested(); });
    return parts.frame;
}

void Modal_PresentStory::RefreshOnEachEntry() {
    ShowContinue(false);
    // OpenPack sets this flag so that a visit is left only once; a new visit has to clear it.
    _left = false;
    auto params = GetPassedInData<PresentStory_ModalPassParams>();
    auto pack = params ? CardDB::GetPendingRewardPack(params->cardPackKey) : nullptr;
    // The card is put up at once, a frame before the sequence begins. When the first round asks
    // for the same card, ShowCard knows it by its key and keeps the view.
    ShowCard(pack ? pack->GetFirstStoryCard() : nullptr);
    StopSequence(_presentation);
    _presentation = StartSequence(Presentation());
}

// Replaces the view in the zone, or just clears it when the card is null. A card already on show
// is left alone, which avoids rebuilding its view.
void Modal_PresentStory::ShowCard(const std::shared_ptr<InstanceCard>& card) {
    if (CombatCardController* old = storyCardInstance.get()) {
        if (card && old->connectedItem() == card->key()) return;
        old->node()->Destroy();
    }
    // Cleared before the checks below, so an early return leaves no reference to the destroyed
    // view.
    storyCardInstance = nullptr;
    Node* zone = storyCardZone.get();
    auto* views = CombatCardControllerTemplateManager::Instance();
    if (!card || !zone || !views) return;
    if (CombatCardController* view = views->CreateNewAsChild(zone, card)) {
        view->RequestShowFrontImmediate(true);
        storyCardInstance = view;
    }
}

void Modal_PresentStory::ShowContinue(bool shown) {
    Button* b = continueButton.get();
    if (!b) return;
    b->node()->SetActive(shown);
    if (!shown) return;
    if (auto* group = b->node()->GetComponent<CanvasGroup>()) {
        // Alpha restarts from zero on each showing; after the first fade it stands at 1, and a
        // later one would have nothing to do.
        group->alpha = 0.0f;
        Tweens::Fade(group, 1.0f, 0.25f);
    }
}

Sequence Modal_PresentStory::Presentation() {
    // The screen is on the stack before it may leave it.
    co_await NextFrame{};
    // One round for each story card. Parameters and pack are looked up afresh every time, because
    // the pack may have left the pending list during the waits.
    for (;;) {
        auto params = GetPassedInData<PresentStory_ModalPassParams>();
        const Guid packKey = params ? params->cardPackKey : Guid{};
        auto pack = CardDB::GetPendingRewardPack(packKey);
        auto story = pack ? pack->GetFirstStoryCard() : nullptr;
        // A missing pack ends here as well as a pack without story cards; OpenPack tells the two
        // apart.
        if (!story) {
            Utility::ConditionalDebugLog(DEBUG_MISSIONSTORY, "no story card left : the pack is revealed");
            OpenPack();
            co_return;
        }
        ShowContinue(false);
        ShowCard(story);
        // ContinueRequested ignores presses in this state, so none counts until the sound and the
        // beat after it have passed.
        presentationState = PresentationStates::eInitial;
        // Typing starts over first, then the page takes its new text hidden, so a story never
        // shows whole before it is typed (the typewriter keeps its own count).
        TypeText();
        if (Label* text = storyText.get()) {
            text->SetMaxVisibleCharacters(0);
            text->SetText(story->baseDescription());
        }
        SoundManager::PlaySoundAndForget("Story_drama");
        co_await Seconds{kDramaSeconds};
        SoundManager::PlaySoundAndForget("Korvane_timer_one");
        co_await Seconds{kBeatSeconds};
        presentationState = PresentationStates::eWaitingForUserAdvance;
        // The way on appears once the page has been typed.
        co_await Until{[this] { return !storyTypewriter || !storyTypewriter->typing(); }};
        // An advance is already accepted while the text is typing. If one came, the button stays
        // hidden and the next wait ends at once.
        if (presentationState == PresentationStates::eWaitingForUserAdvance) ShowContinue(true);
        co_await Until{[this] { return presentationState != PresentationStates::eWaitingForUserAdvance; }};
        ShowContinue(false);
        co_await Seconds{kBeatSeconds};
        // This is what moves the loop on: a card left unmarked would be found again as the first.
        // It happens only after the advance, so a story broken off halfway stays unmarked. The
        // pack is fetched again because of the waits in between.
        if (auto again = CardDB::GetPendingRewardPack(packKey)) again->UpdateForCardRevealed(story->key());
        Utility::ConditionalDebugLog(DEBUG_MISSIONSTORY, "story read : " + story->basecardkey());
    }
}

void Modal_PresentStory::ContinueRequested() {
    // A second press finds the state already changed and does nothing.
    if (presentationState == PresentationStates::eWaitingForUserAdvance)
        presentationState = PresentationStates::eUserAdvanceRequested;
}

void Modal_PresentStory::TypeText() {
    if (RichTextTypewriter* typewriter = storyTypewriter.get()) typewriter->TypeText();
}

void Modal_PresentStory::OpenPack() {
    auto* modals = ModalManager::Instance();
    if (!modals || _left) return;
    // Set before any push or exit, so the end of the story and the skip button cannot both leave
    // the screen.
    _left = true;
    auto params = GetPassedInData<PresentStory_ModalPassParams>();
    // While the pack is pending, the caller's exit is not used; the unwrapping screen gets ePopAll
    // instead.
    if (params && CardDB::GetPendingRewardPack(params->cardPackKey)) {
        modals->PushModal(eModals::eUnwrapCards,
                          UnwrapCards_ModalPassParams::CreateParams(params->cardPackKey, ExitDestination::ePopAll));
        return;
    }
    // Nothing left to open: leave the way the caller asked.
    modals->ExitModal(params ? params->exitDestination : ExitDestination::ePopOne,
                      params ? params->destinationModalIfRequired : eModals::eNONE);
}

void Modal_PresentStory::SelectExitScreen() {
    // Skipping the story still opens the pack: leaving without it would strand the pack's
    // cards among the pending packs with nothing to show them.
    StopSequence(_presentation);
    // The typewriter is a component of its own, so stopping the sequence does not silence it.
    if (RichTextTypewriter* typewriter = storyTypewriter.get()) typewriter->StopTypingAudio();
    OpenPack();
}

// Only the typing sound ends at the request; the sequence and the card stay until
// ActuallyDeactivate.
void Modal_PresentStory::RequestDeactivate() {
    if (RichTextTypewriter* typewriter = storyTypewriter.get()) typewriter->StopTypingAudio();
}

void Modal_PresentStory::ActuallyDeactivate() {
    StopSequence(_presentation);
    if (RichTextTypewriter* typewriter = storyTypewriter.get()) typewriter->StopTypingAudio();
    // A null card destroys the view, so the next entry starts with an empty zone.
    ShowCard(nullptr);
}

} // namespace korvane
