// The lists' scroll view: drag, flick and coast, the mouse wheel, and rows far from the
// view switched off.
#include "UiFixture.h"

#include "platform/Image.h"
#include "platform/Input.h"
#include "ui/widgets/KineticScrollView.h"
#include "ui/widgets/TimeSpanDisplay.h"

namespace korvane::testing {
namespace {

// Sets up a 600 by 500 view over 60 rows laid 100 apart, so the content is 6000 long and the
// offset can run from 0 to 5500. The tests act on the view, run frames so that it can respond, and
// then read its offset or its rows.
class ScrollListTest : public UiFixture {
protected:
    KineticScrollView* view = nullptr;
    std::vector<Node*> rows;
    void SetUp() override {
        UiFixture::SetUp();
        Node* n = engine->CreateNode("List");
        n->Place({0.5f, 0.5f}, {0, 0}, {600, 500});
        view = n->AddComponent<KineticScrollView>();
        view->content = n->CreateChild("Content");
        view->content->size = {600, 60 * 100};
        for (int i = 0; i < 60; ++i) {
            Node* r = view->content->CreateChild("Row" + std::to_string(i));
            r->SetAnchors({0, 0}, {1, 0});
            // With the pivot at y 0, row i starts at i * 100 and ends 90 further on, numbers the
            // culling test relies on.
            r->pivot = {0.5f, 0};
            r->anchoredPosition = {0, i * 100.0f};
            r->size = {0, 90};
            r->AddComponent<Image>(Color::White());
            rows.push_back(r);
        }
        Frames(1);
    }
};

TEST_F(ScrollListTest, AFlickCoastsOnAfterTheFingerLiftsAndSlowsToAStop) {
    Vec2 p{360, 800};
    engine->input().PointerDown(p);
    Frames(1);
    // Six moves of 40 in six frames make 240 units in a tenth of a second, so the finger is still
    // moving fast when it lifts.
    for (int i = 1; i <= 6; ++i) {
        engine->input().PointerMove({p.x, p.y - 40.0f * i});
        Frames(1);
    }
    const float dragged = view->offset().y;
    // The band is 215 to 241, which allows for up to 25 units lost to the slop.
    EXPECT_NEAR(dragged, 240.0f - 12.0f, 13.0f) << "the list follows the finger (past the tap slop)";
    engine->input().PointerUp({p.x, p.y - 240});
    Frames(1);
    EXPECT_TRUE(view->coasting());
    Frames(20);
    const float coasted = view->offset().y;
    EXPECT_GT(coasted, dragged + 100.0f);
    Frames(20);
    // Compares the second 20 frames of coasting with the 21 frames just after the release.
    const float later = view->offset().y - coasted;
    EXPECT_LT(later, coasted - dragged) << "slowing down";
    Frames(240);
    EXPECT_FALSE(view->coasting());
    const float stopped = view->offset().y;
    Frames(30);
    EXPECT_FLOAT_EQ(view->offset().y, stopped);

    // A press catches it; a drag held still and released does not fling.
    engine->input().PointerDown(p);
    Frames(1);
    engine->input().PointerMove({p.x, p.y - 60});
    // Ten frames without a move let the drag's speed die away before the release.
    Frames(10);
    engine->input().PointerUp({p.x, p.y - 60});
    Frames(1);
    EXPECT_FALSE(view->coasting());
}

TEST_F(ScrollListTest, TheWheelGlidesByItsDistanceAndTheListStopsAtItsEnds) {
    engine->input().Wheel({360, 640}, {0, 180});
    Frames(1);
    EXPECT_GT(view->offset().y, 0.0f);
    EXPECT_LT(view->offset().y, 180.0f);
    Frames(30);
    EXPECT_NEAR(view->offset().y, 180.0f, 0.6f);
    // From 180 a turn of -1000 would lead to -820, so the glide has to end at 0.
    engine->input().Wheel({360, 640}, {0, -1000});
    Frames(40);
    EXPECT_FLOAT_EQ(view->offset().y, 0.0f);
    // A flick into the end stops there.
    view->ScrollToStart();
    engine->input().PointerDown({360, 500});
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        // The finger moves down the screen, which pulls towards the start, where the list already
        // is.
        engine->input().PointerMove({360, 500.0f + 50 * i});
        Frames(1);
    }
    engine->input().PointerUp({360, 700});
    Frames(5);
    EXPECT_FLOAT_EQ(view->offset().y, 0.0f);
    EXPECT_FALSE(view->coasting());
}

TEST_F(ScrollListTest, RowsFarFromTheViewAreSwitchedOffAndComeBackAsItScrolls) {
    // Half of the 500 high view adds 250, so the reach is 750: row 7 starts at 700 and stays on,
    // row 9 starts at 900 and goes off.
    view->cullBeyondViewports = 0.5f;
    Frames(1);
    // The view shows rows 0..4; half a view beyond takes in 7.
    EXPECT_TRUE(rows[0]->activeSelf());
    EXPECT_TRUE(rows[7]->activeSelf());
    EXPECT_FALSE(rows[9]->activeSelf());
    EXPECT_FALSE(rows[59]->activeSelf());
    // At the end the view covers 5500 to 6000 and the reach begins at 5250, far past row 40 at
    // 4000.
    view->SetNormalizedPosition({0, 1});
    Frames(2);
    EXPECT_TRUE(rows[59]->activeSelf());
    EXPECT_FALSE(rows[0]->activeSelf());
    EXPECT_FALSE(rows[40]->activeSelf());
}

TEST_F(UiFixture, ACountdownShowsHoursMinutesAndSecondsOnItsDigits) {
    Node* n = engine->CreateNode("Clock");
    auto* d = TimeSpanDisplay::Build(n, "Countdown");
    d->UpdateText(TimeSpan::FromSeconds(3 * 3600 + 7 * 60 + 42));
    EXPECT_EQ(d->ShownText(), "03:07:42");
    d->UpdateText(TimeSpan::FromHours(30));
    EXPECT_EQ(d->ShownText(), "30:00:00") << "no day digits: the hours count on";
}

} // namespace
} // namespace korvane::testing
