/*
 * Passes the drag along the carousel's own axis to DragBy and the release to EndDrag, doing
 * nothing without a carousel.
 */
#include "ui/widgets/CarouselSwipeArea.h"

#include "ui/widgets/Carousel.h"

namespace korvane {

void CarouselSwipeArea::OnDrag(const PointerEvent& e) {
    if (Carousel* c = carousel.get())
        c->DragBy(c->drivenDirection == CarouselDirection::eHorizontal ? e.delta.x : e.delta.y);
}

void CarouselSwipeArea::OnPointerUp(const PointerEvent& e) {
    if (Carousel* c = carousel.get()) c->EndDrag();
}

} // namespace korvane
