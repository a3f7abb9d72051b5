/*
 * Pages through the card catalogue, showing one card with its type, name and position. Entry fills
 * listOfAllCards if it is still empty, and the step buttons only move currentDisplayed and call
 * ShowCurrent, which replaces the view. Leaving destroys the view but keeps the list and the
 * index, so the next visit opens on the same card.
 */
#include "screens/camp/Modal_Debug_CheckCards.h"

#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_Debug_CheckCards::Build(Node* modalLayer) {
    auto parts =
        Kit::ModalScreen(modalLayer, eModals::eDebug_CheckCards, Strings::Get("debug.checkcards.header"), {680, 1200});
    auto* body = parts.root->AddComponent<Modal_Debug_CheckCards>();
    Node* zone = parts.body->CreateChild("DisplayZone");
    zone->Place({0.5f, 0}, {0, 0}, {480, 600});
    body->displayZone = zone;
    Label* detail = Kit::Text(parts.body, "Detail", TextClass::eBody);
    detail->node()->Place({0.5f, 0}, {0, 616}, {600, 120});
    detail->SetColor(Theme::kMuted);
    body->detailText = detail;

    Node* steps = Kit::ButtonRow(parts.body, "Steps");
    // Raises the row by one button height and a gap, to keep it clear of the back button below.
    steps->anchoredPosition = {0, -(Theme::kButtonHeight + Theme::kGap)};
    Button* prev = Kit::MakeButton(steps, "SelectPrev", Strings::Get("debug.checkcards.prev"), ButtonStyle::eSecondary);
    prev->node()->size.x = 280;
    Button* next = Kit::MakeButton(steps, "SelectNext", Strings::Get("debug.checkcards.next"), ButtonStyle::eSecondary);
    next->node()->size.x = 280;
    Button* back =
        Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::ePrimary, "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    prev->onClick.Add(body, [body] { body->SelectPrev(); });
    next->onClick.Add(body, [body] { body->SelectNext(); });
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_Debug_CheckCards::ListCatalogueOnce() {
    // A filled list is kept for good; an empty one is tried again on each entry, so cards loaded
    // later are still picked up.
    if (!listOfAllCards.empty()) return;
    // By type, each type in the order the card files list it.
    for (CardType type : {CardType::Troop, CardType::Ashgrid, CardType::Tool, CardType::Supplies, CardType::Schematic,
                          CardType::Story}) {
        // A type missing from the map is skipped, and so is a key that yields no card. The list
        // therefore holds no null entries, which ShowCurrent relies on when it dereferences one.
        auto it = CardDB::baseCardsByType.find(type);
        if (it == CardDB::baseCardsByType.end()) continue;
        for (const std::string& key : it->second)
            if (auto card = CardDB::GetBaseCardShared(key)) listOfAllCards.push_back(card);
    }
}

void Modal_Debug_CheckCards::RefreshOnEachEntry() {
    ListCatalogueOnce();
    ShowCurrent();
}

void Modal_Debug_CheckCards::ShowCurrent() {
    // The old view goes before any early return, so no card stays on screen beside a message or a
    // position that is not its own.
    if (CombatCardController* old = currentCardView.get()) old->node()->Destroy();
    currentCardView = nullptr;
    const int n = int(listOfAllCards.size());
    Modal* frame = node()->GetComponent<Modal>();
    if (n == 0) {
        if (Label* l = detailText.get()) l->SetText(Strings::Get("debug.checkcards.none"));
        return;
    }
    // Wraps at both ends. With 40 cards, stepping back from 0 gives -1, whose remainder is -1;
    // adding 40 makes 39, the last card. Stepping on from 39 gives 40, which becomes 0. The empty
    // list must be ruled out first, as a remainder by zero is undefined.
    currentDisplayed = ((currentDisplayed % n) + n) % n;
    const auto& base = listOfAllCards[size_t(currentDisplayed)];
    if (frame) frame->OverrideModalHeaderText(base->key());
    if (Label* l = detailText.get())
        l->SetText(
            EnumNameString(base->cardtype()) + "  \xC2\xB7  " + base->basename() + "\n" +
            Strings::Format("debug.checkcards.position", {std::to_string(currentDisplayed + 1), std::to_string(n)}));
    Node* zone = displayZone.get();
    auto* views = CombatCardControllerTemplateManager::Instance();
    if (!zone || !views) return;
    // Each showing makes a new instance, so stepping away and back does not bring back the same
    // copy.
    if (CombatCardController* view = views->CreateNewAsChild(zone, base->CreateInstanceCard(-1))) {
        view->RequestShowFrontImmediate(true);
        currentCardView = view;
    }
}

void Modal_Debug_CheckCards::SelectNext() {
    ++currentDisplayed;
    ShowCurrent();
}

void Modal_Debug_CheckCards::SelectPrev() {
    --currentDisplayed;
    ShowCurrent();
}

void Modal_Debug_CheckCards::ActuallyDeactivate() {
    if (CombatCardController* old = currentCardView.get()) old->node()->Destroy();
    currentCardView = nullptr;
}

void Modal_Debug_CheckCards::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
