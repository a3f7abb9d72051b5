// Frames of the two animations every screen leans on, at pixel scale 1 (a 720x1280 output)
// and 2 (1440x2560), drawn by the offscreen SDL renderer (software: its pixel pushing is what
// a phone's GPU does) and by the null renderer (the CPU work of the layer alone):
// - a modal grow: a 620x760 SVG panel with a header and a body label scaling in over 0.2 s;
// - a long typewriter: a 1,242-character story revealed two characters a frame.
// Goal: within 1 ms of CPU a frame for both at pixel scale 2. The counters tell whether the
// frame had to rasterise anything (an SVG or a label's text) or only drew what it had.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Clock.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/RichText.h"
#include "ui/Modal.h"
#include "ui/RichTextTypewriter.h"

using namespace korvane;

namespace {
const char* kModalSvg = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 620 760">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2a3146"/>
<stop offset="1" stop-color="#141a26"/></linearGradient></defs>
<rect x="3" y="3" width="614" height="754" rx="28" fill="url(#g)" stroke="#c9a86a" stroke-width="4"/>
<rect x="3" y="3" width="614" height="110" rx="28" fill="#2a3146"/>
<rect x="3" y="80" width="614" height="33" fill="#2a3146"/>
<circle cx="310" cy="430" r="160" fill="none" stroke="#c9a86a" stroke-opacity="0.25" stroke-width="6"/>
</svg>)SVG";

// 1,242 characters, markup excluded: the length of the longest story card.
std::string LongStory() {
    const std::string sentence =
        "The relay towers woke before dawn and the river road went quiet. ";  // 65 characters
    std::string text = "<b>Day 14.</b> ";                                          // 10 visible
    while (RichText::VisibleLength(text) + int(sentence.size()) <= 1242) text += sentence;
    while (RichText::VisibleLength(text) < 1242) text += ".";
    return text;
}

// Arguments: pixel scale, then 1 for the offscreen renderer or 0 for the null renderer.
Engine::Config ConfigFor(const benchmark::State& state) {
    Engine::Config c;
    int scale = int(state.range(0));
    if (state.range(1)) {
        c.backend = Engine::Backend::eOffscreen;
        c.windowWidth = 720 * scale;
        c.windowHeight = 1280 * scale;
    } else {
        c.nullPixelScale = float(scale);
    }
    return c;
}

// Frame times wander a little in a real loop, so no two grows pass through the same sizes.
double FrameTime(int64_t frame) { return (1.0 + 0.03 * double(frame % 7 - 3) / 3.0) / 60.0; }

void Args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scale", "offscreen"});
    for (int offscreen : {1, 0})
        for (int scale : {1, 2}) b->Args({scale, offscreen});
}

void BM_ModalGrow(benchmark::State& state) {
    ScopedManualClock clock;
    Engine engine(ConfigFor(state));
    if (!engine.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto art = Resources::SpriteFromSvg("bench_modal", kModalSvg);
    Node* modal = engine.CreateNode("Modal", nullptr, false);
    modal->Stretch();
    modal->AddComponent<CanvasGroup>();
    Node* panel = modal->CreateChild("Panel");
    panel->Place({0.5f, 0.5f}, {0, 0}, {620, 760});
    panel->AddComponent<Image>(art);
    Node* header = panel->CreateChild("Header");
    header->Place({0.5f, 0}, {0, 16}, {560, 84});
    auto* headerLabel = header->AddComponent<Label>("", 40.0f);
    Node* body = panel->CreateChild("Body");
    body->Place({0.5f, 0}, {0, 160}, {540, 380});
    body->AddComponent<Label>("Supplies: <b>42</b>\nTroops ready: <b>7</b> of 9\nReplicators idle: <b>2</b> of 3", 30.0f);
    auto* frame = modal->AddComponent<Modal>();
    frame->modalHeaderName = "<b>Supply report</b>";
    frame->modalHeaderText = headerLabel;
    modal->SetActive(true);
    engine.RunFrames(2);

    const int growFrames = 12;  // 0.2 s at 60 frames a second
    int frameInGrow = growFrames;
    int64_t svgRasters = 0;
    uint64_t labelRasters = 0;
    int spriteBefore = art->rasterCount();
    uint64_t labelsBefore = Label::RasterisationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        if (frameInGrow == growFrames) {
            // Back to the start of the grow: the way out is not timed.
            state.PauseTiming();
            frame->RequestDeactivate();
            for (int i = 0; i < growFrames + 2; ++i) engine.Frame(FrameTime(frames + i));
            frame->RequestActivate(nullptr);
            frameInGrow = 0;
            spriteBefore = art->rasterCount();
            labelsBefore = Label::RasterisationCount();
            state.ResumeTiming();
        }
        engine.Frame(FrameTime(frames));
        ++frameInGrow;
        ++frames;
        svgRasters += art->rasterCount() - spriteBefore;
        spriteBefore = art->rasterCount();
        labelRasters += Label::RasterisationCount() - labelsBefore;
        labelsBefore = Label::RasterisationCount();
    }
    state.counters["svg_rasters_per_frame"] = double(svgRasters) / double(frames);
    state.counters["label_rasters_per_frame"] = double(labelRasters) / double(frames);
}
BENCHMARK(BM_ModalGrow)->Apply(Args)->Unit(benchmark::kMicrosecond);

// What every frame costs before anything is drawn: clearing the output and presenting it.
void BM_EmptyFrame(benchmark::State& state) {
    ScopedManualClock clock;
    Engine engine(ConfigFor(state));
    if (!engine.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Apply(Args)->Unit(benchmark::kMicrosecond);

void BM_LongTypewriter(benchmark::State& state) {
    ScopedManualClock clock;
    Engine engine(ConfigFor(state));
    if (!engine.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Node* panel = engine.CreateNode("Story", nullptr, false);
    panel->Place({0.5f, 0.5f}, {0, 0}, {640, 1100});
    Node* text = panel->CreateChild("Text");
    text->Stretch(10);
    auto* label = text->AddComponent<Label>(LongStory(), 28.0f);
    label->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
    auto* typewriter = panel->AddComponent<RichTextTypewriter>();
    typewriter->sourceText = label;
    typewriter->secondsBetweenChars = 0.005f;  // under a frame: two characters a frame
    panel->SetActive(true);
    engine.RunFrames(2);

    uint64_t labelRasters = 0;
    int64_t frames = 0;
    uint64_t rastersBefore = Label::RasterisationCount();
    for (auto _ : state) {
        if (!typewriter->typing()) {
            state.PauseTiming();
            typewriter->TypeText();
            rastersBefore = Label::RasterisationCount();
            state.ResumeTiming();
        }
        engine.Frame(1.0 / 60.0);
        ++frames;
        labelRasters += Label::RasterisationCount() - rastersBefore;
        rastersBefore = Label::RasterisationCount();
    }
    state.counters["label_rasters_per_frame"] = double(labelRasters) / double(frames);
}
BENCHMARK(BM_LongTypewriter)->Apply(Args)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
