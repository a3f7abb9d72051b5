/*
 * Shows one pack offer with its price in supplies and reports a tap to its owner. Build creates
 * the controls, SetOffer stores the offer and fills the labels, and SelectPurchase passes the box
 * itself to OnSelectPurchase. The owner reads the pack ID and cost from the box's public fields.
 */
#include "screens/camp/Widget_Troops_Box.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Widget_Troops_Box* Widget_Troops_Box::Build(Node* parent, const std::string& name) {
    Node* box = Kit::Panel(parent, name, PanelStyle::eCard);
    Image* art = Kit::Picture(box, "Art", "icon_troops");
    art->node()->Place({0, 0.5f}, {30, 0}, {130, 130});
    Label* title = Kit::Text(box, "Title", TextClass::eHeader);
    title->node()->Place({0, 0}, {180, 22}, {390, 48});
    title->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    Label* description = Kit::Text(box, "Description", TextClass::eCaption);
    description->node()->Place({0, 0}, {180, 72}, {250, 130});
    description->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
    Button* buy = Kit::MakeButton(box, "SelectPurchase", "", ButtonStyle::ePrimary, "button_troop");
    buy->node()->Place({1, 1}, {-22, -22}, {170, 84});
    Image* coin = Kit::Picture(buy->node(), "Icon", "icon_supplies");
    coin->node()->Place({0, 0.5f}, {16, -3}, {44, 44});
    Label* price = Kit::CaptionOf(buy);
    // Narrows the caption and shifts it right to make room for the supplies icon, which covers x
    // 16 to 60 of the 170-wide button.
    price->node()->size = {-70, -24};
    price->node()->anchoredPosition = {24, -3};
    auto* w = box->AddComponent<Widget_Troops_Box>();
    w->priceText = price;
    w->titleText = title;
    w->descriptionText = description;
    buy->onClick.Add(w, [w] { w->SelectPurchase(); });
    return w;
}

void Widget_Troops_Box::SetOffer(const std::string& lootboxid, int supplyCost, const std::string& boxname,
                                 const std::string& description) {
    // The ID and cost are kept apart from the labels, so the offer is complete even if a label is
    // missing.
    offeredPackID = lootboxid;
    offeredPackCost = supplyCost;
    if (Label* l = priceText.get()) l->SetText(std::to_string(supplyCost));
    if (Label* l = descriptionText.get()) l->SetText(description);
    if (Label* l = titleText.get()) l->SetText(boxname);
}

// Neither checks nor deducts supplies; that is left to the listener. Without a listener a tap has
// no effect.
void Widget_Troops_Box::SelectPurchase() {
    if (OnSelectPurchase) OnSelectPurchase(this);
}

} // namespace korvane
