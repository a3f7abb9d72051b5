/*
 * Feeds the test objects to the carousel from one sequence that waits before each add, the first
 * included, and skips null references.
 */
#include "ui/widgets/CarouselWidgetWorkoutTest.h"

#include "platform/Node.h"
#include "ui/widgets/Carousel.h"

namespace korvane {

void CarouselWidgetWorkoutTest::Start() { StartSequence(AddOneByOne()); }

Sequence CarouselWidgetWorkoutTest::AddOneByOne() {
    for (auto& o : testObjects) {
        co_await Seconds{kSecondsBetweenAdds};
        if (Carousel* c = carousel.get())
            if (Node* n = o.get()) c->AddWidget(n);
    }
}

} // namespace korvane
