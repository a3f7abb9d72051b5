#pragma once
#include <functional>

#include "platform/Component.h"

namespace korvane {

class Carousel;
class Widget_ReplicatorStatus;

// The camp's replicators on the Base tab: a carousel with one status widget per replicator,
// kept in step with the replicators every frame.
class GameTabToolsWidget : public Component {
public:
    Ref<Carousel> widgetCarousel;
    std::function<Widget_ReplicatorStatus*(Node* parent)> replicatorWidgetTemplate;

    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "GameTabToolsWidget"; }
};

} // namespace korvane
