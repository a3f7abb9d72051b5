#pragma once
#include "platform/Component.h"

namespace korvane {

class GameTab;
class Label;

// The live count of the camp's troops.
class GameTabTroopWidget : public Component {
public:
    Ref<Label> troopCountText;
    Ref<GameTab> myGameTab;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "GameTabTroopWidget"; }
};

} // namespace korvane
