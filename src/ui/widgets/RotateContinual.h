#pragma once
#include "platform/Component.h"

namespace korvane {

// Turns its node steadily (a spinning gear, a radar sweep). Degrees per second about each
// axis; the screen's plane turns about z.
class RotateContinual : public Component {
public:
    struct Degrees3 {
        float x = 0, y = 0, z = 0;
    };
    Degrees3 rotationPerSecond;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "RotateContinual"; }
};

} // namespace korvane
