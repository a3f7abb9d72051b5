// The small components a layout carries: parts for editing only, backstops, checks, a
// carousel workout and the turning helpers.
#include "UiFixture.h"

#include "core/LogCapture.h"
#include "platform/Image.h"
#include "ui/widgets/Carousel.h"
#include "ui/widgets/CarouselWidgetWorkoutTest.h"
#include "ui/widgets/CommentObject.h"
#include "ui/widgets/DestroyOnRun.h"
#include "ui/widgets/EnforceZeroTransform.h"
#include "ui/widgets/InvisibleOnRun.h"
#include "ui/widgets/RequiredEnabledBackstop.h"
#include "ui/widgets/Rotate90AndResizeToMatch.h"
#include "ui/widgets/RotateContinual.h"

namespace korvane::testing {
namespace {

TEST_F(UiFixture, EditingOnlyPartsGoAwayAndBackstopsSwitchOnWhatTheyList) {
    // The layout is built switched off, so its components do not act until the backstop has its
    // list and every part has its final state.
    Node* root = engine->CreateNode("Layout", nullptr, false);
    Node* sample = root->CreateChild("Sample");
    sample->AddComponent<DestroyOnRun>();
    Node* note = root->CreateChild("Note");
    note->AddComponent<CommentObject>();
    Node* box = root->CreateChild("TouchBox");
    box->AddComponent<CanvasGroup>();
    box->AddComponent<Image>(Color::Rgb(0xff00ff));
    box->AddComponent<InvisibleOnRun>();
    Node* off = root->CreateChild("LeftOff", false);
    auto* backstop = root->AddComponent<RequiredEnabledBackstop>();
    backstop->requiredActive = {off};
    Node* moved = root->CreateChild("Moved");
    moved->anchoredPosition = {4, 0};
    // The capture must be in place before the root is switched on, or the warning about the
    // displaced node would be missed.
    LogCapture log;
    moved->AddComponent<EnforceZeroTransform>();
    root->SetActive(true);
    Frames(2);
    // The sample is removed from the tree altogether, while the note stays in it and is merely
    // switched off.
    EXPECT_EQ(root->Find("Sample"), nullptr);
    EXPECT_FALSE(note->activeSelf());
    EXPECT_FLOAT_EQ(box->GetComponent<CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(box->GetComponent<Image>()->color.a, 0);
    EXPECT_TRUE(off->activeSelf());
    // The backstop switches itself off once it has turned on what it lists.
    EXPECT_FALSE(backstop->enabled());
    EXPECT_FALSE(moved->GetComponent<EnforceZeroTransform>()->ok());
    EXPECT_TRUE(log.HasWarningContaining("Moved"));
}

TEST_F(UiFixture, ACarouselWorkoutAddsOneObjectEverySevenAndAHalfSeconds) {
    Node* panel = engine->CreateNode("Panel");
    panel->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    Carousel* carousel = Carousel::Build(panel, "Carousel", CarouselDirection::eHorizontal, false);
    auto* workout = panel->AddComponent<CarouselWidgetWorkoutTest>();
    workout->carousel = carousel;
    for (int i = 0; i < 3; ++i) workout->testObjects.push_back(panel->CreateChild("T" + std::to_string(i)));
    // 7.4 s are 444 frames, six short of the first addition at 450. The next 12 pass it, and 900
    // more reach 1356, just beyond the third addition at 1350.
    Frames(int(7.4 * 60));
    EXPECT_EQ(carousel->widgetCount(), 0);
    Frames(12);
    EXPECT_EQ(carousel->widgetCount(), 1);
    Frames(int(15.0 * 60));
    EXPECT_EQ(carousel->widgetCount(), 3);
}

TEST_F(UiFixture, TurnedPanelsFillTheirParentAndSpinnersTurnByFrameTime) {
    Node* parent = engine->CreateNode("Parent");
    parent->Place({0.5f, 0.5f}, {0, 0}, {300, 500});
    Node* turned = parent->CreateChild("Turned");
    turned->rotation = 90;
    turned->AddComponent<Rotate90AndResizeToMatch>();
    Node* gear = parent->CreateChild("Gear");
    gear->AddComponent<RotateContinual>()->rotationPerSecond.z = 90;
    Frames(30);
    // The parent is 300 by 500. After a quarter turn the child needs those sides exchanged to
    // cover it, so its own size is 500 by 300.
    EXPECT_EQ(turned->RectSize(), (Vec2{500, 300}));
    // 90 degrees a second over 30 frames, half a second, give 45.
    EXPECT_NEAR(gear->rotation, 45.0f, 0.01f);
    // The match is kept up while running: a resized parent is followed by the next frame.
    parent->size = {200, 100};
    Frames(1);
    EXPECT_EQ(turned->RectSize(), (Vec2{100, 200}));
}

} // namespace
} // namespace korvane::testing
