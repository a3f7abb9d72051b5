/*
 * Fills and empties one slot: the template builds its widget under this node, and destroying that
 * widget also clears the reference, so the slot can be filled again.
 */
#include "screens/hub/GameTabHubWidgetContainer.h"

#include "platform/Node.h"

namespace korvane {

GameTabHubWidget* GameTabHubWidgetContainer::CreateWidget(const GameTabHubWidget::Template& widgetTemplate) {
    if (_myWidget || !widgetTemplate) return nullptr;
    _myWidget = widgetTemplate(node());
    return _myWidget.get();
}

void GameTabHubWidgetContainer::DestroyMyWidget() {
    if (GameTabHubWidget* w = _myWidget.get()) w->node()->Destroy();
    _myWidget = nullptr;
}

} // namespace korvane
