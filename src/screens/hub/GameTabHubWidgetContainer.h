#pragma once
#include "screens/hub/GameTabHubWidget.h"

namespace korvane {

// One slot of a hub list: holds one widget, or none.
class GameTabHubWidgetContainer : public Component {
public:
    GameTabHubWidget* myWidget() const { return _myWidget.get(); }
    // Makes the widget as its child when it holds none; null when it already holds one.
    GameTabHubWidget* CreateWidget(const GameTabHubWidget::Template& widgetTemplate);
    void DestroyMyWidget();

    // A container made from a template starts empty.
    void Awake() override { DestroyMyWidget(); }
    std::string TypeName() const override { return "GameTabHubWidgetContainer"; }

private:
    Ref<GameTabHubWidget> _myWidget;
};

} // namespace korvane
