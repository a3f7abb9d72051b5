// Layout help for screens: preferred sizes from text, content-size fitting, anchors that follow
// a parent's resize, and declaring a screen's nodes with the builder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ContentSizeFitter.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/NodeBlueprint.h"

using namespace korvane;

namespace {
// Checks that text, fitters, layout groups and anchors agree on sizes and positions, and that a
// blueprint builds the same kind of tree in one call. Tests place nodes under the engine, run a
// frame so that layout is applied, then compare the resulting rectangles. Expected heights come
// from the labels' own preferred sizes, so they don't depend on the font's exact metrics. Screen
// positions are measured from the top left, with y growing downward.
struct LayoutFixture : ::testing::Test {
    ScopedManualClock clock;
    Engine engine;
};

// The tolerance applies to each axis separately and is strict: a difference of exactly eps fails.
bool Near(Vec2 a, Vec2 b, float eps = 0.01f) { return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps; }
} // namespace

TEST_F(LayoutFixture, ALabelPrefersTheSizeOfItsText) {
    auto preferred = [this](const std::string& text, float limit, float size = 32.0f) {
        Label* l = engine.CreateNode("l")->AddComponent<Label>(text, size);
        return *l->PreferredSize(limit);
    };
    // A limit of 0 means no wrapping, which is why the longer phrase has to keep the height of the
    // single word.
    Vec2 word = preferred("Supplies", 0), phrase = preferred("Supplies for the camp", 0);
    EXPECT_GT(word.x, 60.0f);
    EXPECT_GT(phrase.x, word.x);
    EXPECT_FLOAT_EQ(phrase.y, word.y) << "one line each";
    // Ten pixels more than "Supplies" leaves no room for another word beside it, so the phrase has
    // to break into several lines.
    Vec2 wrapped = preferred("Supplies for the camp", word.x + 10);
    EXPECT_LE(wrapped.x, word.x + 10);
    EXPECT_GE(wrapped.y, 3 * word.y - 0.5f) << "three lines at that width";
    // Doubling the font size should double the width; the 4 pixels allow for glyph widths that
    // don't scale exactly.
    EXPECT_NEAR(preferred("Supplies", 0, 64.0f).x, 2 * word.x, 4.0f);
    EXPECT_GT(preferred("", 0).y, 0.0f) << "an empty label still has a line's height";
}

TEST_F(LayoutFixture, ALabelInCapitalsShowsCapitalsAndKeepsItsText) {
    auto width = [this](const std::string& text, bool caps) {
        Label* l = engine.CreateNode("l")->AddComponent<Label>(text, 32.0f);
        l->SetAllCaps(caps);
        // Capitals affect only what is measured and shown: the stored text must read back as it
        // was given.
        EXPECT_EQ(l->text(), text);
        return l->PreferredSize(0)->x;
    };
    EXPECT_FLOAT_EQ(width("collect", true), width("COLLECT", false));
    EXPECT_GT(width("collect", true), width("collect", false));
    // Letters beyond the Latin alphabet and markup stay as they are.
    EXPECT_FLOAT_EQ(width("<b>é</b>ss", true), width("<b>é</b>SS", false));
}

TEST_F(LayoutFixture, FittedRowsOfAColumnFollowTheirTextInTheSameFrame) {
    Node* column = engine.CreateNode("Column");
    // The width is fixed at 300 and the height starts at 0, so any height the column ends up with
    // comes from its fitter.
    column->Place({0.5f, 0}, {0, 0}, {300, 0});
    auto* layout = column->AddComponent<VerticalLayout>();
    // The check below adds the same 10 after each row, so the two must change together.
    layout->spacing = 10;
    column->AddComponent<ContentSizeFitter>();
    std::vector<Label*> rows;
    for (const char* text : {"Short", "A longer line that wraps at three hundred pixels, surely twice", "Mid length row"}) {
        Node* row = column->CreateChild("Row");
        rows.push_back(row->AddComponent<Label>(text, 28.0f));
        row->AddComponent<ContentSizeFitter>();
    }
    auto check = [&](const char* when) {
        // Adds up where each row should start. With row heights a, b and c, the rows sit at 0, a +
        // 10 and a + b + 20.
        float y = 0;
        for (Label* l : rows) {
            Vec2 want = *l->PreferredSize(300);
            EXPECT_FLOAT_EQ(l->node()->RectSize().x, 300) << when;
            EXPECT_FLOAT_EQ(l->node()->RectSize().y, want.y) << when;
            EXPECT_FLOAT_EQ(l->node()->anchoredPosition.y, y) << when;
            y += want.y + 10;
        }
        // The loop also adds a gap after the last row, which the column doesn't have, so 10 comes
        // off: a + b + c + 20 in all.
        EXPECT_FLOAT_EQ(column->RectSize().y, y - 10) << when;
    };
    engine.RunFrames(1);
    check("first frame");
    // Makes sure the long text really wrapped; with three single-line rows the check would prove
    // much less.
    EXPECT_GT(rows[1]->node()->RectSize().y, rows[0]->node()->RectSize().y * 1.5f);
    rows[0]->SetText("Now this first row is the one that wraps over several lines");
    // One frame has to carry the new text through the row's height, the offsets of the rows below
    // it and the column's height.
    engine.RunFrames(1);
    check("the frame its text changed");
}

TEST_F(LayoutFixture, AnchorsFollowAParentsResize) {
    Node* parent = engine.CreateNode("Parent");
    parent->Place({0, 0}, {0, 0}, {400, 600});
    struct Case {
        const char* what;
        std::function<void(Node*)> place;
        // Worked for the corner case: the right edge is 400 - 10 = 390, so x is 390 - 50 = 340,
        // and y is 600 - 10 - 40 = 550. At 600x300 the same sums give 540 and 250. For the top
        // half, size adds to the span between the anchors, so zero leaves exactly that span.
        RectF before, after;  // screen bounds at 400x600 and at 600x300
    };
    std::vector<Case> cases{
        {"stretched with an inset", [](Node* n) { n->Stretch(20); }, {20, 20, 360, 560}, {20, 20, 560, 260}},
        {"bottom-right corner", [](Node* n) { n->Place({1, 1}, {-10, -10}, {50, 40}); }, {340, 550, 50, 40},
         {540, 250, 50, 40}},
        {"top half", [](Node* n) { n->SetAnchors({0, 0}, {1, 0.5f})->size = {0, 0}; }, {0, 0, 400, 300}, {0, 0, 600, 150}},
        {"centred", [](Node* n) { n->Place({0.5f, 0.5f}, {0, 0}, {100, 100}); }, {150, 250, 100, 100}, {250, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        // The previous case left the parent at 600x300, so the starting size is set again before
        // the child is placed.
        parent->size = {400, 600};
        Node* child = parent->CreateChild(c.what);
        c.place(child);
        engine.RunFrames(1);
        EXPECT_EQ(child->ScreenBounds(), c.before) << c.what;
        parent->size = {600, 300};
        engine.RunFrames(1);
        EXPECT_EQ(child->ScreenBounds(), c.after) << c.what;
        child->Destroy();
    }
}

namespace {
// Remembers what it had been given by the time it woke.
class WakeProbe : public Component {
public:
    int setting = 0;
    // Starts at -1, which no setting here uses, so a probe that never woke differs from one that
    // woke unconfigured with 0.
    int settingAtAwake = -1;
    bool parentHadItsLabel = false;
    void Awake() override {
        settingAtAwake = setting;
        parentHadItsLabel = node()->parent() && node()->parent()->GetComponent<Label>();
    }
};
} // namespace

TEST_F(LayoutFixture, AScreenIsDeclaredAsNodesAndWakesOnceMade) {
    using namespace build;
    const TextStyle kHeader{40, Color::Rgb(0xf0e6d2), Label::HAlign::eCenter, Label::VAlign::eTop};
    const TextStyle kBody{24, Color::Rgb(0xe9e4da), Label::HAlign::eLeft, Label::VAlign::eTop, 12};
    // These are filled in by Bind while the tree is built, so they can be read only after Build.
    Ref<Label> header, supplies;
    Ref<korvane::Button> close;
    Ref<Node> rows;
    Ref<WakeProbe> probe;
    Node* screen = engine.CreateNode("Screen");
    screen->Stretch();
    Node* first = Build(screen, {
        Panel("Body").Stretch(16).Group(0.5f).Children({
            Text("Header", "<b>Supply report</b>").Style(kHeader).Place({0.5f, 0}, {0, 16}, {560, 84}).Bind(header),
            Panel("Rows").Anchors({0, 0}, {1, 0}).Size({0, 0}).Position({0, 120}).Pivot({0.5f, 0}).Column(8, 12).FitHeight()
                .Bind(rows).Children({
                    Text("Supplies", "Supplies: 42").Style(kBody).FitHeight().Bind(supplies),
                    Text("Name", "<b>Mara</b>").PlainText().FitHeight().Children({
                        Panel("Probe").Add<WakeProbe>([](WakeProbe& p) { p.setting = 7; }).Bind(probe),
                    }),
                }),
            Pressable("Close", "no_such_art", "CLOSE").Style(kHeader).Place({0.5f, 1}, {0, -40}, {300, 100}).Bind(close),
            Fill("Dim", Color{0, 0, 0, 160}).Stretch().Inactive(),
        }),
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Body");
    // Find takes a path of names below the node it is called on, so "Screen" itself is not part of
    // it.
    EXPECT_EQ(screen->Find("Body/Rows/Name/Probe"), probe->node());
    EXPECT_FLOAT_EQ(first->GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_EQ(header->text(), "<b>Supply report</b>");
    EXPECT_FLOAT_EQ(header->fontSize(), 40);
    EXPECT_TRUE(supplies->autoSize());
    EXPECT_TRUE(screen->Find("Body/Rows/Name")->GetComponent<Label>()->plainText());
    EXPECT_EQ(close->node()->Find("Caption")->GetComponent<Label>()->text(), "CLOSE");
    EXPECT_FLOAT_EQ(close->node()->Find("Caption")->GetComponent<Label>()->fontSize(), 40) << "styles its caption";
    EXPECT_EQ(close->targetGraphic, close->node()->GetComponent<Image>());
    EXPECT_FALSE(screen->Find("Body/Dim")->activeSelf());
    // The callback passed to Add sets 7. A 0 here would mean Awake ran before that callback, and
    // -1 that it never ran.
    EXPECT_EQ(probe->settingAtAwake, 7) << "configured before it woke";
    // The probe's parent is the "Name" text, whose label must already be attached when the child
    // wakes.
    EXPECT_TRUE(probe->parentHadItsLabel);
    engine.RunFrames(1);
    // The width is the body's 688, as the rows' anchors span it with no extra size. The height is
    // the padding of 12 at top and bottom, both texts, and the spacing of 8 between them.
    EXPECT_TRUE(Near(rows->RectSize(), {688, 12 + supplies->node()->RectSize().y + 8 +
                                                 screen->Find("Body/Rows/Name")->RectSize().y + 12}));
    // The body's inset of 16 puts its bottom at 1264; 40 up is 1224, and the button's height of
    // 100 puts its top at 1124. Across, the centre is 360, less half of 300, which gives 210.
    EXPECT_EQ(close->node()->ScreenBounds(), (RectF{210, 1124, 300, 100})) << "bottom centre of the body, 40 up";
}
