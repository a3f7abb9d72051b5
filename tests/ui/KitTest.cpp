/*
 * Checks the table of interface texts and the kit that builds screens, panels, labels and buttons.
 * The texts live in a table reached through static calls, and loading replaces what was there, so
 * each text test loads its own. The kit tests each set up a manual clock and an engine, build
 * pieces under a plain node and read back names, texts and fonts. Where bounds or drawing matter
 * they run frames first.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Clock.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "ui/Modal.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitBlueprints.h"
#include "ui/kit/Strings.h"

namespace korvane {
namespace {

TEST(StringsTest, KeysFormatsAndGapsThatShowOnScreen) {
    Strings::LoadFromJson(R"({"a.b": "Short by {0} of {1}.", "plain": "Hello", "bad": 3})");
    EXPECT_EQ(Strings::Get("plain"), "Hello");
    EXPECT_EQ(Strings::Format("a.b", {"15", "25"}), "Short by 15 of 25.");
    // A missing key shows as itself in brackets; a text that is not a string counts as missing.
    EXPECT_EQ(Strings::Get("nope"), "[nope]");
    EXPECT_EQ(Strings::Get("bad"), "[bad]");
    // Placeholders beyond the arguments and braces that are no placeholder stay as written.
    EXPECT_EQ(Strings::Substitute("{0}{2}{x}{}", {"A"}), "A{2}{x}{}");
    // Valid JSON that is not an object leaves the table without the earlier texts, so a key that
    // was found before now counts as missing.
    Strings::LoadFromJson("[1, 2]");
    EXPECT_EQ(Strings::Get("plain"), "[plain]");
}

TEST(StringsTest, TheShippedTableReads) {
    // Loads the table afresh instead of relying on whatever an earlier test left in the static
    // one.
    ASSERT_TRUE(Strings::Load());
    EXPECT_EQ(Strings::Get("common.back"), "BACK");
}

TEST(KitTest, ModalScreenIsNamedAfterItsScreenAndItsControlsAfterTheirOperations) {
    // The clock is declared before the engine, so it is destroyed after it and is there for the
    // engine's whole life.
    ScopedManualClock clock;
    Engine engine;
    Node* layer = engine.CreateNode("ModalLayer");
    ModalScreenParts parts = Kit::ModalScreen(layer, eModals::eNewMission_Details, "Details");
    ASSERT_NE(parts.root, nullptr);
    EXPECT_EQ(parts.root->name(), "eNewMission_Details");
    EXPECT_EQ(parts.frame->myModalName(), eModals::eNewMission_Details);
    EXPECT_EQ(parts.frame->modalHeaderText, parts.header);
    Button* accept = Kit::MakeButton(parts.body, "SelectAccept", "ACCEPT");
    EXPECT_EQ(accept->node()->name(), "SelectAccept");
    ASSERT_NE(Kit::CaptionOf(accept), nullptr);
    EXPECT_EQ(Kit::CaptionOf(accept)->text(), "ACCEPT");
    // The body lies inside the panel, under the header.
    parts.root->SetActive(true);
    engine.RunFrames(1);
    RectF panel = parts.panel->ScreenBounds(), body = parts.body->ScreenBounds();
    // Y grows downward: the body must start more than a header's height below the panel's top edge
    // and end before its bottom edge.
    EXPECT_GT(body.y, panel.y + Theme::kHeaderHeight);
    EXPECT_LT(body.y + body.h, panel.y + panel.h);
    EXPECT_GE(body.x, panel.x);
}

TEST(KitTest, SlicedPanelsDrawNineQuadsFromOneTextureAtAnySize) {
    ScopedManualClock clock;
    Engine engine;
    Node* root = engine.CreateNode("Root");
    Node* panel = Kit::Panel(root, "Panel");
    panel->Place({0.5f, 0.5f}, {0, 0}, {400, 300});
    auto* image = panel->GetComponent<Image>();
    ASSERT_TRUE(image->sprite);
    engine.RunFrames(1);
    // The quad counter keeps adding up from frame to frame, so its value is noted here and the
    // later check uses the difference.
    uint64_t quads = engine.renderer().quadsDrawn;
    int rasters = image->sprite->rasterCount();
    // Each size gets a frame of its own, since the sprite could only be rasterised again while it
    // is being drawn.
    for (float s : {0.5f, 0.7f, 0.9f, 1.0f}) {
        panel->localScale = {s, s};
        engine.RunFrames(1);
    }
    EXPECT_EQ(image->sprite->rasterCount(), rasters) << "growing a sliced panel must not rasterise again";
    // Four frames with at least nine quads each, so 36 or more.
    EXPECT_GE(engine.renderer().quadsDrawn - quads, 4u * 9u);
}

TEST(KitTest, TheBoldClassesAreSetInTheBoldFace) {
    ScopedManualClock clock;
    Engine engine;
    Node* root = engine.CreateNode("Root");
    // The weight is the label's own: a family name like "DejaVuSans-Bold" is no family at all
    // to the font lookup, and every title once came out regular.
    EXPECT_TRUE(Kit::Text(root, "Title", TextClass::eTitle, "Supplies")->bold());
    EXPECT_TRUE(Kit::Text(root, "Button", TextClass::eButton, "OK")->bold());
    EXPECT_FALSE(Kit::Text(root, "Body", TextClass::eBody, "Text")->bold());
    // Labels of different classes share one font, so boldness has to be read from the label and
    // not from its font.
    EXPECT_EQ(Kit::Text(root, "Other", TextClass::eHeader, "x")->font(), Kit::Text(root, "Plain", TextClass::eBody)->font());
}

TEST(KitTest, PlainTextShowsMarkupAsTyped) {
    ScopedManualClock clock;
    Engine engine;
    Node* root = engine.CreateNode("Root");
    Label* l = Kit::Text(root, "Name", TextClass::eBody);
    Kit::SetPlainText(l, "<b>Ann</b>");
    EXPECT_EQ(l->text(), "<b>Ann</b>") << "shown exactly as typed";
    EXPECT_TRUE(l->plainText());
    // The three letters, three characters of opening tag and four of closing tag make ten. Read as
    // markup, the visible length would be 3.
    EXPECT_EQ(l->visibleLength(), 10);
}

TEST(KitTest, AScreenDeclaresItsKitPiecesInOneBuild) {
    ScopedManualClock clock;
    Engine engine;
    Node* body = engine.CreateNode("Body");
    body->Stretch();
    // These stay empty until Build makes the pieces and Bind fills them in, which is why they are
    // checked before use.
    Ref<Label> title;
    Ref<Button> accept;
    Ref<Node> plate;
    Build(body, {
        kit::Text("Title", TextClass::eHeader, "Supply report").Place({0.5f, 0}, {0, 20}, {560, 80}).Bind(title),
        kit::Panel("Plate", PanelStyle::eInset).Stretch(40).Bind(plate).Children({
            kit::Text("Count", TextClass::eBody, "42").PlainText(),
        }),
        kit::Button("SelectAccept", "OK").Place({0.5f, 1}, {0, -30}, {300, 100}).Bind(accept),
    });
    ASSERT_TRUE(title && accept && plate);
    EXPECT_EQ(title->text(), "Supply report");
    EXPECT_EQ(title->node()->parent(), body);
    // The anchor is the middle of the top edge. On a root 720 wide that is x 360, and half of the
    // 560 width to its left gives 80, with y 20 taken from the offset.
    EXPECT_EQ(title->node()->ScreenBounds(), (RectF{80, 20, 560, 80})) << "the declaration places what the kit made";
    EXPECT_EQ(accept->node()->name(), "SelectAccept");
    EXPECT_EQ(Kit::CaptionOf(accept)->text(), "OK");
    // The path leads through the plate, so it also shows that the children were nested under their
    // panel and not put beside it.
    EXPECT_EQ(body->Find("Plate/Count")->GetComponent<Label>()->text(), "42");
    EXPECT_TRUE(body->Find("Plate/Count")->GetComponent<Label>()->plainText());
}

} // namespace
} // namespace korvane
