/*
 * Shows a single troop from the card passed in with the modal. Build lays out an empty frame and
 * keeps references to its parts; each entry then creates the card view and writes the header,
 * suit, strengths and status. The view lives only while the screen is shown: it is destroyed on
 * deactivation and again before a new one is made.
 */
#include "screens/camp/Modal_Troop_Closeup.h"

#include "audio/SoundManager.h"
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

namespace {
// Gives the string key of a suit, which also serves as the stem for its strengths text. The return
// after the switch catches a value outside the four cases.
const char* SuitKey(Suit suit) {
    switch (suit) {
    case Suit::Melee: return "hub.suit.melee";
    case Suit::Tank: return "hub.suit.tank";
    case Suit::Support: return "hub.suit.support";
    case Suit::Ranged: return "hub.suit.ranged";
    }
    return "hub.suit.unknown";
}
} // namespace

Modal* Modal_Troop_Closeup::Build(Node* modalLayer) {
    // The header stays empty here because it is the troop's name, known only on entry.
    auto parts = Kit::ModalScreen(modalLayer, eModals::eTroop_Closeup, "", {680, 1200});
    auto* body = parts.root->AddComponent<Modal_Troop_Closeup>();
    // The card at the size of its art, 4:5.
    Node* zone = parts.body->CreateChild("DisplayZone");
    zone->Place({0.5f, 0}, {0, 0}, {480, 600});
    body->displayZone = zone;

    Node* plate = Kit::Panel(parts.body, "About", PanelStyle::eCard);
    // The plate starts at 620, which is 20 below the card's lower edge at 600.
    plate->Place({0.5f, 0}, {0, 620}, {600, 240});
    Label* suit = Kit::Text(plate, "Suit", TextClass::eHeader);
    suit->node()->Place({0.5f, 0}, {0, 18}, {540, 48});
    suit->SetColor(Theme::kBrass);
    body->suitText = suit;
    Label* strengths = Kit::Text(plate, "Strengths", TextClass::eBody);
    strengths->node()->Place({0.5f, 0}, {0, 70}, {540, 90});
    body->strengthsText = strengths;
    Label* status = Kit::Text(plate, "Status", TextClass::eCaption);
    status->node()->Place({0.5f, 1}, {0, -18}, {540, 56});
    status->SetColor(Theme::kMuted);
    body->statusText = status;

    Button* back =
        Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary, "INVALID");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_Troop_Closeup::RefreshOnEachEntry() {
    DestroyCardView();
    auto card = GetPassedInData<InstanceCard>();
    Node* zone = displayZone.get();
    auto* views = CombatCardControllerTemplateManager::Instance();
    // A card view needs the card, the zone and the template manager; if one is missing, the texts
    // below are still refreshed.
    if (card && zone && views) {
        if (CombatCardController* view = views->CreateNewAsChild(zone, card)) {
            view->RequestShowFrontImmediate(true);
            currentDisplayedCombatCardController = view;
        }
    }
    // This finds the frame only because the Modal component sits on the same node as this body.
    if (Modal* frame = node()->GetComponent<Modal>()) frame->OverrideModalHeaderText(card ? card->specificName() : "");
    // One key serves two lookups: Suit::Tank gives "hub.suit.tank" for the name and
    // "hub.suit.tank.strengths" for the text. Without a card the name is blank, but the strengths
    // still come from the unknown suit's key.
    const std::string suit = card ? SuitKey(card->suit()) : "hub.suit.unknown";
    if (Label* l = suitText.get()) l->SetText(card ? Strings::Get(suit) : "");
    if (Label* l = strengthsText.get()) l->SetText(Strings::Get(suit + ".strengths"));
    if (Label* l = statusText.get()) {
        // The order of the tests decides: a troop that is both demolished and occupied reads as
        // fallen, not as away.
        std::string text = !card                ? ""
                           : card->demolished() ? Strings::Get("troops.closeup.fallen")
                           : card->occupied()   ? Strings::Get("troops.closeup.away")
                                                : Strings::Get("troops.closeup.home");
        // The two escaped bytes are the UTF-8 form of a middle dot, set between the status and the
        // leader note.
        if (card && card->isLeader()) text += "  \xC2\xB7  " + Strings::Get("troops.closeup.leader");
        l->SetText(text);
    }
}

// Clearing the reference after destroying the node makes a second call harmless, as happens when
// an entry follows a deactivation.
void Modal_Troop_Closeup::DestroyCardView() {
    if (CombatCardController* view = currentDisplayedCombatCardController.get()) view->node()->Destroy();
    currentDisplayedCombatCardController = nullptr;
}

void Modal_Troop_Closeup::ActuallyDeactivate() { DestroyCardView(); }

void Modal_Troop_Closeup::SelectBack() {
    SoundManager::PlaySound(SoundManager::eSoundDefine::closeup_troop_deselect);
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
