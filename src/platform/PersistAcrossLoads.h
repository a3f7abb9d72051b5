#pragma once
#include "platform/Component.h"

namespace korvane {

// Keeps its node's root when a scene replaces the loaded ones.
class PersistAcrossLoads : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "PersistAcrossLoads"; }
};

} // namespace korvane
