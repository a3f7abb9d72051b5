/*
 * Builds a memorial plaque and fills it from a fallen troop's card. Build creates the picture and
 * the two labels and hands the labels to the component; ConnectTroop, also reached through
 * BindTroop, then writes the texts. A plaque can be bound again at any time, since each call
 * replaces both texts.
 */
#include "screens/camp/Modal_Troops_Widget_RIP.h"

#include "content/KorvaneUtility.h"
#include "core/EnumNames.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
std::string SuitName(Suit suit) {
    switch (suit) {
    case Suit::Melee: return Strings::Get("hub.suit.melee");
    case Suit::Tank: return Strings::Get("hub.suit.tank");
    case Suit::Support: return Strings::Get("hub.suit.support");
    case Suit::Ranged: return Strings::Get("hub.suit.ranged");
    }
    // Reached only by a value outside the four suits; the detail line then shows the rank without
    // a suit name.
    return "";
}
} // namespace

// A null troop blanks both labels, so a reused plaque does not keep the previous name.
void Modal_Troops_Widget_RIP::ConnectTroop(const std::shared_ptr<InstanceCard>& deadTroop) {
    if (Label* l = troopNameText.get()) Kit::SetPlainText(l, deadTroop ? deadTroop->specificName() : "");
    if (Label* l = troopDetailText.get())
        l->SetText(deadTroop ? SuitName(deadTroop->suit()) + "  " + KorvaneUtility::RankToString(deadTroop->rank())
                             : "");
}

Modal_Troops_Widget_RIP* Modal_Troops_Widget_RIP::Build(Node* parent, const std::string& name) {
    Node* root = parent->CreateChild(name, false);
    auto* plate = root->AddComponent<Image>();
    plate->SetSpriteByName("ui_rip_plaque");
    plate->SetSlice(20);
    plate->raycastTarget = false;
    Image* icon = Kit::Picture(root, "Icon", "icon_fallen");
    // Equal horizontal anchors make the width a fixed 52, while the vertical anchors stretch the
    // height to 72% of the plaque.
    icon->node()->SetAnchors({0, 0.14f}, {0, 0.86f});
    icon->node()->pivot = {0, 0.5f};
    icon->node()->anchoredPosition = {16, 0};
    icon->node()->size = {52, 0};
    Label* nameText = Kit::Text(root, "Name", TextClass::eSubheader);
    nameText->node()->SetAnchors({0, 0.1f}, {0.66f, 0.9f});
    nameText->node()->pivot = {0, 0.5f};
    nameText->node()->anchoredPosition = {84, 0};
    // The negative width offsets the shift of 84, so the right edge stays at 66% of the plaque. At
    // a width of 600 the name runs from 84 to 396, clear of the icon, which ends at 68.
    nameText->node()->size = {-84, 0};
    nameText->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    nameText->SetColor(Theme::kBone);
    Label* detail = Kit::Text(root, "Detail", TextClass::eCaption);
    detail->node()->SetAnchors({0.66f, 0.1f}, {1, 0.9f});
    detail->node()->size = {-24, 0};
    detail->node()->pivot = {0, 0.5f};
    detail->SetAlignment(Label::HAlign::eRight, Label::VAlign::eMiddle);
    detail->SetColor(Theme::kBrass);
    auto* w = root->AddComponent<Modal_Troops_Widget_RIP>();
    w->troopNameText = nameText;
    w->troopDetailText = detail;
    // Activated last, once the component holds both labels.
    root->SetActive(true);
    return w;
}

} // namespace korvane
