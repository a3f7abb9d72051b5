/*
 * Draws a card's picture with a texture sized for the card at rest, then stretches it to the
 * animated size. Draw works out two rectangles, the one on screen and the resting one with the
 * animated node's scale divided out; only the second decides the texture size. The texture, its
 * sprite and its renderer are remembered between frames, so the held picture can bridge a change
 * of size.
 */
#include "ui/cards/CardArtImage.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"

namespace korvane {

namespace {
// Shrinks the longer side and keeps the rectangle centred: 300 by 200 at aspect 1 becomes 200 by
// 200, moved 50 to the right.
RectF FitAspect(RectF r, float aspect) {
    if (r.h <= 0 || aspect <= 0) return r;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        r.x += (r.w - w) / 2;
        r.w = w;
    } else {
        float h = r.w / aspect;
        r.y += (r.h - h) / 2;
        r.h = h;
    }
    return r;
}
} // namespace

void CardArtImage::Draw(DrawContext& ctx) {
    Node* animated = animatedNode.get();
    const Vec2 anim = animated ? animated->localScale : Vec2{1, 1};
    // Sliced or partly filled images, and sprites without a natural size, go to the plain image
    // drawing, since the code below draws one whole stretched picture.
    if (!sprite || slice.any() || fillMethod != FillMethod::eNone || sprite->naturalWidth() <= 0 ||
        sprite->naturalHeight() <= 0) {
        Image::Draw(ctx);
        return;
    }
    const Vec2 rs = ctx.rectSize;
    const float a = std::clamp(ctx.alpha * (color.a / 255.0f), 0.0f, 1.0f);
    if (rs.x <= 0 || rs.y <= 0 || a <= 0.001f) return;
    Vec2 sz{rs.x * ctx.totalScale.x, rs.y * ctx.totalScale.y};
    if (std::fabs(sz.x) < 0.5f || std::fabs(sz.y) < 0.5f) return;  // edge-on: nothing to see
    const Vec2 centre = ctx.localToScreen.Apply({rs.x / 2, rs.y / 2});
    // Built unrotated around the mapped centre; the turn is passed separately as the quad's angle.
    RectF dest{centre.x - sz.x / 2, centre.y - sz.y / 2, sz.x, sz.y};
    // The size it has when the animation is at rest.
    const float kx = std::fabs(anim.x) > 1e-3f ? ctx.totalScale.x / anim.x : ctx.totalScale.x;
    // At a total scale of 0.5 caused wholly by an animated scale of 0.5 this gives 1, so the
    // texture size does not follow the animation. The threshold avoids dividing by nearly zero.
    const float ky = std::fabs(anim.y) > 1e-3f ? ctx.totalScale.y / anim.y : ctx.totalScale.y;
    RectF rest{0, 0, rs.x * kx, rs.y * ky};
    const float aspect = float(sprite->naturalWidth()) / float(sprite->naturalHeight());
    if (preserveAspect) {
        dest = FitAspect(dest, aspect);
        rest = FitAspect(rest, aspect);
    }
    const int pw = std::max(1, int(std::lround(std::fabs(rest.w) * ctx.pixelScale)));
    const int ph = std::max(1, int(std::lround(std::fabs(rest.h) * ctx.pixelScale)));
    // While the card moves to a place of another size its resting size changes every frame:
    // it keeps the picture it has until the size settles, then gets one made for it.
    const bool resizing = pw != _askedWidth || ph != _askedHeight;
    _askedWidth = pw;
    _askedHeight = ph;
    std::shared_ptr<Texture> tex;
    // For widths of 100, 110, 120 and 120 on successive frames, the 100 texture serves the second
    // and third, and the fourth asks for 120. A changed sprite or renderer cannot wait, as the
    // held texture belongs to the old one.
    if (resizing && _held && _heldSprite == sprite.get() && _heldRenderer == ctx.renderer) {
        tex = _held;
    } else {
        tex = sprite->TextureFor(*ctx.renderer, pw, ph);
        _held = tex;
        _heldSprite = sprite.get();
        _heldRenderer = ctx.renderer;
    }
    if (!tex) return;
    DrawQuad q;
    q.source = {0, 0, float(tex->width()), float(tex->height())};
    q.dest = dest;
    q.angle = ctx.totalRotation;
    q.tint = {color.r, color.g, color.b, uint8_t(a * 255.0f + 0.5f)};
    ctx.renderer->DrawTexture(*tex, q);
}

} // namespace korvane
