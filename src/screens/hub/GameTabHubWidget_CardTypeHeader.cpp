/*
 * Turns a suit's name into the header's title and its line of strengths. The name serves as a key:
 * once recognised it is lower-cased into string table keys, and the text found there is what the
 * player sees. Build lays out the band and stores the image and labels that UpdateType fills
 * later.
 */
#include "screens/hub/GameTabHubWidget_CardTypeHeader.h"

#include <cctype>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
std::string Upper(std::string s) {
    // The cast matters: std::toupper is undefined for negative values other than EOF, which a
    // plain char above 127 can be.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// The match is exact and case-sensitive, so "melee" is not taken for a suit.
bool IsSuitName(const std::string& text) {
    return text == "Ranged" || text == "Melee" || text == "Tank" || text == "Support";
}
} // namespace

std::string GameTabHubWidget_CardTypeHeader::DescriptionFor(const std::string& text) {
    // "Tank" looks up "hub.suit.tank.strengths"; an unrecognised name gets the shared unknown
    // entry, so no key is built from arbitrary text.
    return Strings::Get(IsSuitName(text) ? "hub.suit." + Lower(text) + ".strengths" : "hub.suit.unknown.strengths");
}

void GameTabHubWidget_CardTypeHeader::UpdateType(const std::shared_ptr<Sprite>& sprite, const std::string& text) {
    if (Image* i = typeLogoImage.get()) i->sprite = sprite;
    // A name that is no suit is shown as given, in capitals, without a table lookup.
    if (Label* l = typeNameText.get()) l->SetText(Upper(IsSuitName(text) ? Strings::Get("hub.suit." + Lower(text)) : text));
    if (Label* l = typeDescriptionText.get()) l->SetText(DescriptionFor(text));
}

GameTabHubWidget* GameTabHubWidget_CardTypeHeader::Build(Node* parent) {
    Node* root = parent->CreateChild("CardTypeHeader");
    root->Stretch();
    auto* w = root->AddComponent<GameTabHubWidget_CardTypeHeader>();
    Node* band = Kit::Panel(root, "Band", PanelStyle::eHeaderBar);
    band->Stretch();
    band->GetComponent<Image>()->raycastTarget = false;
    Image* logo = Kit::Picture(band, "Logo", "");
    logo->node()->SetAnchors({0, 0.1f}, {0, 0.9f});
    logo->node()->pivot = {0, 0.5f};
    logo->node()->anchoredPosition = {Theme::kPad, 0};
    logo->node()->size = {90, 0};
    w->typeLogoImage = logo;
    Label* name = Kit::Text(band, "Name", TextClass::eHeader);
    name->node()->SetAnchors({0, 0}, {0.46f, 1});
    // With the right edge held by the pivot, the text starts 110 past the padding: 90 for the logo
    // and 20 of space.
    name->node()->size = {-(Theme::kPad + 110), 0};
    name->node()->pivot = {1, 0.5f};
    name->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    w->typeNameText = name;
    Label* desc = Kit::Text(band, "Description", TextClass::eCaption);
    desc->node()->SetAnchors({0.46f, 0.12f}, {1, 0.88f});
    desc->node()->size = {-Theme::kPad, 0};
    desc->node()->pivot = {0, 0.5f};
    desc->SetAlignment(Label::HAlign::eRight, Label::VAlign::eMiddle);
    desc->SetColor(Theme::kText);
    // Two lines as written; a long line shrinks instead of wrapping to a third.
    desc->SetWrap(false);
    w->typeDescriptionText = desc;
    return w;
}

} // namespace korvane
