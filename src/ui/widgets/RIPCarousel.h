#pragma once
#include <memory>
#include <vector>

#include "core/Utility.h"
#include "platform/Component.h"

namespace korvane {

class InstanceCard;
class RIPCarouselPlaque;

// The roll of fallen troops on the troops summary: five plaques stacked in a panel that
// creeps upward one slot every 0.7 s, the names cycling through every troop that died.
// With four or fewer fallen troops the roll stands still.
class RIPCarousel : public Component {
public:
    static Utility::ConditionalDebug DEBUG_RIPCAROUSEL;
    static constexpr int kPlaqueCount = 5;

    Ref<Node> drivenArea;
    std::vector<Ref<RIPCarouselPlaque>> widgets;  // exactly kPlaqueCount
    std::vector<std::shared_ptr<InstanceCard>> troopsDisplayed;
    int currentWidgetDisplayOffset = 0;
    float secondsPerSlide = 0.7f;
    float currentDrivenDelta = 0.0f;

    void RefreshRoll();
    void ClearRoll();
    void UpdateWidgetsForOffset(int delta);

    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "RIPCarousel"; }

private:
    void UpdateDisplay(float elapsedSeconds);
};

} // namespace korvane
