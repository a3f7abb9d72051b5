#pragma once
#include <memory>
#include <vector>

#include "platform/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace korvane {

// The SDL renderer, drawing the logical portrait screen letterboxed into its output
// (a window, or the offscreen driver's surface for screenshots).
class SdlRenderer final : public Renderer {
public:
    // Borrows the window; false from Valid() when no renderer could be made.
    SdlRenderer(SDL_Window* window, bool software);
    ~SdlRenderer() override;
    bool Valid() const { return _renderer != nullptr; }
    // The video drivers that show nothing (offscreen, dummy): the software renderer suits them.
    static bool IsHeadlessVideoDriver(const char* driverName);

    void BeginFrame(Color clear) override;
    void EndFrame() override;
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface) override;
    void DrawTexture(const Texture& texture, const DrawQuad& quad) override;
    void FillRect(const RectF& dest, Color color, float angle) override;
    void PushClip(const RectF& rect) override;
    void PopClip() override;
    float PixelScale() const override;
    bool DrawsOnTheProcessor() const override { return _software; }
    bool SaveScreenshot(const std::string& pngPath) override;

    SDL_Renderer* sdl() const { return _renderer; }

private:
    void ApplyClip();
    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    // Held while the renderer lives; its textures look at it before freeing themselves.
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    std::shared_ptr<Texture> _white; // 1x1, for rotated rects
    std::vector<RectF> _clips;
};

} // namespace korvane
