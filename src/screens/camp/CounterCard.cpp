#include "screens/camp/CounterCard.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "ui/kit/Kit.h"

namespace korvane {

Label* CounterCard::Build(Node* parent, const std::string& name, const std::string& icon, const std::string& caption) {
    Node* card = Kit::Panel(parent, name, PanelStyle::eCard);
    // Placed by fractions of the card, so it reads the same at any size.
    Image* picture = Kit::Picture(card, "Icon", icon);
    picture->node()->SetAnchors({0.5f, 0.08f}, {0.5f, 0.36f});
    picture->node()->size = {84, 0};
    Label* number = Kit::Text(card, "Value", TextClass::eDisplay, "0");
    number->node()->SetAnchors({0.05f, 0.38f}, {0.95f, 0.74f});
    Label* text = Kit::Text(card, "Caption", TextClass::eCaption, caption);
    text->node()->SetAnchors({0.05f, 0.76f}, {0.95f, 0.92f});
    return number;
}

} // namespace korvane
