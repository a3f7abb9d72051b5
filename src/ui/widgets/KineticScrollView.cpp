#include "ui/widgets/KineticScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace korvane {

namespace {
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
} // namespace

Vec2 KineticScrollView::offset() const {
    if (!content) return {0, 0};
    Vec2 view = node()->RectSize(), c = content->RectSize();
    Vec2 range{std::max(0.0f, c.x - view.x), std::max(0.0f, c.y - view.y)};
    Vec2 p = normalizedPosition();
    return {p.x * range.x, p.y * range.y};
}

void KineticScrollView::StopMotion() {
    _velocity = {0, 0};
    _wheelPending = {0, 0};
    _coasting = false;
}

void KineticScrollView::ScrollToStart() {
    StopMotion();
    SetNormalizedPosition({0, 0});
}

void KineticScrollView::OnPointerDown(const PointerEvent& e) {
    // A touch catches a coasting list where it is.
    StopMotion();
    _dragging = false;
}

void KineticScrollView::OnDrag(const PointerEvent& e) {
    if (!_dragging) {
        // A drag handed over from a card or a button in the list starts here.
        StopMotion();
        _dragging = true;
    }
    Vec2 d{horizontal ? -e.delta.x : 0.0f, vertical ? -e.delta.y : 0.0f};
    _dragThisFrame = _dragThisFrame + d;
    ScrollBy(d);
}

void KineticScrollView::OnPointerUp(const PointerEvent& e) {
    if (!_dragging) return;
    _dragging = false;
    _coasting = Length(_velocity) > stopSpeed;
}

void KineticScrollView::OnScroll(Vec2 delta) {
    _coasting = false;
    _velocity = {0, 0};
    _wheelPending = _wheelPending + Vec2{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
}

void KineticScrollView::Update(float dt) {
    if (dt > 0) {
        if (_dragging) {
            // The speed of the finger, smoothed over a few frames so one jerky event does
            // not decide the flick.
            Vec2 now = _dragThisFrame * (1.0f / dt);
            _velocity = Vec2::Lerp(_velocity, now, 0.6f);
        } else if (_coasting) {
            Vec2 before = offset();
            ScrollBy(_velocity * dt);
            Vec2 after = offset();
            // Reaching an end stops the motion along that axis.
            if (std::fabs(after.x - before.x) < 0.01f) _velocity.x = 0;
            if (std::fabs(after.y - before.y) < 0.01f) _velocity.y = 0;
            _velocity = _velocity * std::exp(-deceleration * dt);
            if (Length(_velocity) < stopSpeed) StopMotion();
        }
        if (_wheelPending.x != 0 || _wheelPending.y != 0) {
            float share = std::min(1.0f, dt / std::max(0.001f, wheelGlideSeconds) * 2.0f);
            Vec2 step = _wheelPending * share;
            if (Length(_wheelPending - step) < 0.5f) step = _wheelPending;
            ScrollBy(step);
            _wheelPending = _wheelPending - step;
        }
    }
    _dragThisFrame = {0, 0};
    if (cullBeyondViewports > 0) CullRows();
}

bool KineticScrollView::NearView(const Node* row) const {
    if (!content || cullBeyondViewports <= 0 || !row) return true;
    RectF view = node()->ScreenBounds();
    float marginY = view.h * cullBeyondViewports, marginX = view.w * cullBeyondViewports;
    // The content is placed from the scroll offset in the layout pass; read it the same way
    // here, so rows switch on before the frame that shows them.
    Vec2 off = offset();
    Vec2 laidOut{-content->anchoredPosition.x, -content->anchoredPosition.y};
    Vec2 shift = laidOut - off;
    RectF r = row->ScreenBounds();
    r.x += shift.x;
    r.y += shift.y;
    return r.y + r.h >= view.y - marginY && r.y <= view.y + view.h + marginY && r.x + r.w >= view.x - marginX &&
           r.x <= view.x + view.w + marginX;
}

void KineticScrollView::CullRows() {
    if (!content) return;
    for (const auto& row : content->children()) {
        if (row->pendingDestroy()) continue;
        bool near = NearView(row.get());
        if (row->activeSelf() != near) row->SetActive(near);
    }
}

} // namespace korvane
