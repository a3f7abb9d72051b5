// Carousels (sliding by themselves, swiped, stepped by their arrows), the fallen troops'
// roll and the movers that put cards in marked places.
#include "CardFixture.h"

#include "platform/Input.h"
#include "platform/ScrollView.h"
#include "ui/widgets/Carousel.h"
#include "ui/widgets/LocationTarget.h"
#include "ui/widgets/LocationTargetMover.h"
#include "ui/widgets/RIPCarousel.h"
#include "ui/widgets/RIPCarouselPlaque.h"

namespace korvane::testing {
namespace {

class CarouselTest : public UiFixture {
protected:
    Carousel* carousel = nullptr;
    std::vector<Node*> widgets;

    // The direction is set before the first frame runs. Widgets are made as children of the panel
    // and then handed to the carousel, and the closing frame lets the carousel lay them out before
    // a test measures anything.
    void Make(int count, bool reverse = false) {
        Node* panel = engine->CreateNode("Panel");
        panel->Place({0.5f, 0.5f}, {0, 0}, {600, 200});
        carousel = Carousel::Build(panel, "Carousel", CarouselDirection::eHorizontal, true);
        carousel->reverseDirection = reverse;
        for (int i = 0; i < count; ++i) {
            Node* w = panel->CreateChild("W" + std::to_string(i));
            w->Stretch();
            w->AddComponent<Image>(Color::White());
            widgets.push_back(w);
            carousel->AddWidget(w);
        }
        Frames(1);
    }
    // Where the widget lies in the viewport: 0 in view, 1 one length to the right.
    float Place(Node* w) const {
        // The distance between the two left edges is divided by the view's width, so the result
        // does not depend on where the panel lies. With a view 600 wide starting at x 60, a widget
        // at x 660 gives 1 and one at x -540 gives -1.
        RectF view = carousel->drivenScrollView->node()->ScreenBounds();
        return (w->ScreenBounds().x - view.x) / view.w;
    }
    // Presses at the middle of the screen and moves in equal steps with a frame after each, so the
    // carousel sees a moving pointer and not one jump. With dx -400 and six steps the first move
    // goes from x 360 to about 293. The last move already reaches the end point, so the release
    // adds no distance.
    void Drag(float dx, int steps = 6) {
        Vec2 c{360, 640};
        engine->input().PointerDown(c);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine->input().PointerMove({c.x + dx * float(i) / float(steps), c.y});
            Frames(1);
        }
        engine->input().PointerUp({c.x + dx, c.y});
        Frames(1);
    }
};

TEST_F(CarouselTest, ASingleWidgetNeverSlides) {
    Make(1);
    // Ten seconds at 60 frames a second, long enough for three automatic slides if a lone widget
    // were allowed to move.
    Frames(600);
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 0.0f);
    EXPECT_NEAR(Place(widgets[0]), 0.0f, 0.001f);
    EXPECT_FALSE(carousel->node()->Find("SlideToNext")->activeSelf()) << "no arrows with nowhere to go";
}

TEST_F(CarouselTest, AddingAWidgetTwiceChangesNothingAndThePastTheEndIndexIsEmpty) {
    Make(3);
    // A widget already held and a null must both leave the count at three and the order as it was,
    // which the index checks then confirm at both ends of the range.
    carousel->AddWidget(widgets[1]);
    carousel->AddWidget(nullptr);
    EXPECT_EQ(carousel->widgetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(carousel->WidgetByIndex(i), widgets[size_t(i)]);
    EXPECT_EQ(carousel->WidgetByIndex(3), nullptr);
    EXPECT_EQ(carousel->WidgetByIndex(-1), nullptr);
}

TEST_F(CarouselTest, EachWidgetShowsTwoSecondsThenTheNextSlidesInAndTheOrderWrapsRound) {
    Make(3);
    for (int slide = 0; slide < 3; ++slide) {
        SCOPED_TRACE(slide);
        Node* shown = widgets[size_t(slide)];
        // The modulo makes the first widget follow the last: at slide 2 the next index is 3 % 3 =
        // 0.
        Node* next = widgets[size_t((slide + 1) % 3)];
        const uint64_t start = engine->frameCount();
        // 110 frames are 1.83 s, just short of the two second rest. The 30 that follow bring the
        // total to 2.33 s, about halfway through the 0.7 s slide, which is why the widget must lie
        // strictly between its resting place and one length to the left.
        Frames(110);  // resting
        EXPECT_NEAR(Place(shown), 0.0f, 0.01f);
        EXPECT_NEAR(Place(next), 1.0f, 0.01f);
        Frames(30);  // sliding
        EXPECT_GT(Place(shown), -1.0f);
        EXPECT_LT(Place(shown), -0.05f);
        // By now 140 frames have passed and the slide should end near frame 162, so a limit of 60
        // more leaves room. The assertion stops the test here, because later rounds measure from
        // this moment.
        ASSERT_TRUE(engine->RunUntil([&] { return carousel->ShownWidget() == next; }, 60));
        // Two seconds at rest and 0.7 s of sliding, give or take the frames between.
        EXPECT_NEAR(double(engine->frameCount() - start), 2.7 * 60, 4.0);
        EXPECT_NEAR(Place(next), 0.0f, 0.01f);
    }
    EXPECT_EQ(carousel->contentOffset(), 0) << "three slides bring back the order of addition";
    EXPECT_EQ(carousel->ShownWidget(), widgets[0]);
}

TEST_F(CarouselTest, AReversedCarouselBringsThePreviousWidgetIn) {
    Make(3, true);
    // One cycle takes about 162 frames, so 170 sees one slide finished and the next rest barely
    // begun. Going backwards from widget 0 wraps round to widget 2.
    Frames(170);
    EXPECT_EQ(carousel->ShownWidget(), widgets[2]);
    EXPECT_NEAR(Place(widgets[2]), 0.0f, 0.01f);
}

TEST_F(CarouselTest, ASwipePastHalfWayMovesOnAndAShortOneSpringsBack) {
    Make(3);
    Drag(-400);  // two thirds of the view, leftward: the next widget
    // Half a second is enough for the view to settle and well below the two second rest, so no
    // automatic slide can be mistaken for the effect of the swipe.
    Frames(30);
    EXPECT_EQ(carousel->ShownWidget(), widgets[1]);
    EXPECT_NEAR(Place(widgets[1]), 0.0f, 0.01f);
    Drag(-120);  // a fifth: back where it was
    Frames(30);
    EXPECT_EQ(carousel->ShownWidget(), widgets[1]);
    EXPECT_NEAR(Place(widgets[1]), 0.0f, 0.01f);
    Drag(400);  // rightward: the one before
    Frames(30);
    EXPECT_EQ(carousel->ShownWidget(), widgets[0]);
    // After a swipe the carousel rests its full pause before sliding by itself.
    Frames(80);
    // With the release frame, 111 frames have passed since the last drag, under the 120 of a full
    // rest. About 195 have passed since the carousel was built, so a rest that had not been
    // restarted by the swipes would already have ended in a slide.
    EXPECT_EQ(carousel->ShownWidget(), widgets[0]);
    EXPECT_NEAR(Place(widgets[0]), 0.0f, 0.01f);
}

TEST_F(CarouselTest, TheArrowsStepOneWidgetEachWay) {
    Make(3);
    engine->input().TapNode(carousel->node()->Find("SlideToNext"));
    Frames(30);
    EXPECT_EQ(carousel->ShownWidget(), widgets[1]);
    engine->input().TapNode(carousel->node()->Find("SlideToPrevious"));
    Frames(30);
    EXPECT_EQ(carousel->ShownWidget(), widgets[0]);
    engine->input().TapNode(carousel->node()->Find("SlideToPrevious"));
    Frames(30);
    // Stepping back from the first widget wraps round to the last.
    EXPECT_EQ(carousel->ShownWidget(), widgets[2]);
    carousel->RemoveAllWidgets();
    Frames(1);
    EXPECT_EQ(carousel->widgetCount(), 0);
    EXPECT_FLOAT_EQ(carousel->ScrollPosition(), 0.0f);
}

// --- the fallen troops' roll

class TestPlaque : public RIPCarouselPlaque {
public:
    std::shared_ptr<InstanceCard> troop;
    // Keeps the troop it is given, so a test can read which one the roll assigned to each plaque.
    void BindTroop(const std::shared_ptr<InstanceCard>& t) override { troop = t; }
};

class RIPCarouselTest : public CardFixture {
protected:
    RIPCarousel* roll = nullptr;
    // The troops have to fall and the plaques have to be in place before RefreshRoll, which hands
    // the one to the other. Each fallen troop is a fresh card that is demolished at once.
    void Make(int fallen) {
        for (int i = 0; i < fallen; ++i) Card("troop_melee_brawler")->DemolishCard();
        Node* panel = engine->CreateNode("Roll");
        panel->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
        Node* area = panel->CreateChild("Driven");
        area->Stretch();
        roll = panel->AddComponent<RIPCarousel>();
        roll->drivenArea = area;
        for (int i = 0; i < RIPCarousel::kPlaqueCount; ++i)
            roll->widgets.push_back(area->CreateChild("Plaque" + std::to_string(i))->AddComponent<TestPlaque>());
        roll->RefreshRoll();
    }
    // The static cast holds because Make fills the list with TestPlaque objects and nothing else.
    TestPlaque* Plaque(int i) { return static_cast<TestPlaque*>(roll->widgets[size_t(i)].get()); }
};

TEST_F(RIPCarouselTest, FourFallenStandStill) {
    Make(4);
    EXPECT_TRUE(Plaque(3)->node()->activeSelf());
    EXPECT_FALSE(Plaque(4)->node()->activeSelf());
    auto first = Plaque(0)->troop;
    // Three seconds would be more than four slots at the 0.7 s pace of a moving roll, so an
    // unchanged offset, position and first troop show that it stands still.
    Frames(180);
    EXPECT_EQ(roll->currentWidgetDisplayOffset, 0);
    EXPECT_FLOAT_EQ(roll->drivenArea->anchoredPosition.y, 0.0f);
    EXPECT_EQ(Plaque(0)->troop, first);
}

TEST_F(RIPCarouselTest, FiveFallenCreepUpASlotEveryPointSevenSecondsAndCycleThroughAll) {
    Make(5);
    std::vector<std::shared_ptr<InstanceCard>> seen;
    Frames(21);  // half a slot in: well clear of the moment a name moves on
    for (int step = 0; step < 6; ++step) {
        seen.push_back(Plaque(0)->troop);
        Frames(42);  // 0.7 s
    }
    // The sixth sample is compared with entry 5 % 5 = 0, so the roll must come back to its first
    // troop after showing all five.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(seen[size_t(i)], roll->troopsDisplayed[size_t(i % 5)]) << i;
    EXPECT_LT(roll->drivenArea->anchoredPosition.y, 1.0f);
    // The samples end half a slot in, at frame 273. Twenty more frames reach 293, just short of
    // the seventh slot boundary at 294, where the upward shift is near its largest. Negative y is
    // upward.
    Frames(20);
    EXPECT_LT(roll->drivenArea->anchoredPosition.y, -1.0f) << "moving upward";
    roll->ClearRoll();
    EXPECT_TRUE(roll->troopsDisplayed.empty());
}

// --- movers

TEST_F(UiFixture, AMoverTakesItsTargetsPlaceAtOnceOrOverTimeAndANewMoveReplacesTheOld) {
    Node* table = engine->CreateNode("Table");
    table->Stretch();
    auto target = [&](const char* name, Vec2 a0, Vec2 a1, float rot) {
        Node* n = table->CreateChild(name);
        n->SetAnchors(a0, a1);
        n->rotation = rot;
        return n->AddComponent<LocationTarget>();
    };
    LocationTarget* left = target("Left", {0.1f, 0.6f}, {0.3f, 0.8f}, -8);
    LocationTarget* right = target("Right", {0.7f, 0.1f}, {0.9f, 0.3f}, 12);
    Node* card = table->CreateChild("Card");
    auto* mover = card->AddComponent<LocationTargetMover>();
    mover->SetToLocationTarget(left);
    EXPECT_EQ(card->anchorMin, (Vec2{0.1f, 0.6f}));
    EXPECT_EQ(card->anchorMax, (Vec2{0.3f, 0.8f}));
    EXPECT_FLOAT_EQ(card->rotation, -8.0f);
    // A null target leaves the card as it was last placed.
    mover->SetToLocationTarget(nullptr);
    EXPECT_FLOAT_EQ(card->rotation, -8.0f);

    mover->TweenToLocationTarget(right, 1.0f);
    Frames(15);  // a quarter: the turn is done in a fifth
    EXPECT_FLOAT_EQ(card->rotation, 12.0f);
    EXPECT_GT(card->anchorMin.x, 0.1f);
    EXPECT_LT(card->anchorMin.x, 0.7f);
    // Starts while the move to the right still has 45 of its 60 frames to go. After 40 more frames
    // that first move would still be running, so a card resting exactly on the left target shows
    // that it was dropped and not merely outlasted.
    mover->TweenToLocationTarget(left, 0.5f);
    Frames(40);
    EXPECT_FALSE(mover->moving());
    EXPECT_NEAR(card->anchorMin.x, 0.1f, 1e-4f);
    EXPECT_NEAR(card->anchorMax.y, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(card->rotation, -8.0f);
}

} // namespace
} // namespace korvane::testing
