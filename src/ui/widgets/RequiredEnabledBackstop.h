#pragma once
#include <vector>

#include "platform/Component.h"

namespace korvane {

// Makes sure the objects it lists are switched on when it wakes (parts a layout left off
// while it was edited), then switches itself off.
class RequiredEnabledBackstop : public Component {
public:
    std::vector<Ref<Node>> requiredActive;
    void Awake() override;
    std::string TypeName() const override { return "RequiredEnabledBackstop"; }
};

} // namespace korvane
