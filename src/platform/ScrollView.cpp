/*
 * Keeps a scroll offset, limits it to how far the content exceeds the viewport, and shows it by
 * moving the content node in Layout. Drags go through ScrollBy, which reports real changes only.
 * Draw and DrawAfterChildren bracket the children with a clip.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"
#include "platform/Renderer.h"

namespace korvane {

Vec2 ScrollView::ScrollRange() const {
    if (!content) return {0, 0};
    Vec2 view = node()->RectSize();
    Vec2 c = content->RectSize();
    return {std::max(0.0f, c.x - view.x), std::max(0.0f, c.y - view.y)};
}

void ScrollView::Clamp() {
    Vec2 r = ScrollRange();
    _offset.x = horizontal ? std::clamp(_offset.x, 0.0f, r.x) : 0.0f;
    _offset.y = vertical ? std::clamp(_offset.y, 0.0f, r.y) : 0.0f;
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 r = ScrollRange();
    return {r.x > 0 ? _offset.x / r.x : 0.0f, r.y > 0 ? _offset.y / r.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    Vec2 r = ScrollRange();
    _offset = {std::clamp(p.x, 0.0f, 1.0f) * r.x, std::clamp(p.y, 0.0f, 1.0f) * r.y};
    Clamp();
    // Fires even when the position did not change, unlike ScrollBy.
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::ScrollBy(Vec2 delta) {
    Vec2 before = _offset;
    _offset = _offset + delta;
    Clamp();
    if (!(before == _offset)) onValueChanged.Invoke(normalizedPosition());
}

// The content follows the pointer: a drag of -30 in y raises the offset by 30.
void ScrollView::OnDrag(const PointerEvent& e) { ScrollBy(Vec2{-e.delta.x, -e.delta.y}); }

void ScrollView::Layout() {
    if (!content) return;
    // The content or viewport may have changed size since the last scroll; this correction fires
    // no event.
    Clamp();
    // The content hangs from the viewport's top-left corner.
    content->anchorMin = content->anchorMax = content->pivot = {0, 0};
    content->anchoredPosition = {-_offset.x, -_offset.y};
}

void ScrollView::Draw(DrawContext& ctx) {
    if (clips && ctx.renderer) {
        Vec2 a = ctx.localToScreen.Apply({0, 0});
        Vec2 b = ctx.localToScreen.Apply(ctx.rectSize);
        ctx.renderer->PushClip({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
}

} // namespace korvane

namespace korvane {
void ScrollView::DrawAfterChildren(DrawContext& ctx) {
    // Same test as in Draw: clips must not change between the two calls, or pushes and pops stop
    // matching.
    if (clips && ctx.renderer) ctx.renderer->PopClip();
}
} // namespace korvane
