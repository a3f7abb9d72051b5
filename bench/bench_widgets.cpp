// 500 card-like widgets (art, three labels, a canvas group each) updated, laid out and drawn
// to the null renderer. Goal: under 1 ms per frame, and labels that do not change are never
// rasterised again (the counter must stay at 0 per frame).
#include <benchmark/benchmark.h>

#include <string>

#include "core/Clock.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"

using namespace korvane;

namespace {
const char* kCardArt = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 160">
<rect x="2" y="2" width="116" height="156" rx="10" fill="#1b2130" stroke="#c9a86a" stroke-width="3"/>
<circle cx="60" cy="70" r="30" fill="#e8743b"/></svg>)SVG";

// A card's per-frame behaviour: it reads its state and only touches a label when it changes.
class CardTicker : public Component {
public:
    Label* timer = nullptr;
    int shownSeconds = -1;
    double secondsLeft = 3600;
    void Update(float dt) override {
        secondsLeft -= dt;
        int s = int(secondsLeft);
        if (s != shownSeconds) {
            shownSeconds = s;
            timer->SetText(std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60));
        }
    }
};

struct CardScene {
    ScopedManualClock clock;
    Engine engine;
    std::shared_ptr<Sprite> art = Resources::SpriteFromSvg("bench_card", kCardArt);

    explicit CardScene(int cards, bool tickers) {
        Node* grid = engine.CreateNode("grid");
        grid->Stretch();
        auto* g = grid->AddComponent<GridLayout>();
        g->columns = 20;
        g->cellSize = {34, 45};
        g->spacing = {2, 2};
        for (int i = 0; i < cards; ++i) {
            Node* card = grid->CreateChild("card" + std::to_string(i));
            card->AddComponent<CanvasGroup>()->alpha = 0.9f;
            Node* img = card->CreateChild("Art");
            img->Stretch();
            img->AddComponent<Image>(art);
            Label* labels[3];
            const char* texts[3] = {"<b>Mara Vale</b>", "Melee 7", "0:00"};
            for (int k = 0; k < 3; ++k) {
                Node* ln = card->CreateChild("Label" + std::to_string(k));
                ln->SetAnchors({0, k / 3.0f}, {1, (k + 1) / 3.0f});
                ln->size = {0, 0};
                labels[k] = ln->AddComponent<Label>(texts[k], 10);
            }
            if (tickers) card->AddComponent<CardTicker>()->timer = labels[2];
        }
        engine.RunFrames(2);  // first rasterisation of everything
    }
};

void BM_CardsUnchanged(benchmark::State& state) {
    CardScene scene(int(state.range(0)), false);
    uint64_t rasterBefore = Label::RasterisationCount();
    uint64_t quadsBefore = scene.engine.renderer().quadsDrawn;
    for (auto _ : state) scene.engine.Frame(1.0 / 60.0);
    double frames = double(state.iterations());
    state.counters["label_rasters_per_frame"] = double(Label::RasterisationCount() - rasterBefore) / frames;
    state.counters["quads_per_frame"] = double(scene.engine.renderer().quadsDrawn - quadsBefore) / frames;
}
BENCHMARK(BM_CardsUnchanged)->Arg(500)->Unit(benchmark::kMillisecond);

// The same cards with a countdown on each: one label per card changes once a second.
void BM_CardsWithCountdowns(benchmark::State& state) {
    CardScene scene(int(state.range(0)), true);
    uint64_t rasterBefore = Label::RasterisationCount();
    for (auto _ : state) scene.engine.Frame(1.0 / 60.0);
    state.counters["label_rasters_per_frame"] =
        double(Label::RasterisationCount() - rasterBefore) / double(state.iterations());
}
BENCHMARK(BM_CardsWithCountdowns)->Arg(500)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
