#pragma once
#include "platform/Component.h"

namespace korvane {

// Marks its node as the managers' root.
class ManagerRoot : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "ManagerRoot"; }
};

} // namespace korvane
