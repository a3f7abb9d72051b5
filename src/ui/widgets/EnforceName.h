#pragma once
#include "platform/Component.h"

namespace korvane {

// Kept a node's name as the tools expect while a layout was edited; nothing at run time.
class EnforceName : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "EnforceName"; }
};

} // namespace korvane
