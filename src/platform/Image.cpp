#include "platform/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Renderer.h"
#include "platform/Resources.h"

namespace korvane {

bool Image::SetSpriteByName(const std::string& name) {
    auto s = Resources::LoadSprite(name);
    if (!s) return false;
    sprite = std::move(s);
    return true;
}

void Image::Draw(DrawContext& ctx) {
    Vec2 rs = ctx.rectSize;
    if (rs.x <= 0 || rs.y <= 0) return;
    float a = std::clamp(ctx.alpha * (color.a / 255.0f), 0.0f, 1.0f);
    if (a <= 0.001f) return;
    Vec2 sz{rs.x * ctx.totalScale.x, rs.y * ctx.totalScale.y};
    Vec2 centre = ctx.localToScreen.Apply({rs.x / 2, rs.y / 2});
    RectF dest{centre.x - sz.x / 2, centre.y - sz.y / 2, sz.x, sz.y};
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod != FillMethod::eNone && fill <= 0) return;
    Color tint{color.r, color.g, color.b, uint8_t(a * 255.0f + 0.5f)};
    if (!sprite) {
        // The fill shrinks the rect toward its start (turned rects fill in their own frame
        // only approximately; the game fills unrotated bars).
        if (fillMethod == FillMethod::eHorizontal) dest.w *= fill;
        if (fillMethod == FillMethod::eVertical) {
            dest.y += dest.h * (1 - fill);
            dest.h *= fill;
        }
        ctx.renderer->FillRect(dest, tint, ctx.totalRotation);
        return;
    }
    if (preserveAspect && sprite->naturalWidth() > 0 && sprite->naturalHeight() > 0) {
        float aspect = float(sprite->naturalWidth()) / float(sprite->naturalHeight());
        if (dest.w / dest.h > aspect) {
            float w = dest.h * aspect;
            dest.x += (dest.w - w) / 2;
            dest.w = w;
        } else {
            float h = dest.w / aspect;
            dest.y += (dest.h - h) / 2;
            dest.h = h;
        }
    }
    float scaleX = std::fabs(ctx.totalScale.x), scaleY = std::fabs(ctx.totalScale.y);
    if (scaleX < 1e-4f || scaleY < 1e-4f) return;  // scaled to nothing
    if (slice.any() && fillMethod == FillMethod::eNone && sprite->naturalWidth() > 0 && sprite->naturalHeight() > 0) {
        DrawSliced(ctx, dest, tint);
        return;
    }
    // Rasterised for the laid-out size, not the size a scale animation passes through.
    auto tex = sprite->TextureForScaled(*ctx.renderer, dest.w / scaleX, dest.h / scaleY, std::max(scaleX, scaleY),
                                        ctx.pixelScale);
    if (!tex) return;
    DrawQuad q;
    q.source = {0, 0, float(tex->width()), float(tex->height())};
    if (fillMethod == FillMethod::eHorizontal) {
        q.source.w *= fill;
        dest.w *= fill;
    } else if (fillMethod == FillMethod::eVertical) {
        q.source.y += q.source.h * (1 - fill);
        q.source.h *= fill;
        dest.y += dest.h * (1 - fill);
        dest.h *= fill;
    }
    q.dest = dest;
    q.angle = ctx.totalRotation;
    q.tint = tint;
    ctx.renderer->DrawTexture(*tex, q);
}

bool Image::DrawSlicedWhole(DrawContext& ctx, RectF dest, Color tint) {
    if (std::fabs(ctx.totalRotation) > 0.01f) return false;
    // Made for the size it is drawn at, once that size holds: a panel growing in is drawn in
    // pieces until it stands still, then copied whole.
    const float lw = dest.w, lh = dest.h, ps = ctx.pixelScale;
    WholeKey key{sprite.get(), ctx.renderer, int(std::lround(lw * ps)), int(std::lround(lh * ps)),
                 slice.left, slice.top, slice.right, slice.bottom};
    _framesAtSize = key == _lastKey ? _framesAtSize + 1 : 0;
    _lastKey = key;
    // A size still changing (a list filling, a panel stretching) is drawn in pieces meanwhile.
    constexpr int kFramesBeforeWhole = 2;
    if (_framesAtSize < kFramesBeforeWhole || key.width <= 0 || key.height <= 0 ||
        int64_t(key.width) * key.height > int64_t(4096) * 4096)
        return false;
    // Made once a size (a picture that cannot be decoded is not tried again every frame).
    if (!(key == _wholeKey)) {
        const float nw = float(sprite->naturalWidth()), nh = float(sprite->naturalHeight());
        const float l = slice.left, r = slice.right, t = slice.top, b = slice.bottom;
        const float kx = (l + r > 0 && lw < l + r) ? lw / (l + r) : 1.0f;
        const float ky = (t + b > 0 && lh < t + b) ? lh / (t + b) : 1.0f;
        const float k = std::min(kx, ky) * ps;
        const int targetX[4] = {0, int(std::lround(l * k)), key.width - int(std::lround(r * k)), key.width};
        const int targetY[4] = {0, int(std::lround(t * k)), key.height - int(std::lround(b * k)), key.height};
        const float sourceX[4] = {0, l, nw - r, nw};
        const float sourceY[4] = {0, t, nh - b, nh};
        const float sourceScale = std::max(1.0f, ps);
        _whole = sprite->SlicedTexture(*ctx.renderer, key.width, key.height, targetX, targetY, sourceX, sourceY,
                                       std::max(1, int(std::lround(nw * sourceScale))),
                                       std::max(1, int(std::lround(nh * sourceScale))));
        _wholeKey = key;
    }
    if (!_whole) return false;
    DrawQuad q;
    q.source = {0, 0, float(_whole->width()), float(_whole->height())};
    q.dest = dest;
    q.tint = tint;
    ctx.renderer->DrawTexture(*_whole, q);
    return true;
}

void Image::DrawSliced(DrawContext& ctx, RectF dest, Color tint) {
    // Drawing on the processor, nine stretched pieces a frame cost far more than one copy.
    if (ctx.renderer->DrawsOnTheProcessor() && DrawSlicedWhole(ctx, dest, tint)) return;
    const float nw = float(sprite->naturalWidth()), nh = float(sprite->naturalHeight());
    const float ps = std::max(1.0f, ctx.pixelScale);
    auto tex = sprite->TextureFor(*ctx.renderer, std::max(1, int(std::lround(nw * ps))),
                                  std::max(1, int(std::lround(nh * ps))));
    if (!tex) return;
    const float tx = float(tex->width()) / nw, ty = float(tex->height()) / nh;
    // Corners shrink together when the rect is smaller than both corners side by side.
    float l = slice.left, r = slice.right, t = slice.top, b = slice.bottom;
    float sx = (l + r > 0 && dest.w < l + r) ? dest.w / (l + r) : 1.0f;
    float sy = (t + b > 0 && dest.h < t + b) ? dest.h / (t + b) : 1.0f;
    const float k = std::min(sx, sy);
    const float dl = l * k, dr = r * k, dt = t * k, db = b * k;
    const float srcX[4] = {0, l, nw - r, nw};
    const float srcY[4] = {0, t, nh - b, nh};
    float dstX[4] = {dest.x, dest.x + dl, dest.x + dest.w - dr, dest.x + dest.w};
    float dstY[4] = {dest.y, dest.y + dt, dest.y + dest.h - db, dest.y + dest.h};
    // The nine pieces meet on whole pixels: a renderer that rounds each piece on its own
    // would otherwise leave a hairline gap between two of them on a rect placed between pixels.
    if (std::fabs(ctx.totalRotation) < 0.01f)
        for (int i = 0; i < 4; ++i) {
            dstX[i] = std::round(dstX[i]);
            dstY[i] = std::round(dstY[i]);
        }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            DrawQuad q;
            q.source = {srcX[col] * tx, srcY[row] * ty, (srcX[col + 1] - srcX[col]) * tx,
                        (srcY[row + 1] - srcY[row]) * ty};
            q.dest = {dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            if (q.source.w <= 0 || q.source.h <= 0 || q.dest.w <= 0 || q.dest.h <= 0) continue;
            q.tint = tint;
            ctx.renderer->DrawTexture(*tex, q);
        }
}

} // namespace korvane
