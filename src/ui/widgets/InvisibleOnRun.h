#pragma once
#include "platform/Component.h"

namespace korvane {

// A panel that is seen while a layout is edited and clear when the game runs (a touch area
// drawn as a box to place it): before its first frame its group and image go transparent.
class InvisibleOnRun : public Component {
public:
    void Start() override;
    std::string TypeName() const override { return "InvisibleOnRun"; }
};

} // namespace korvane
