#pragma once
#include "platform/Component.h"
#include "platform/Tween.h"

namespace korvane {

class LocationTarget;

// A panel (a card view) that can be put at, or moved to, a marked place: it takes the
// target's anchors and rotation. A new move replaces the one under way.
class LocationTargetMover : public Component {
public:
    void SetToLocationTarget(const LocationTarget* target);
    // The anchors move over `tweenTime`, the rotation over a fifth of it.
    void TweenToLocationTarget(const LocationTarget* target, float tweenTime);
    bool moving() const { return _anchors.IsActive() || _rotation.IsActive(); }
    void StopMoving();
    std::string TypeName() const override { return "LocationTargetMover"; }

private:
    TweenHandle _anchors;
    TweenHandle _rotation;
};

} // namespace korvane
