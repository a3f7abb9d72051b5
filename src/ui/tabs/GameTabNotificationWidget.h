#pragma once
#include <functional>

#include "platform/Component.h"

namespace korvane {

class Carousel;

// A carousel of notices on a tab. Before its first frame it hides its placeholder notice and
// puts two live copies of it into the carousel.
class GameTabNotificationWidget : public Component {
public:
    Ref<Carousel> widgetCarousel;
    Ref<Node> placeholderWidget;
    // Makes a copy of the placeholder under a parent (`copy` counts the copies from 0).
    std::function<Node*(Node* parent, int copy)> placeholderTemplate;

    void Start() override;
    std::string TypeName() const override { return "GameTabNotificationWidget"; }
};

} // namespace korvane
