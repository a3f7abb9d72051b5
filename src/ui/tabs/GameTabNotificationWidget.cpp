/*
 * Fills a notice carousel once, at Start, with copies made by placeholderTemplate.
 */
#include "ui/tabs/GameTabNotificationWidget.h"

#include "platform/Node.h"
#include "ui/widgets/Carousel.h"

namespace korvane {

void GameTabNotificationWidget::Start() {
    Node* placeholder = placeholderWidget.get();
    if (placeholder) placeholder->SetActive(false);
    Carousel* carousel = widgetCarousel.get();
    if (!carousel || !placeholderTemplate) return;
    for (int copy = 0; copy < 2; ++copy) {
        // Copies go beside the placeholder, or under this node when it has no parent to offer; a
        // null copy is skipped.
        Node* n = placeholderTemplate(placeholder && placeholder->parent() ? placeholder->parent() : node(), copy);
        if (!n) continue;
        n->SetActive(true);
        carousel->AddWidget(n);
    }
}

} // namespace korvane
