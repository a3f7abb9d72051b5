#pragma once
#include "platform/Component.h"

namespace korvane {

// A marked place on a screen (a card slot of the combat table): its anchors and rotation
// describe where a card moved there should sit.
class LocationTarget : public Component {
public:
    // Its rect settles when it is created, so movers read final anchors.
    void Awake() override;
    std::string TypeName() const override { return "LocationTarget"; }
};

} // namespace korvane
