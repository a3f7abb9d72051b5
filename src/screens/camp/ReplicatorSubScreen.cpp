/*
 * Lays out the screen shared by the replicator's modals and names the replicator by its slot.
 * Build creates fixed controls and returns pointers to them in Parts, leaving the status, value,
 * schematic and hint texts for the caller to fill. ShowName then puts the slot's name in the
 * modal's header.
 */
#include "screens/camp/ReplicatorSubScreen.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/ReplicatorImageSelfUpdater.h"
#include "screens/camp/SchematicImageSelfUpdater.h"
#include "ui/Modal.h"
#include "ui/ModalBody.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

ReplicatorSubScreen::Parts ReplicatorSubScreen::Build(Node* modalLayer, eModals name,
                                                      const std::string& actionOperation,
                                                      const std::string& actionCaption) {
    // The header starts with the first slot's name; ShowName has to be called to show the name of
    // the replicator actually displayed.
    auto screen = Kit::ModalScreen(modalLayer, name, Strings::Get("hub.replicator.alpha"), {640, 1000});
    Parts p;
    p.root = screen.root;
    p.frame = screen.frame;
    p.body = screen.body;

    Image* machine = Kit::Picture(screen.body, "Replicator", "replicator_idle");
    // The column is placed by fixed offsets from the top of the body: picture 0 to 220, status 232
    // to 284, value 288 to 372, schematic 388 to 624, hint 636 to 736. Making one taller means
    // moving those below it.
    machine->node()->Place({0.5f, 0}, {0, 0}, {220, 220});
    p.replicatorImage = machine->node()->AddComponent<ReplicatorImageSelfUpdater>();
    p.replicatorImage->image = machine;

    p.statusText = Kit::Text(screen.body, "Status", TextClass::eHeader);
    p.statusText->node()->Place({0.5f, 0}, {0, 232}, {560, 52});
    p.statusText->SetColor(Theme::kBrass);
    p.valueText = Kit::Text(screen.body, "Value", TextClass::eDisplay);
    p.valueText->node()->Place({0.5f, 0}, {0, 288}, {560, 84});

    Node* row = Kit::Panel(screen.body, "Schematic", PanelStyle::eCard);
    row->Place({0.5f, 0}, {0, 388}, {584, 236});
    p.schematicRow = row;
    Node* plate = Kit::Panel(row, "Plate", PanelStyle::eInset);
    plate->Place({0, 0.5f}, {20, 0}, {160, 196});
    Image* art = Kit::Picture(plate, "Picture", "card_fallback");
    art->node()->Stretch(6);
    p.schematicImage = art->node()->AddComponent<SchematicImageSelfUpdater>();
    p.schematicImage->image = art;
    p.schematicName = Kit::Text(row, "Name", TextClass::eSubheader);
    // The plate covers x 20 to 180 of the 584-wide row. Text starts at 200 and is 364 wide, so it
    // ends at 564 and leaves the same margin of 20 on the right.
    p.schematicName->node()->Place({0, 0}, {200, 22}, {364, 48});
    p.schematicName->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    p.schematicName->SetColor(Theme::kBrass);
    p.schematicDescription = Kit::Text(row, "Description", TextClass::eCaption);
    p.schematicDescription->node()->Place({0, 0}, {200, 76}, {364, 140});
    p.schematicDescription->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);

    p.hintText = Kit::Text(screen.body, "Hint", TextClass::eBody);
    p.hintText->node()->Place({0.5f, 0}, {0, 636}, {560, 100});
    p.hintText->SetColor(Theme::kMuted);

    Node* buttons = Kit::ButtonRow(screen.body);
    p.back =
        Kit::MakeButton(buttons, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary, "button_cancel");
    p.back->node()->size.x = 260;
    // Without an operation, p.action stays null, so callers must check it before use unless they
    // passed one.
    if (!actionOperation.empty()) {
        p.action = Kit::MakeButton(buttons, actionOperation, actionCaption, ButtonStyle::ePrimary, "INVALID");
        p.action->node()->size.x = 260;
    }
    return p;
}

std::string ReplicatorSubScreen::SlotName(const Replicator* replicator) {
    // A missing replicator is treated like one without a slot: -1, which gives an empty name.
    // Slots 0 and 1 have their own names, and 2 or higher reads as gamma.
    const int slot = replicator ? ReplicatorDB::GetReplicatorSlotByUID(replicator->key()) : -1;
    if (slot < 0) return "";
    return Strings::Get(slot == 0   ? "hub.replicator.alpha"
                        : slot == 1 ? "hub.replicator.beta"
                                    : "hub.replicator.gamma");
}

// Works only when the Modal component sits on the same node as the body; with a null body or no
// Modal there, the call does nothing.
void ReplicatorSubScreen::ShowName(ModalBody* body, const Replicator* replicator) {
    if (Modal* frame = body ? body->node()->GetComponent<Modal>() : nullptr)
        frame->OverrideModalHeaderText(SlotName(replicator));
}

} // namespace korvane
