#pragma once
#include "platform/ScrollView.h"

namespace korvane {

class Carousel;

// The viewport of a carousel: it scrolls only as the carousel moves it, and hands a drag
// (also one that starts on a widget's button) to the carousel as a swipe.
class CarouselSwipeArea : public ScrollView {
public:
    Ref<Carousel> carousel;

    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnScroll(Vec2 delta) override {}
    std::string TypeName() const override { return "CarouselSwipeArea"; }
};

} // namespace korvane
