#pragma once
#include <functional>

#include "platform/Component.h"

namespace korvane {

// Base of every widget of the hub's lists (a mission, a suit header, a row of cards).
class GameTabHubWidget : public Component {
public:
    // Makes a widget of one kind under a parent, filling it.
    using Template = std::function<GameTabHubWidget*(Node* parent)>;
    std::string TypeName() const override { return "GameTabHubWidget"; }
};

} // namespace korvane
