// Labels, images, widgets and resources on the headless engine.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_keycode.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Clock.h"
#include "core/LogCapture.h"
#include "core/Paths.h"
#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Fonts.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Skeleton.h"
#include "platform/Slider.h"
#include "platform/Tween.h"

using namespace korvane;

// Checks Parse and VisibleLength against the same markup, since both must agree on what counts as
// a tag: a tag one of them drops and the other shows would put typed-text lengths out of step with
// the drawn text.
TEST(RichTextTest, ParsesTheMarkupSubsetAndKeepsUnknownTagsAsText) {
    struct Case {
        std::string markup;
        // Counted in code points after recognised tags are dropped, not in bytes: the accented
        // letter in the table takes two bytes but adds one, so that word counts 4.
        int visible;
        std::vector<std::string> runs;
    };
    // A tag with a bad value stays as text while its closing tag is still swallowed: the invalid
    // colour tag is 15 characters, plus 3 for the word, which gives 18. Unknown tags keep both
    // ends, so 3 + 8 + 4 gives 15. Empty markup yields no run at all, not one empty run.
    std::vector<Case> cases{
        {"plain", 5, {"plain"}},
        {"a<b>bold</b>c", 6, {"a", "bold", "c"}},
        {"<color=#ff0000>red</color> and <size=20>small</size>", 13, {"red", " and ", "small"}},
        {"<i>not ours</i>", 15, {"<i>not ours</i>"}},
        {"<color=#zz0000>bad</color>", 18, {"<color=#zz0000>bad"}},
        {"a < b", 5, {"a < b"}},
        {"caf\xC3\xA9", 4, {"caf\xC3\xA9"}},
        {"", 0, {}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(RichText::VisibleLength(c.markup), c.visible) << c.markup;
        std::vector<std::string> got;
        for (auto& r : RichText::Parse(c.markup)) got.push_back(r.text);
        EXPECT_EQ(got, c.runs) << c.markup;
    }
    // Nested tags add up on a single run: the first run is both bold and coloured, and once both
    // tags close the next run has neither. The six hex digits carry no alpha, so it is expected to
    // be 255.
    auto runs = RichText::Parse("<b><color=#102030>x</color></b>y");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[0].hasColor);
    EXPECT_EQ(runs[0].color, (Color{0x10, 0x20, 0x30, 255}));
    EXPECT_FALSE(runs[1].bold);
    EXPECT_FALSE(runs[1].hasColor);
}

// The count is in code points while the string is in bytes: asking for 1 must return both bytes of
// the first accented letter. A count past the end returns the whole string, and 0 returns an empty
// one.
TEST(RichTextTest, FirstCodePointsNeverSplitsACharacter) {
    EXPECT_EQ(RichText::FirstCodePoints("\xC3\xA9\xC3\xA9x", 1), "\xC3\xA9");
    EXPECT_EQ(RichText::FirstCodePoints("abc", 10), "abc");
    EXPECT_EQ(RichText::FirstCodePoints("abc", 0), "");
}

namespace {
// The clock is declared before the engine so that it is already in place when the engine is built
// and is still there when the engine is destroyed. Keep that order.
struct Headless : ::testing::Test {
    ScopedManualClock clock;
    Engine engine;
    // Puts each label on a root node of its own, centred, at 32 points. Labels made in one test
    // overlap, which does not matter because the tests look at counts and sizes, not at pixels.
    Label* MakeLabel(const std::string& text, Vec2 size) {
        Node* n = engine.CreateNode("label");
        n->Place({0.5f, 0.5f}, {0, 0}, size);
        return n->AddComponent<Label>(text, 32.0f);
    }
};
} // namespace

// A label keeps its rasterised text between frames. The counter shows when that stored text is
// thrown away: too often costs time, too seldom leaves stale text on screen.
TEST_F(Headless, UnchangedLabelIsRasterisedOnceAndEachLookChangeOnceMore) {
    Label* l = MakeLabel("Hello survivors", {400, 100});
    engine.RunFrames(10);
    EXPECT_EQ(l->ownRasterisations(), 1u);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on the one label, so every entry must differ from what the entries
    // before it left behind; a repeated value would cause no new raster and fail the count.
    std::vector<Change> changes{
        {"text", [&] { l->SetText("Hello machines"); }},
        {"colour", [&] { l->SetColor(Color::Rgb(0xff0000)); }},
        {"size", [&] { l->SetFontSize(20); }},
        {"rect width", [&] { l->node()->size.x = 300; }},
        {"alignment", [&] { l->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop); }},
    };
    for (auto& c : changes) {
        uint64_t before = l->ownRasterisations();
        c.apply();
        engine.RunFrames(5);
        // Five frames run but the count rises by one: the change is picked up once and the later
        // frames reuse the result.
        EXPECT_EQ(l->ownRasterisations(), before + 1) << c.what;
    }
    // Setting the same values again changes nothing; nor does what only changes how much of it
    // is drawn, or how opaque, or how large on screen.
    uint64_t before = l->ownRasterisations();
    // The text, the size and the red are the ones the table above left in place, so the colour
    // call differs only in its alpha of 40.
    l->SetText("Hello machines");
    l->SetFontSize(20);
    l->SetMaxVisibleCharacters(3);
    l->SetColor(Color::Rgb(0xff0000, 40));
    l->node()->localScale = {0.5f, 0.5f};
    engine.RunFrames(5);
    EXPECT_EQ(l->ownRasterisations(), before);
}

TEST_F(Headless, TypingALongTextRasterisesItOnce) {
    // Each round adds 45 visible characters, the bold tags not counted, so the loop stops after 27
    // rounds at 1215, enough text to fill many lines.
    std::string story;
    while (RichText::VisibleLength(story) < 1200) story += "The relay towers woke before dawn. <b>Move out.</b> ";
    Label* l = MakeLabel(story, {640, 1100});
    l->SetFontSize(28);
    // Lets the label settle at size 28 first, so that its initial raster and quads are not counted
    // against the typing.
    engine.RunFrames(1);
    uint64_t before = l->ownRasterisations();
    uint64_t quads = engine.renderer().quadsDrawn;
    int frames = 0;
    // Reveals two characters a frame from 0, one frame for each step, so the number of frames sets
    // the quad budget checked below.
    for (int shown = 0; shown <= l->visibleLength(); shown += 2, ++frames) {
        l->SetMaxVisibleCharacters(shown);
        engine.RunFrames(1);
    }
    EXPECT_EQ(l->ownRasterisations(), before) << "laid out and rasterised once, then revealed";
    // At most the lines already typed and the line being typed: two quads a frame.
    EXPECT_LE(engine.renderer().quadsDrawn - quads, uint64_t(2 * frames));
}

// The fitted size is worked out when the label is laid out, so fontSize is read after a frame.
// Three labels cover the three outcomes: the maximum, something between, and the minimum.
TEST_F(Headless, AutoSizePicksTheLargestFittingSizeWithinBounds) {
    Label* shortText = MakeLabel("Go", {300, 120});
    shortText->SetAutoSize(true, 12, 48);
    Label* longText = MakeLabel("The Ashgrid machines have crossed the river and the camp must move before dawn", {300, 120});
    longText->SetAutoSize(true, 12, 48);
    Label* tooLong = MakeLabel(std::string(400, 'W'), {100, 20});
    tooLong->SetAutoSize(true, 12, 48);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(shortText->fontSize(), 48.0f) << "short text takes the maximum";
    EXPECT_LT(longText->fontSize(), 48.0f);
    EXPECT_GE(longText->fontSize(), 12.0f);
    // Refresh reports whether the text fits at the size in use. That is how a size that was truly
    // fitted is told from the minimum taken for want of anything better, as with the 400 letters
    // below.
    EXPECT_TRUE(longText->Refresh()) << "the chosen size fits";
    EXPECT_FLOAT_EQ(tooLong->fontSize(), 12.0f) << "what never fits gets the minimum";
    EXPECT_FALSE(tooLong->Refresh());

    // One size more than the fit would not fit.
    float chosen = longText->fontSize();
    // Equal bounds leave the search a single size to take. Refresh then answers for exactly that
    // size without waiting for a frame, which proves the earlier choice was the largest that fits.
    longText->SetAutoSize(true, chosen + 1, chosen + 1);
    EXPECT_FALSE(longText->Refresh());

    // Lowering the maximum caps the fit.
    shortText->SetFontSizeMax(24);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(shortText->fontSize(), 24.0f);
}

// The quad counter only grows, so both checks compare with the count taken before. Zero revealed
// characters add nothing, and four characters on one line add a single quad.
TEST_F(Headless, LabelDrawsNothingWithZeroVisibleCharacters) {
    Label* l = MakeLabel("Typed text", {300, 60});
    l->SetMaxVisibleCharacters(0);
    uint64_t quads = engine.renderer().quadsDrawn;
    engine.RunFrames(1);
    EXPECT_EQ(engine.renderer().quadsDrawn, quads);
    l->SetMaxVisibleCharacters(4);
    engine.RunFrames(1);
    EXPECT_EQ(engine.renderer().quadsDrawn, quads + 1);
}

// An image with a colour and no sprite is drawn as one filled rectangle, which makes the rectangle
// counter show whether the child was drawn.
TEST_F(Headless, TransparentGroupSkipsDrawingItsSubtree) {
    Node* panel = engine.CreateNode("panel");
    auto* g = panel->AddComponent<CanvasGroup>();
    panel->CreateChild("img")->AddComponent<Image>(Color::Rgb(0x336699));
    uint64_t before = engine.renderer().rectsFilled;
    engine.RunFrames(1);
    EXPECT_EQ(engine.renderer().rectsFilled, before + 1);
    g->alpha = 0;
    engine.RunFrames(1);
    // Still one more than at the start: the second frame added nothing. A child filled at zero
    // opacity would look the same on screen but would raise the count.
    EXPECT_EQ(engine.renderer().rectsFilled, before + 1);
}

TEST_F(Headless, InputFieldTakesTextWhileFocusedUpToItsLimit) {
    Node* n = engine.CreateNode("field");
    n->Place({0.5f, 0.5f}, {0, 0}, {400, 80});
    auto* field = n->AddComponent<InputField>();
    field->textLabel = n->CreateChild("text")->AddComponent<Label>();
    field->characterLimit = 6;
    std::string ended;
    // The callback keeps the text it is handed, so the end of the test can tell that the event
    // fired and with which text.
    field->onEndEdit.Add(field, [&](const std::string& t) { ended = t; });

    // Text that arrives while nothing has focus is dropped, not kept for later: it must not turn
    // up in the field after the tap either.
    engine.input().Text("ignored");
    engine.RunFrames(1);
    EXPECT_EQ(field->text(), "") << "not focused yet";

    engine.input().TapNode(n);
    engine.RunFrames(1);
    EXPECT_TRUE(field->isFocused());
    // All three events wait for the same frame and are applied in order: the two texts join to
    // nine characters, the limit of 6 leaves them ending in V, and backspace takes that V away.
    engine.input().Text("Mara");
    engine.input().Text(" Vale");
    engine.input().Key(SDLK_BACKSPACE);
    engine.RunFrames(1);
    EXPECT_EQ(field->text(), "Mara ") << "cut at 6, then one removed";
    // Return ends the edit: the field loses focus and reports its final text, with the trailing
    // space kept.
    engine.input().Key(SDLK_RETURN);
    engine.RunFrames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "Mara ");
}

// Text typed by a player can reach a label in two ways, escaped inside markup or through an input
// field, and in both its tags must show as characters instead of styling anything.
TEST_F(Headless, TypedTextIsShownAsTyped) {
    // Besides whole tags there are tags left open, and one entry holds noparse tags the wrong way
    // round, closing before opening, which must not break out of the escaping.
    const std::vector<std::string> typed{"<b>Mara</b>", "<color=#ff0000>Vale", "a</noparse>b<noparse>c", "<size=90>x", "plain"};
    for (const auto& t : typed) {
        // Put inside markup with Escape, it reads back exactly and takes the markup around it.
        std::string joined;
        // Escaped text may come back as several runs, so they are joined before comparing. Each
        // must be bold from the markup around it, and none may take a colour from the typed text.
        for (auto& r : RichText::Parse("<b>" + RichText::Escape(t) + "</b>")) {
            EXPECT_TRUE(r.bold) << t;
            EXPECT_FALSE(r.hasColor) << t;
            joined += r.text;
        }
        EXPECT_EQ(joined, t);
        // The typed tags count as visible characters: the first entry is 11 long, not 4.
        EXPECT_EQ(RichText::VisibleLength(RichText::Escape(t)), RichText::CodePoints(t)) << t;

        // An input field shows it through a plain-text label.
        Node* n = engine.CreateNode("field");
        n->Place({0.5f, 0.5f}, {0, 0}, {600, 80});
        auto* field = n->AddComponent<InputField>();
        field->textLabel = n->CreateChild("text")->AddComponent<Label>();
        // SetText needs no focus, and it updates the label at once: the label is read below
        // without a frame in between.
        field->SetText(t);
        EXPECT_EQ(field->textLabel->text(), t);
        EXPECT_EQ(field->textLabel->visibleLength(), RichText::CodePoints(t)) << t;
        // Destroy takes effect at the end of a frame, so one is run to have the field gone before
        // the next round makes its own.
        n->Destroy();
        engine.RunFrames(1);
    }
}

TEST_F(Headless, SliderFollowsThePointerAndClamps) {
    Node* n = engine.CreateNode("slider");
    n->Place({0.5f, 0.5f}, {0, 0}, {400, 40});
    auto* s = n->AddComponent<Slider>();
    // Starts outside the slider's range, so a callback that never ran cannot pass for a real
    // value.
    float seen = -1;
    s->onValueChanged.Add(s, [&](float v) { seen = v; });
    // The slider is 400 wide and centred on x = 360, so it runs from 160 to 560, and 460 gives
    // (460 - 160) / 400 = 0.75.
    engine.input().PointerDown({360 + 100, 640});  // three quarters along
    engine.RunFrames(1);
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
    EXPECT_NEAR(seen, 0.75f, 0.01f);
    // The drag goes on past the left end of the slider, where the value stops at 0 instead of
    // going negative.
    engine.input().PointerMove({0, 640});
    engine.input().PointerUp({0, 640});
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    // With whole numbers and a range up to 10, 7.6 is rounded to the nearest step, not cut down to
    // 7. SetValue applies this straight away, without a frame.
    s->wholeNumbers = true;
    s->maxValue = 10;
    s->SetValue(7.6f);
    EXPECT_FLOAT_EQ(s->value(), 8.0f);
}

TEST_F(Headless, ScrollViewScrollsItsLaidOutContentWithinRange) {
    Node* view = engine.CreateNode("view");
    view->Place({0.5f, 0.5f}, {0, 0}, {300, 400});
    auto* sv = view->AddComponent<ScrollView>();
    Node* content = view->CreateChild("content");
    // The height starts at 0 and is filled in by the layout, so the scroll range is right only
    // after a frame has laid out the rows.
    content->size = {300, 0};
    auto* layout = content->AddComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->fitHeight = true;
    for (int i = 0; i < 10; ++i) content->CreateChild("row" + std::to_string(i))->size = {0, 90};
    sv->content = content;
    engine.RunFrames(1);
    // Ten rows of 90 and nine gaps of 10 make 990, with no gap after the last row. Row 3 therefore
    // starts at 3 * (90 + 10) = 300.
    EXPECT_FLOAT_EQ(content->RectSize().y, 10 * 90 + 9 * 10);
    EXPECT_FLOAT_EQ(content->GetChild(3)->anchoredPosition.y, 300);

    sv->ScrollBy({0, 250});
    engine.RunFrames(1);
    // The position is a share of what can be scrolled, not of the whole content: 990 less the 400
    // of the view leaves 590.
    EXPECT_NEAR(sv->normalizedPosition().y, 250.0f / 590.0f, 1e-4);
    // Far too large a step in either direction stops at the end of the range, and the new position
    // can be read without a frame.
    sv->ScrollBy({0, 10000});
    EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 1.0f);
    sv->ScrollBy({0, -20000});
    EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 0.0f);
}

TEST_F(Headless, GridLayoutPlacesCellsInRows) {
    Node* grid = engine.CreateNode("grid");
    grid->Place({0, 0}, {0, 0}, {700, 600});
    auto* g = grid->AddComponent<GridLayout>();
    g->columns = 3;
    g->cellSize = {200, 100};
    g->spacing = {10, 20};
    // Three cells and two gaps take 620 of the 700 available, so centring would shift the rows and
    // the expected positions would no longer start from 0.
    g->centerRows = false;
    for (int i = 0; i < 5; ++i) grid->CreateChild("c" + std::to_string(i));
    engine.RunFrames(1);
    EXPECT_EQ(grid->GetChild(2)->anchoredPosition, (Vec2{420, 0}));
    // Index 4 is column 1 of row 1: x = 200 + 10 and y = 100 + 20. The children were given no size
    // of their own; the layout gives them the cell size.
    EXPECT_EQ(grid->GetChild(4)->anchoredPosition, (Vec2{210, 120}));
    EXPECT_EQ(grid->GetChild(4)->RectSize(), (Vec2{200, 100}));
}

namespace {
// The gear's setup rotation of 5 is deliberately not 0, so the tests can tell keys added to the
// setup pose from keys that replace it. The second animation has a duration and no bones, which is
// valid.
const char* kSkeleton = R"({
  "bones": [ {"name": "root"}, {"name": "gear", "parent": "root", "x": 10, "rotation": 5} ],
  "animations": {
    "animation": { "duration": 1.0, "bones": { "gear": { "rotate": [ {"time": 0, "value": 0}, {"time": 1, "value": 360} ] } } },
    "still": { "duration": 0.5 }
  }
})";
} // namespace

TEST_F(Headless, SkeletalAnimationPlaysLoopsAndClearsTracks) {
    auto data = SkeletonData::Parse("gear", kSkeleton);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->FindAnimation("animation"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("animation")->duration, 1.0f);
    auto* anim = engine.CreateNode("skel")->AddComponent<SkeletonAnimation>();
    anim->SetData(data);
    // An unknown name gives null, so a caller must check before it hangs a listener on the entry.
    EXPECT_EQ(anim->SetAnimation(0, "missing", true), nullptr);

    int completions = 0;
    TrackEntry* e = anim->SetAnimation(0, "animation", true);
    ASSERT_NE(e, nullptr);
    // The listener belongs to this track entry, not to the component, so each later SetAnimation
    // needs its own.
    e->onComplete.Add(anim, [&] { ++completions; });
    engine.RunFrames(30);
    // Thirty frames are half a second, halfway through the turn: a key value of 180 on top of the
    // setup rotation of 5.
    EXPECT_NEAR(anim->PoseOf("gear")->rotation, 5 + 180, 1.0f);
    engine.RunFrames(95);  // a little over 2 s in all: two loops
    EXPECT_EQ(completions, 2);
    EXPECT_NE(anim->GetCurrent(0), nullptr);

    // Clearing empties the track and resets the pose at once; no frame runs before the checks.
    anim->ClearTrack(0);
    EXPECT_EQ(anim->GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(anim->PoseOf("gear")->rotation, 5) << "back to the setup pose";

    // Without looping it completes once and holds its last pose.
    completions = 0;
    anim->SetAnimation(0, "animation", false)->onComplete.Add(anim, [&] { ++completions; });
    // Two seconds are twice the duration, so a second completion would show up here. The last pose
    // is 5 + 360 = 365 and is not wrapped back to 5.
    engine.RunFrames(120);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(anim->PoseOf("gear")->rotation, 365, 0.01f);
}

// Each text has a single fault, so a case fails for the reason it names. Parse must refuse the
// whole file instead of returning the part it could read.
TEST(SkeletonDataTest, BrokenFilesAreRefusedWithAWarning) {
    std::vector<std::pair<std::string, std::string>> cases{
        {"not json", "{"},
        {"no bones", R"({"animations": {}})"},
        {"unknown parent", R"({"bones": [{"name": "a", "parent": "zz"}]})"},
        {"no duration", R"({"bones": [{"name": "a"}], "animations": {"x": {}}})"},
        {"unknown bone", R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"b": {}}}}})"},
        {"bad keys", R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"rotate": [{"value": 1}]}}}}})"},
    };
    for (auto& [what, text] : cases) {
        // A new capture for each case, so a warning from an earlier case cannot satisfy this one.
        LogCapture logs;
        EXPECT_EQ(SkeletonData::Parse("broken", text), nullptr) << what;
        EXPECT_TRUE(logs.HasWarningContaining("skeletal data broken not loaded")) << what;
    }
}

namespace {
// Points the resource system at a small throwaway asset tree. The assets directory and the cache
// are shared by the whole process, so both are put back afterwards. Tests that draw build their
// own engine, after this setup has run.
struct TempAssets : ::testing::Test {
    std::filesystem::path dir;
    std::string previous;
    void SetUp() override {
        // The process id keeps test processes running at the same time from writing to, or
        // deleting, each other's files.
        dir = std::filesystem::temp_directory_path() / ("korvane_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "art");
        std::filesystem::create_directories(dir / "textures");
        std::filesystem::create_directories(dir / "text");
        // Each temporary stream is closed at the end of its statement, so the file is complete
        // before anything loads it.
        std::ofstream(dir / "art" / "badge.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="40" height="20" fill="#c04020"/></svg>)";
        std::ofstream(dir / "art" / "broken.svg") << "this is not svg";
        std::ofstream(dir / "text" / "intro.txt") << "Day one.";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, (dir / "textures" / "strip.png").c_str());
        SDL_FreeSurface(s);
        previous = Paths::AssetsDir();
        Paths::SetAssetsDir(dir.string());
        // Must follow the change of directory: an entry cached from the previous assets would
        // otherwise answer for the same name here.
        Resources::ClearCache();
    }
    void TearDown() override {
        Paths::SetAssetsDir(previous);
        Resources::ClearCache();
        std::filesystem::remove_all(dir);
    }
};
} // namespace

TEST_F(TempAssets, ResourcesAreFoundByNameAndCached) {
    auto badge = Resources::LoadSprite("badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isSvg());
    // The file sets no width or height, so the natural size comes from its view box of 40 by 20.
    EXPECT_EQ(badge->naturalWidth(), 40);
    EXPECT_EQ(badge->naturalHeight(), 20);
    // Compares the pointers: the second load must return the same object, not an equal copy.
    EXPECT_EQ(Resources::LoadSprite("badge"), badge);
    auto strip = Resources::LoadTexture("strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 6);
    EXPECT_EQ(Resources::LoadText("intro")->text, "Day one.");
    // An empty name, a path that climbs out of the assets directory and an absolute path give null
    // just as an unknown name does.
    for (const char* bad : {"", "../etc/passwd", "/abs", "nothing"}) EXPECT_EQ(Resources::Load(bad), nullptr) << bad;
    EXPECT_EQ(Resources::Load("strip")->type(), ResourceType::eTexture);
}

TEST_F(TempAssets, SvgIsRasterisedAtTheDrawnSizeAndCachedPerSize) {
    ScopedManualClock clock;
    Engine engine;
    Node* n = engine.CreateNode("img");
    n->Place({0.5f, 0.5f}, {0, 0}, {80, 40});
    auto* img = n->AddComponent<Image>();
    ASSERT_TRUE(img->SetSpriteByName("badge"));
    // Several frames at one size, so that a raster made per frame would show as 3 instead of 1.
    engine.RunFrames(3);
    EXPECT_EQ(img->sprite->rasterCount(), 1);
    n->size = {160, 80};
    engine.RunFrames(3);
    EXPECT_EQ(img->sprite->rasterCount(), 2);
    n->size = {80, 40};
    engine.RunFrames(3);
    EXPECT_EQ(img->sprite->rasterCount(), 2) << "the first size is still cached";
}

TEST_F(TempAssets, AScaleAnimationDrawsItsArtScaledInsteadOfRasterisingEachFrame) {
    ScopedManualClock clock;
    Engine::Config config;
    config.nullPixelScale = 2.0f;
    Engine engine(config);
    Node* n = engine.CreateNode("panel");
    n->Place({0.5f, 0.5f}, {0, 0}, {620, 760});
    n->localScale = {0, 0};
    auto* img = n->AddComponent<Image>();
    ASSERT_TRUE(img->SetSpriteByName("badge"));
    Tweens::Scale(n, {1, 1}, 0.2f);
    engine.RunFrames(15);
    EXPECT_EQ(img->sprite->rasterCount(), 1) << "one raster for the whole grow";
    // Another grow at other frame times passes through other sizes: nothing new.
    n->localScale = {0, 0};
    Tweens::Scale(n, {1, 1}, 0.2f);
    // Thirteen frames at 55 a second last about 0.236 s, enough to finish the 0.2 s tween, but
    // they sample it at other scales than the first run did.
    for (int i = 0; i < 13; ++i) engine.Frame(1.0 / 55.0);
    EXPECT_EQ(img->sprite->rasterCount(), 1);
    // A pulse above full size rasterises larger once, in a step, and is cached too.
    for (int pulse = 0; pulse < 2; ++pulse) {
        // The tween takes six frames of the eight, so the peak is reached before the way back
        // starts. The second pulse must find the larger raster in the cache, which keeps the total
        // at 2.
        Tweens::Scale(n, {1.1f, 1.1f}, 0.1f);
        engine.RunFrames(8);
        Tweens::Scale(n, {1, 1}, 0.1f);
        engine.RunFrames(8);
    }
    EXPECT_EQ(img->sprite->rasterCount(), 2);
}

TEST_F(TempAssets, UndecodableArtWarnsOnceAndDrawsNothing) {
    ScopedManualClock clock;
    Engine engine;
    // Starts after the engine is built, so that anything logged while building it is not counted.
    LogCapture logs;
    Node* n = engine.CreateNode("img");
    auto* img = n->AddComponent<Image>();
    // Succeeds because the file exists; that it cannot be decoded comes out later. The failure
    // must be remembered, or each of the three frames would warn again.
    ASSERT_TRUE(img->SetSpriteByName("broken"));
    uint64_t quads = engine.renderer().quadsDrawn;
    engine.RunFrames(3);
    EXPECT_EQ(engine.renderer().quadsDrawn, quads);
    EXPECT_EQ(logs.warnings().size(), 1u);
}

TEST(DeviceTest, OpenURLRefusesUnsafeLinksAndPassesOthersWhole) {
    std::vector<std::string> opened;
    // Replaces the real opener with one that records the link and reports success, so nothing is
    // launched and the list shows exactly what would have been passed on.
    Device::SetURLOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    // The shell characters are part of the link and must arrive unchanged, neither cut off nor
    // expanded.
    EXPECT_TRUE(Device::OpenURL("https://example.org/faq?a=1&b=$(rm -rf ~)"));
    EXPECT_FALSE(Device::OpenURL(""));
    EXPECT_FALSE(Device::OpenURL("https://x\n.org"));
    // Has no scheme, and a program started with it would read it as an option.
    EXPECT_FALSE(Device::OpenURL("--help"));
    // A server's title data must not make the desktop open a local file or run something.
    for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "run.desktop", "javascript:alert(1)",
                                "smb://host/share", "HTTPS//missing-colon"})
        EXPECT_FALSE(Device::OpenURL(refused)) << refused;
    // The scheme is matched without regard to case, but the link is passed on as it was written.
    EXPECT_TRUE(Device::OpenURL("HTTP://example.org"));
    EXPECT_TRUE(Device::OpenURL("market://details?id=com.example.korvane"));
    EXPECT_TRUE(Device::OpenURL("mailto:support@example.org"));
    // The opener holds a reference to the local list, so it has to be removed before the test
    // returns.
    Device::SetURLOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/faq?a=1&b=$(rm -rf ~)", "HTTP://example.org",
                                                "market://details?id=com.example.korvane",
                                                "mailto:support@example.org"}));
}

// The two kinds of parameter differ in timing: a trigger waits for the next update and is used up
// when its listener runs, while an integer calls its listener inside SetInteger.
TEST_F(Headless, AnimatorTriggersFireOnceAndIntegersOnlyOnChange) {
    auto* anim = engine.CreateNode("gear")->AddComponent<Animator>();
    int begun = 0;
    std::vector<int> states;
    anim->OnTrigger(anim, "beginAnimation", [&] { ++begun; });
    anim->OnInteger(anim, "state", [&](int v) { states.push_back(v); });

    anim->SetTrigger("beginAnimation");
    anim->SetTrigger("beginAnimation");  // still one pending trigger
    EXPECT_EQ(begun, 0) << "fires at the next update";
    engine.RunFrames(3);
    EXPECT_EQ(begun, 1);
    EXPECT_FALSE(anim->IsTriggerSet("beginAnimation"));

    anim->SetTrigger("nobodyListens");
    engine.RunFrames(2);
    EXPECT_TRUE(anim->IsTriggerSet("nobodyListens")) << "an unused trigger stays set";
    anim->ResetTrigger("nobodyListens");
    EXPECT_FALSE(anim->IsTriggerSet("nobodyListens"));

    anim->SetInteger("state", 2);
    anim->SetInteger("state", 2);
    anim->SetInteger("state", 0);
    // No frame has run since the three calls. The repeated 2 is left out, and going back to 0
    // counts as a change.
    EXPECT_EQ(states, (std::vector<int>{2, 0}));
    EXPECT_EQ(anim->GetInteger("never"), 0);
}

TEST_F(Headless, HorizontalLayoutCentresARowOfChildren) {
    Node* row = engine.CreateNode("tabs");
    row->Place({0, 0}, {0, 0}, {700, 100});
    auto* h = row->AddComponent<HorizontalLayout>();
    h->spacing = 20;
    h->centerRow = true;
    for (int i = 0; i < 3; ++i) row->CreateChild("tab" + std::to_string(i))->size = {100, 10};
    // Created inactive, and it must take no room: counting its 500 and another gap would make the
    // row 860 wide, more than the 700 there is.
    row->CreateChild("hidden", false)->size = {500, 10};
    engine.RunFrames(1);
    // Three tabs and two gaps are 340 wide: the row starts at 180.
    EXPECT_EQ(row->GetChild(0)->anchoredPosition, (Vec2{180, 0}));
    EXPECT_EQ(row->GetChild(2)->anchoredPosition, (Vec2{420, 0}));
    EXPECT_FLOAT_EQ(row->GetChild(1)->RectSize().y, 100) << "children take the row's height";
}

TEST_F(Headless, WheelScrollsTheScrollViewUnderThePointer) {
    Node* view = engine.CreateNode("view");
    view->Place({0.5f, 0.5f}, {0, 0}, {300, 400});
    auto* sv = view->AddComponent<ScrollView>();
    Node* content = view->CreateChild("content");
    content->size = {300, 1400};
    content->CreateChild("row")->Stretch()->AddComponent<Image>();
    sv->content = content;
    engine.RunFrames(1);
    // The pointer is at the centre of the view. The content is 1000 taller than the view, so a
    // wheel step of 100 moves it by a tenth.
    engine.input().Wheel({360, 640}, {0, 100});
    engine.RunFrames(1);
    EXPECT_NEAR(sv->normalizedPosition().y, 0.1f, 1e-4);
    engine.input().Wheel({10, 10}, {0, 100});  // outside the view
    engine.RunFrames(1);
    EXPECT_NEAR(sv->normalizedPosition().y, 0.1f, 1e-4);
}

// The size is fitted to the whole text, not to the part revealed so far; otherwise the letters
// would shrink while the text is being typed. Zero revealed characters must not upset the fit
// either.
TEST_F(Headless, RevealingCharactersNeverChangesTheFittedSize) {
    Label* l = MakeLabel("A briefing long enough to need a smaller size than the largest one allowed here", {300, 120});
    l->SetAutoSize(true, 12, 60);
    engine.RunFrames(1);
    float full = l->fontSize();
    for (int n : {0, 2, 10, 40}) {
        l->SetMaxVisibleCharacters(n);
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(l->fontSize(), full) << n;
    }
}

TEST(FontsTest, FamiliesAreFoundByNameThroughFontconfig) {
    // Opening a font needs the library running, but an earlier test in the same process may have
    // started it already.
    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    struct Case {
        std::string family;
        bool bold;
        // The family name stored in the font file itself. It shows that a name written without
        // spaces still finds the family that has them, and that no substitute was taken.
        std::string face;
    } cases[] = {
        {"DejaVuSans", false, "DejaVu Sans"},
        {"DejaVuSans", true, "DejaVu Sans"},
        {"DejaVu Sans Mono", false, "DejaVu Sans Mono"},
        {"DejaVuSerif", true, "DejaVu Serif"},
    };
    for (const auto& c : cases) {
        std::string path = Fonts::PathFor(c.family, c.bold);
        TTF_Font* f = TTF_OpenFont(path.c_str(), 20);
        ASSERT_NE(f, nullptr) << c.family << " at " << path;
        EXPECT_EQ(std::string(TTF_FontFaceFamilyName(f)), c.face);
        // Works both ways: bold must be found when asked for, and must not be when it was not.
        EXPECT_EQ(std::string(TTF_FontFaceStyleName(f)).find("Bold") != std::string::npos, c.bold) << c.family;
        TTF_CloseFont(f);
    }
    LogCapture log;
    std::string fallback = Fonts::PathFor("NoSuchFamilyAnywhere", false);
    EXPECT_TRUE(log.HasWarningContaining("no font family NoSuchFamilyAnywhere, using ")) << "says what it took instead";
    // An unknown family still gives the path of an existing file, so a label with a mistyped font
    // name can be drawn.
    EXPECT_TRUE(std::filesystem::is_regular_file(fallback));
}

TEST_F(TempAssets, AFontShippedWithTheGameComesFirst) {
    std::filesystem::create_directories(dir / "fonts");
    // Copies a real font under a made-up family name, so the file can be opened, and finding it
    // depends on the assets folder and the file name.
    std::filesystem::copy_file(Fonts::PathFor("DejaVuSansMono", false), dir / "fonts" / "CampStencil.ttf");
    EXPECT_EQ(Fonts::PathFor("CampStencil", false), (dir / "fonts" / "CampStencil.ttf").string());
    EXPECT_NE(Fonts::Get("CampStencil", false, 24), nullptr);
}
