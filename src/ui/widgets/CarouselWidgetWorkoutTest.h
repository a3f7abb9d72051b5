#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace korvane {

class Carousel;

// A workout for a carousel while its layout is tried out: adds its test objects to the
// carousel one every 7.5 s.
class CarouselWidgetWorkoutTest : public Component {
public:
    static constexpr double kSecondsBetweenAdds = 7.5;
    Ref<Carousel> carousel;
    std::vector<Ref<Node>> testObjects;
    void Start() override;
    std::string TypeName() const override { return "CarouselWidgetWorkoutTest"; }

private:
    Sequence AddOneByOne();
};

} // namespace korvane
