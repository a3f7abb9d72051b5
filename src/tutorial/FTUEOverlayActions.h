#pragma once
#include "platform/Component.h"

namespace korvane {

// A tutorial step: the behaviour one overlay carries (what it does when shown, what ends it,
// what follows). It sits on the overlay's panel.
class FTUEOverlayActions : public Component {
public:
    virtual void RequestActivate() = 0;
    std::string TypeName() const override { return "FTUEOverlayActions"; }
};

} // namespace korvane
