/*
 * Swaps the widget a slot holds, detaching the old one only if it is still the slot's child.
 */
#include "ui/widgets/CarouselWidgetContainer.h"

#include "platform/Node.h"

namespace korvane {

void CarouselWidgetContainer::AddWidget(Node* newWidget) {
    if (Node* old = _myWidget.get(); old && old != newWidget && old->parent() == node()) old->SetParent(nullptr);
    _myWidget = newWidget;
    if (newWidget) newWidget->SetParent(node());
}

} // namespace korvane
