#pragma once
#include "platform/Component.h"

namespace korvane {

class Label;

// The Base tab's supplies counter: the player's supplies, kept current every frame.
class Widget_BaseTopSupply : public Component {
public:
    Ref<Label> countText;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "Widget_BaseTopSupply"; }
};

} // namespace korvane
