#pragma once
#include "platform/Component.h"

namespace korvane {

// One slot of a carousel: holds exactly one widget.
class CarouselWidgetContainer : public Component {
public:
    Node* myWidget() const { return _myWidget.get(); }
    // Lets go of any widget it held (it is moved out, not destroyed), then holds this one as
    // its child, keeping the widget's own placement.
    void AddWidget(Node* newWidget);
    std::string TypeName() const override { return "CarouselWidgetContainer"; }

private:
    Ref<Node> _myWidget;
};

} // namespace korvane
