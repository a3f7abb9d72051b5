#pragma once
#include "platform/Component.h"

namespace korvane {

// Keeps a panel that is turned by 90 degrees filling its parent: while enabled it owns the
// panel's anchors, position and size, centred with its width and height swapped.
class Rotate90AndResizeToMatch : public Component {
public:
    void SetDirty() { _dirty = true; }
    void OnEnable() override { _dirty = true; }
    void Layout() override;
    std::string TypeName() const override { return "Rotate90AndResizeToMatch"; }

private:
    bool _dirty = true;
};

} // namespace korvane
