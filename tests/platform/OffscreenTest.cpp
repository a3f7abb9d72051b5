// The offscreen SDL renderer: what a screenshot holds.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/RichText.h"
#include "platform/SdlRenderer.h"
#include "support/ScopedEnvironment.h"

using namespace korvane;

namespace {
Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = reinterpret_cast<Uint32*>(row)[x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
}

// The offscreen renderer at pixel scale 1.
Engine::Config Portrait() {
    Engine::Config config;
    config.backend = Engine::Backend::eOffscreen;
    config.windowWidth = 720;
    config.windowHeight = 1280;
    config.clearColor = Color::Black();
    return config;
}

// The next frame as drawn, in 0xRRGGBB pixels (null when it could not be taken); the caller
// frees it.
SDL_Surface* Shoot(Engine& engine) {
    auto path = std::filesystem::temp_directory_path() / ("korvane_shot_" + std::to_string(::getpid()) + ".png");
    engine.RequestScreenshot(path.string());
    engine.Frame(1.0 / 60.0);
    SDL_Surface* raw = engine.screenshotWritten() ? IMG_Load(path.c_str()) : nullptr;
    std::filesystem::remove(path);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    return s;
}
} // namespace

TEST(OffscreenTest, ScreenshotShowsLayersInOrderWithGroupOpacity) {
    ScopedManualClock clock;
    Engine engine(Portrait());
    ASSERT_TRUE(engine.ok());

    Node* left = engine.CreateNode("left");
    left->Place({0, 0}, {0, 0}, {360, 1280});
    left->AddComponent<Image>(Color::Rgb(0xff0000));
    Node* over = engine.CreateNode("over"); // drawn after: covers the top of the left half
    over->Place({0, 0}, {0, 0}, {720, 200});
    over->AddComponent<Image>(Color::Rgb(0x0000ff));
    Node* half = engine.CreateNode("half");
    half->Place({1, 1}, {0, 0}, {200, 200});
    half->AddComponent<CanvasGroup>()->alpha = 0.5f;
    half->AddComponent<Image>(Color::Rgb(0xffffff));

    SDL_Surface* s = Shoot(engine);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    EXPECT_EQ(PixelAt(s, 100, 600), 0xff0000u);
    EXPECT_EQ(PixelAt(s, 100, 100), 0x0000ffu) << "the later root draws in front";
    EXPECT_EQ(PixelAt(s, 600, 600), 0x000000u);
    Uint32 grey = PixelAt(s, 700, 1270);
    EXPECT_NEAR(int(grey & 0xff), 128, 3) << "half opacity over black";
    SDL_FreeSurface(s);
}

namespace {
// Pixels of a screenshot region as 0xRRGGBB values.
std::vector<Uint32> Region(SDL_Surface* s, int x0, int y0, int w, int h) {
    std::vector<Uint32> out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) out.push_back(PixelAt(s, x, y));
    return out;
}
} // namespace

TEST(OffscreenTest, ATypedLabelShowsExactlyTheTextTypedSoFar) {
    ScopedManualClock clock;
    Engine engine(Portrait());
    ASSERT_TRUE(engine.ok());
    const std::string story = "Supplies run low at the camp. <b>Move out</b> at dawn and keep to the river road.";
    // The story cut where the typing has got to: inside the first word, on a later line after
    // a bold run, and at the start of a word further down.
    const std::string typedSoFar[] = {"Sup", "Supplies run low at the camp. <b>Move out</b>",
                                      "Supplies run low at the camp. <b>Move out</b> at dawn and "};
    for (const auto& cutText : typedSoFar) {
        const int shown = RichText::VisibleLength(cutText);
        Node* typing = engine.CreateNode("typing");
        typing->Place({0, 0}, {20, 20}, {300, 500});
        auto* a = typing->AddComponent<Label>(story, 30.0f);
        a->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
        a->SetMaxVisibleCharacters(shown);
        Node* cut = engine.CreateNode("cut");
        cut->Place({0, 0}, {380, 20}, {300, 500});
        auto* b = cut->AddComponent<Label>(cutText, 30.0f);
        b->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
        SDL_Surface* s = Shoot(engine);
        ASSERT_NE(s, nullptr);
        auto typed = Region(s, 20, 20, 300, 500), expected = Region(s, 380, 20, 300, 500);
        int differing = 0, inked = 0;
        for (size_t i = 0; i < typed.size(); ++i) {
            differing += typed[i] != expected[i];
            inked += expected[i] != 0;
        }
        EXPECT_GT(inked, 0) << cutText;
        EXPECT_EQ(differing, 0) << cutText;
        SDL_FreeSurface(s);
        typing->Destroy();
        cut->Destroy();
        engine.Frame(1.0 / 60.0);
    }
}

// The README's headless run asks for a window on a driver with no display: it must draw with
// the software renderer into plain memory, not through a GL rasteriser on the CPU.
TEST(OffscreenTest, AWindowOnADriverWithNoDisplayUsesTheSoftwareRenderer) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        test_support::ScopedEnvironment videoDriver("SDL_VIDEODRIVER", driver);
        Engine::Config config;
        config.backend = Engine::Backend::eWindow;
        Engine engine(config);
        ASSERT_TRUE(engine.ok());
        auto* sdl = dynamic_cast<SdlRenderer*>(&engine.renderer());
        ASSERT_NE(sdl, nullptr);
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(sdl->sdl(), &info), 0);
        EXPECT_STREQ(info.name, "software");
        EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u);
        engine.CreateNode("panel")->AddComponent<Image>(Color::Rgb(0x336699));
        engine.RunFrames(2);
        EXPECT_GT(engine.renderer().rectsFilled + engine.renderer().quadsDrawn, 0u);
    }

    // Only drivers that show nothing; a real display keeps the accelerated renderer.
    for (const char* name : {"offscreen", "dummy", "OFFSCREEN"})
        EXPECT_TRUE(SdlRenderer::IsHeadlessVideoDriver(name)) << name;
    for (const char* name : {"x11", "wayland", "KMSDRM", ""})
        EXPECT_FALSE(SdlRenderer::IsHeadlessVideoDriver(name)) << name;
    EXPECT_FALSE(SdlRenderer::IsHeadlessVideoDriver(nullptr));
}

TEST(OffscreenTest, ASlicedPanelAtRestIsCopiedWholeAndLooksAsItsPiecesDid) {
    ScopedManualClock clock;
    Engine engine(Portrait());
    ASSERT_TRUE(engine.ok());
    Node* panel = engine.CreateNode("Panel");
    panel->Place({0, 0}, {100, 200}, {420, 300});
    auto* image = panel->AddComponent<Image>();
    ASSERT_TRUE(image->SetSpriteByName("ui_panel"));
    image->SetSlice(32);
    auto quadsOfAFrame = [&] {
        uint64_t before = engine.renderer().quadsDrawn;
        engine.Frame(1.0 / 60.0);
        return engine.renderer().quadsDrawn - before;
    };
    // Just placed: in nine pieces; standing still: one copy, with the same pixels (give or take
    // the rounding of a stretched edge).
    SDL_Surface* pieces = Shoot(engine);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(quadsOfAFrame(), 9u);
    engine.RunFrames(3);
    EXPECT_EQ(quadsOfAFrame(), 1u);
    SDL_Surface* whole = Shoot(engine);
    ASSERT_NE(whole, nullptr);
    int differing = 0, inked = 0;
    for (int y = 190; y < 510; ++y)
        for (int x = 90; x < 530; ++x) {
            const Uint32 a = PixelAt(pieces, x, y), b = PixelAt(whole, x, y);
            if (a != 0) ++inked;
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24) {
                    ++differing;
                    break;
                }
        }
    EXPECT_GT(inked, 420 * 300 / 2);
    EXPECT_LT(differing, inked / 200) << "the whole copy looks otherwise than its pieces";
    SDL_FreeSurface(pieces);
    SDL_FreeSurface(whole);
    // Resized, it is drawn in pieces again until the new size holds.
    panel->size = {500, 200};
    EXPECT_EQ(quadsOfAFrame(), 9u);
    engine.RunFrames(3);
    EXPECT_EQ(quadsOfAFrame(), 1u);
}
