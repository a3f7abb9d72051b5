#include "ui/widgets/RotateContinual.h"

#include <cmath>

#include "platform/Node.h"

namespace korvane {

void RotateContinual::Update(float dt) {
    // Our nodes turn in the screen's plane only.
    node()->rotation = std::fmod(node()->rotation + rotationPerSecond.z * dt, 360.0f);
}

} // namespace korvane
