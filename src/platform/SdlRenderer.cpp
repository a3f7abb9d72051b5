#include "platform/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "core/Utility.h"

namespace korvane {

namespace {
class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* t, int w, int h, bool isOpaque, std::weak_ptr<const int> rendererAlive)
        : Texture(w, h), texture(t), opaque(isOpaque), _rendererAlive(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        // A picture cache may outlive the renderer (its statics go at the end of the process):
        // the renderer freed its textures when it went, and this one must not be freed twice.
        if (texture && !_rendererAlive.expired()) SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture;
    const bool opaque;                                // every pixel fully covers what is under it
    mutable SDL_BlendMode mode = SDL_BLENDMODE_BLEND; // as last set on the texture
    mutable SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;

private:
    std::weak_ptr<const int> _rendererAlive;
};

// True when no pixel of the surface lets anything through. Pictures with a transparent
// corner (text, icons, cards) answer at their first pixel; only opaque ones are read whole.
bool FullyOpaque(SDL_Surface* s) {
    if (SDL_HasColorKey(s)) return false;
    if (s->format->Amask == 0) return s->format->BytesPerPixel > 1; // no alpha channel (paletted: be careful)
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 amask = s->format->Amask;
    bool opaque = true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

SDL_Rect Round(const RectF& r) {
    return {int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.x + r.w)) - int(std::lround(r.x)),
            int(std::lround(r.y + r.h)) - int(std::lround(r.y))};
}
} // namespace

bool SdlRenderer::IsHeadlessVideoDriver(const char* driverName) {
    if (driverName == nullptr) return false;
    for (const char* headless : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driverName, headless) == 0) return true;
    return false;
}

SdlRenderer::SdlRenderer(SDL_Window* window, bool software) {
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    _renderer = SDL_CreateRenderer(window, -1, flags);
    if (!_renderer && !software) _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        Utility::DebugWarning("Renderer", std::string("no SDL renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // One portrait layout for every window: scaled to fit, letterboxed.
    SDL_RenderSetLogicalSize(_renderer, kLogicalWidth, kLogicalHeight);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    _white = CreateTexture(white);
    SDL_FreeSurface(white);
}

SdlRenderer::~SdlRenderer() {
    _white.reset();
    _alive.reset(); // the textures still held elsewhere go with the renderer
    if (_renderer) SDL_DestroyRenderer(_renderer);
}

void SdlRenderer::BeginFrame(Color c) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer); // the letterbox bars
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_Rect all{0, 0, kLogicalWidth, kLogicalHeight};
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(_renderer, &all);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame() { SDL_RenderPresent(_renderer); }

std::shared_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!t) {
        Utility::DebugWarning("Renderer", std::string("texture not made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++texturesCreated;
    return std::make_shared<SdlTexture>(t, surface->w, surface->h, FullyOpaque(surface), _alive);
}

void SdlRenderer::DrawTexture(const Texture& texture, const DrawQuad& q) {
    auto& t = static_cast<const SdlTexture&>(texture);
    SDL_SetTextureColorMod(t.texture, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(t.texture, q.tint.a);
    SDL_Rect src = Round(q.source);
    SDL_FRect dst{q.dest.x, q.dest.y, q.dest.w, q.dest.h};
    const bool turned = std::fabs(q.angle) > 0.01f;
    // A picture rasterised for the size it is drawn at lands on whole output pixels, one
    // texel to a pixel: the renderer then copies it instead of resampling it (the software
    // renderer resamples a blended picture through scratch surfaces, at many times the cost).
    bool oneToOne = false;
    if (!turned) {
        float sx = 1, sy = 1;
        SDL_RenderGetScale(_renderer, &sx, &sy);
        if (sx > 0 && sy > 0 && std::fabs(dst.w * sx - float(src.w)) <= 1.0f &&
            std::fabs(dst.h * sy - float(src.h)) <= 1.0f) {
            // A hair over the whole pixel, since the renderer truncates what it is given.
            dst = {(std::round(dst.x * sx) + 0.01f) / sx, (std::round(dst.y * sy) + 0.01f) / sy,
                   (float(src.w) + 0.01f) / sx, (float(src.h) + 0.01f) / sy};
            oneToOne = true;
        }
    }
    // An opaque picture drawn at full strength replaces what is under it: a plain copy gives
    // the same pixels as blending. Turned, its corners are empty and it must blend.
    const SDL_BlendMode mode = t.opaque && q.tint.a == 255 && !turned ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != t.mode) {
        SDL_SetTextureBlendMode(t.texture, mode);
        t.mode = mode;
    }
    const SDL_ScaleMode scaleMode = oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (scaleMode != t.scaleMode) {
        SDL_SetTextureScaleMode(t.texture, scaleMode);
        t.scaleMode = scaleMode;
    }
    SDL_RenderCopyExF(_renderer, t.texture, &src, &dst, q.angle, nullptr, SDL_FLIP_NONE);
    ++quadsDrawn;
}

void SdlRenderer::FillRect(const RectF& dest, Color color, float angle) {
    ++rectsFilled;
    if (std::fabs(angle) > 0.01f && _white) {
        DrawQuad q{{0, 0, 1, 1}, dest, angle, color};
        DrawTexture(*_white, q);
        return;
    }
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_FRect r{dest.x, dest.y, dest.w, dest.h};
    // An opaque colour covers: filled plainly, the same pixels without a blend per pixel.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(_renderer, &r);
    if (color.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect r = Round(_clips.back());
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderer::PushClip(const RectF& rect) {
    RectF r = rect;
    if (!_clips.empty()) {
        const RectF& o = _clips.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    _clips.push_back(r);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
    ApplyClip();
}

float SdlRenderer::PixelScale() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    float s = std::min(float(w) / kLogicalWidth, float(h) / kLogicalHeight);
    return s > 0 ? s : 1.0f;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Read the whole output, not just the logical viewport.
    SDL_Rect vp;
    SDL_RenderGetViewport(_renderer, &vp);
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Utility::DebugWarning("Renderer", "screenshot not written to " + path + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace korvane
