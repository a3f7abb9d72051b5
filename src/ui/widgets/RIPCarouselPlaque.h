#pragma once
#include <memory>

#include "platform/Component.h"

namespace korvane {

class InstanceCard;

// One plaque of the fallen troops roll: the troops summary's own plaque derives from it and
// shows the troop it is given.
class RIPCarouselPlaque : public Component {
public:
    virtual void BindTroop(const std::shared_ptr<InstanceCard>& troop) = 0;
    std::string TypeName() const override { return "RIPCarouselPlaque"; }
};

} // namespace korvane
