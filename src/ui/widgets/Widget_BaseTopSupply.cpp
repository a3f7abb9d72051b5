/*
 * Copies the current player's supplies into the label every frame, if there is a label.
 */
#include "ui/widgets/Widget_BaseTopSupply.h"

#include <string>

#include "platform/Label.h"
#include "state/Player.h"

namespace korvane {

void Widget_BaseTopSupply::Update(float) {
    if (Label* l = countText.get()) l->SetText(std::to_string(Player::Current().supplies()));
}

} // namespace korvane
