// The offscreen SDL renderer: what a screenshot holds.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Clock.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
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
} // namespace

TEST(OffscreenTest, ScreenshotShowsLayersInOrderWithGroupOpacity) {
    ScopedManualClock clock;
    Engine::Config config;
    config.backend = Engine::Backend::eOffscreen;
    config.windowWidth = 720;
    config.windowHeight = 1280;
    config.clearColor = Color::Black();
    Engine engine(config);
    ASSERT_TRUE(engine.ok());

    Node* left = engine.CreateNode("left");
    left->Place({0, 0}, {0, 0}, {360, 1280});
    left->AddComponent<Image>(Color::Rgb(0xff0000));
    Node* over = engine.CreateNode("over");  // drawn after: covers the top of the left half
    over->Place({0, 0}, {0, 0}, {720, 200});
    over->AddComponent<Image>(Color::Rgb(0x0000ff));
    Node* half = engine.CreateNode("half");
    half->Place({1, 1}, {0, 0}, {200, 200});
    half->AddComponent<CanvasGroup>()->alpha = 0.5f;
    half->AddComponent<Image>(Color::Rgb(0xffffff));

    auto path = std::filesystem::temp_directory_path() / ("korvane_shot_" + std::to_string(::getpid()) + ".png");
    engine.RequestScreenshot(path.string());
    engine.Frame(1.0 / 60.0);
    ASSERT_TRUE(engine.screenshotWritten());

    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    EXPECT_EQ(PixelAt(s, 100, 600), 0xff0000u);
    EXPECT_EQ(PixelAt(s, 100, 100), 0x0000ffu) << "the later root draws in front";
    EXPECT_EQ(PixelAt(s, 600, 600), 0x000000u);
    Uint32 grey = PixelAt(s, 700, 1270);
    EXPECT_NEAR(int(grey & 0xff), 128, 3) << "half opacity over black";
    SDL_FreeSurface(s);
    std::filesystem::remove(path);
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
