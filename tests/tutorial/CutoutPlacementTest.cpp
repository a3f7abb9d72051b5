// Where an overlay's message and pointer stand beside the hole: off the words of the screen
// when there is a place that is, and never over the control they point at.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Clock.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "tutorial/FTUEOverlayCutout.h"

using namespace korvane;

namespace {

bool Overlaps(const RectF& a, const RectF& b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) && std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

// The part of a centred one-line label its text takes.
RectF InkOfCentred(Label* label) {
    RectF b = label->node()->ScreenBounds();
    Vec2 text = *label->PreferredSize(0);
    return {b.x + (b.w - text.x) / 2, b.y + (b.h - text.y) / 2, text.x, text.y};
}

struct CutoutPlacementTest : ::testing::Test {
    ScopedManualClock clock;
    Engine engine;
    Node* screen = nullptr;
    Node* control = nullptr;
    Node* message = nullptr;
    Node* pointer = nullptr;
    FTUEOverlayCutout* cutout = nullptr;

    void SetUp() override {
        screen = engine.CreateNode("Screen");
        screen->Stretch();
        // A wide control in the lower half with a centred heading right above it: the pointer
        // would stand on the heading's words at the control's middle.
        control = screen->CreateChild("SelectCards");
        control->Place({0, 0}, {40, 820}, {640, 300});
        Heading("Heading", "Select Team", 770);
        Node* overlay = engine.CreateNode("Overlay");
        overlay->Stretch();
        message = overlay->CreateChild("Message");
        message->size = {656, 200};
        pointer = overlay->CreateChild("Pointer");
        pointer->size = {56, 56};
        cutout = overlay->AddComponent<FTUEOverlayCutout>();
        cutout->searchRoot = screen;
        cutout->targets = {{"SelectCards", 0}};
        cutout->message = message;
        cutout->pointer = pointer;
    }
    Label* Heading(const std::string& name, const std::string& text, float y) {
        Node* n = screen->CreateChild(name);
        n->Place({0, 0}, {0, y}, {720, 44});
        auto* label = n->AddComponent<Label>(text, 32.0f);
        label->SetAlignment(Label::HAlign::eCenter, Label::VAlign::eMiddle);
        return label;
    }
    void Settle() { engine.RunFrames(3, 1.0 / 60.0); }
};

TEST_F(CutoutPlacementTest, ThePointerSlidesOffAHeadingAndTheMessageOffTheWordsItWouldCover) {
    Label* heading = screen->Find("Heading")->GetComponent<Label>();
    // Words where the message would stand next to the hole, and a free stretch above them.
    Label* row = Heading("TravelTime", "Travel Time: 00:00:30", 500);
    Settle();
    ASSERT_TRUE(cutout->holeOpen());
    ASSERT_TRUE(pointer->activeInHierarchy());
    const RectF hole = cutout->hole(), arrow = pointer->ScreenBounds(), box = message->ScreenBounds();
    EXPECT_FALSE(Overlaps(arrow, InkOfCentred(heading))) << "the pointer stands on the heading";
    EXPECT_GE(arrow.x, hole.x - 1) << "still over the control";
    EXPECT_LE(arrow.x + arrow.w, hole.x + hole.w + 1);
    EXPECT_LT(arrow.y + arrow.h, hole.y + 8) << "above the hole, pointing into it";
    EXPECT_FALSE(Overlaps(box, InkOfCentred(row))) << "the message covers the row beside the hole";
    EXPECT_FALSE(Overlaps(box, hole));
    EXPECT_LT(box.y + box.h, arrow.y + 1) << "the pointer stays between the message and the hole";
}

TEST_F(CutoutPlacementTest, WithNoWordsAroundTheyStandNextToTheHoleAtItsMiddle) {
    screen->Find("Heading")->Destroy();
    Settle();
    ASSERT_TRUE(pointer->activeInHierarchy());
    const RectF hole = cutout->hole(), arrow = pointer->ScreenBounds(), box = message->ScreenBounds();
    EXPECT_NEAR(arrow.x + arrow.w / 2, hole.x + hole.w / 2, 1.0f);
    // The pointer's gap between them, no more.
    EXPECT_NEAR(hole.y - (box.y + box.h), 84.0f, 1.0f);
}

} // namespace
