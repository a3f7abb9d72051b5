/*
 * Shows one schematic as a card to tap: the picture of the tool it makes, with the schematic's own
 * name and description. Build creates the card, BindSchematic fills it, and a tap raises
 * onSelected with the widget. Only the schematic's key is kept, so schematicCard() looks the card
 * up again whenever it is asked.
 */
#include "screens/camp/Modal_Replicator_Status_SchematicScroll_Widget.h"

#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "screens/camp/SchematicImageSelfUpdater.h"
#include "ui/kit/Kit.h"

namespace korvane {

// Null is accepted: name and description become empty and the count 0. Binding again replaces all
// that an earlier schematic left behind.
void Modal_Replicator_Status_SchematicScroll_Widget::BindSchematic(const std::shared_ptr<const BaseCard>& schematic) {
    schematicKey = schematic ? schematic->key() : std::string();
    auto tool = schematic ? CardDB::GetBaseCardShared(schematic->linkedBaseCard()) : nullptr;
    // The tool it makes is what the player wants to see; the schematic's own art when the
    // tool is not in the catalogue.
    if (SchematicImageSelfUpdater* picture = schematicImage.get())
        picture->BindSchematic(tool ? tool.get() : schematic.get());
    if (Label* l = schematicName.get()) l->SetText(schematic ? schematic->basename() : "");
    if (Label* l = schematicDescription.get()) l->SetText(schematic ? schematic->baseDescription() : "");
    // Counts single cards, not kinds: three alive tool cards with the linked key give 3. The key
    // alone is compared, so this works even when the tool is not in the catalogue. The number
    // dates from this call and does not follow cards gained later.
    _toolCount = 0;
    if (schematic)
        for (const Guid& key : CardDB::GetMyCardsByType_Alive(CardType::Tool))
            if (auto card = CardDB::GetInstanceCard(key); card && card->basecardkey() == schematic->linkedBaseCard())
                ++_toolCount;
    if (Label* l = schematicCount.get()) l->SetText(std::to_string(_toolCount));
}

std::shared_ptr<const BaseCard> Modal_Replicator_Status_SchematicScroll_Widget::schematicCard() const {
    return CardDB::GetBaseCardShared(schematicKey);
}

Modal_Replicator_Status_SchematicScroll_Widget* Modal_Replicator_Status_SchematicScroll_Widget::Build(
    Node* parent, const std::string& name) {
    Node* root = parent->CreateChild(name, false);
    root->Stretch();
    auto* w = root->AddComponent<Modal_Replicator_Status_SchematicScroll_Widget>();
    Button* tap = Kit::TouchArea(root, "SelectSchematic", "");
    tap->node()->Stretch();
    Node* card = Kit::Panel(tap->node(), "Panel", PanelStyle::eCard);
    card->Stretch();
    // The tool's picture in its card shape, on a blueprint-dark plate.
    Node* plate = Kit::Panel(card, "Plate", PanelStyle::eInset);
    // The areas are fractions of the card's height and follow one another without overlap: plate
    // 0.05 to 0.52, name 0.54 to 0.66, description 0.67 to 0.96. Moving one edge means checking
    // its neighbour.
    plate->SetAnchors({0.08f, 0.05f}, {0.92f, 0.52f});
    plate->size = {0, 0};
    Image* picture = Kit::Picture(plate, "Picture", "card_fallback");
    picture->node()->Stretch(6);
    auto* updater = picture->node()->AddComponent<SchematicImageSelfUpdater>();
    updater->image = picture;
    w->schematicImage = updater;

    Label* title = Kit::Text(card, "Name", TextClass::eSubheader);
    title->node()->SetAnchors({0.06f, 0.54f}, {0.94f, 0.66f});
    title->node()->size = {0, 0};
    title->SetColor(Theme::kBrass);
    w->schematicName = title;
    Label* description = Kit::Text(card, "Description", TextClass::eCaption);
    description->node()->SetAnchors({0.07f, 0.67f}, {0.93f, 0.96f});
    description->node()->size = {0, 0};
    // Aligned to the top, so a short description stays close under the name.
    description->SetAlignment(Label::HAlign::eCenter, Label::VAlign::eTop);
    w->schematicDescription = description;
    Label* count = Kit::Text(card, "Count", TextClass::eSmall);
    count->node()->SetActive(false);
    w->schematicCount = count;

    w->button = tap;
    tap->onClick.Add(w, [w] { w->onSelected.Invoke(w); });
    root->SetActive(true);
    return w;
}

} // namespace korvane
