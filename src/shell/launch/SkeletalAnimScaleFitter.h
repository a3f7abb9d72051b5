#pragma once
#include "platform/Component.h"
#include "platform/Geometry.h"

namespace korvane {

// On a skeletal animation whose parent is a rectangular panel: keeps the animation at the
// panel's centre and scales its reference frame (`referenceDimensions`, the size it was drawn
// for) to the panel, width and height each, whenever it is enabled or the panel's size changes.
class SkeletalAnimScaleFitter : public Component {
public:
    Vec2 referenceDimensions{600.0f, 600.0f};

    void OnEnable() override;
    void OnDisable() override;
    void Layout() override;
    std::string TypeName() const override { return "SkeletalAnimScaleFitter"; }

    // Fits now; true when the scale was written (it is only when it differs).
    bool Fit();

private:
    Vec2 _fittedFor{-1.0f, -1.0f};
};

} // namespace korvane
