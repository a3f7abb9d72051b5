#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Geometry.h"

struct SDL_Surface;

namespace korvane {

// A picture the renderer can draw; its size in pixels.
class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return _width; }
    int height() const { return _height; }

protected:
    Texture(int w, int h) : _width(w), _height(h) {}
    int _width;
    int _height;
};

// A textured quad: the texture's source rect (pixels) drawn into `dest` (logical screen
// coordinates), turned `angle` degrees clockwise about the dest's centre.
struct DrawQuad {
    RectF source;
    RectF dest;
    float angle = 0.0f;
    Color tint = Color::White();  // its alpha already includes the canvas-group opacity
};

// What draws: the SDL renderer in a window or offscreen, or the null renderer (tests, bench).
// All coordinates are logical (720 by 1280); the renderer scales them to its output.
class Renderer {
public:
    static constexpr int kLogicalWidth = 720;
    static constexpr int kLogicalHeight = 1280;

    virtual ~Renderer() = default;

    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;
    // Takes the surface's pixels (the caller keeps the surface).
    virtual std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface) = 0;
    virtual void DrawTexture(const Texture& texture, const DrawQuad& quad) = 0;
    virtual void FillRect(const RectF& dest, Color color, float angle = 0.0f) = 0;
    // Clips drawing to a logical rect until PopClip.
    virtual void PushClip(const RectF& rect) = 0;
    virtual void PopClip() = 0;
    // Device pixels per logical pixel, for rasterising art crisply.
    virtual float PixelScale() const { return 1.0f; }
    // True when every pixel is drawn by the processor: a stretched picture costs far more than
    // a copied one, so pictures made of stretched pieces are better made once at their size.
    virtual bool DrawsOnTheProcessor() const { return false; }
    // Writes the frame drawn so far as a PNG; false (with a warning) when it cannot.
    virtual bool SaveScreenshot(const std::string& pngPath) { return false; }

    // Counts for tests and benchmarks.
    uint64_t texturesCreated = 0;
    uint64_t quadsDrawn = 0;
    uint64_t rectsFilled = 0;
};

// Draws nothing; keeps the counts and the textures' sizes. Its pixel scale is what art is
// rasterised for (benchmarks measure a phone's sharper screen without drawing pixels).
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(float pixelScale = 1.0f) : _pixelScale(pixelScale > 0 ? pixelScale : 1.0f) {}
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface) override;
    void DrawTexture(const Texture&, const DrawQuad&) override { ++quadsDrawn; }
    void FillRect(const RectF&, Color, float) override { ++rectsFilled; }
    void PushClip(const RectF&) override {}
    void PopClip() override {}
    float PixelScale() const override { return _pixelScale; }

private:
    float _pixelScale;
};

} // namespace korvane
