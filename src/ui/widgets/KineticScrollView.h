#pragma once
#include "platform/ScrollView.h"

namespace korvane {

// The scroll view of the game's lists: it follows a drag, coasts on after a flick and slows
// to a stop, eases the mouse wheel into a short glide, and can switch off the rows of its
// content that lie far outside the viewport, so a roster of hundreds of cards costs only
// the rows that show.
class KineticScrollView : public ScrollView {
public:
    // How quickly a flick dies away: the speed falls by a factor e in 1/deceleration seconds.
    float deceleration = 3.5f;
    // Below this speed (logical pixels per second) a coast ends.
    float stopSpeed = 12.0f;
    // A wheel notch glides over about this long.
    float wheelGlideSeconds = 0.12f;
    // Rows (children of the content) further than this many viewport heights outside the
    // viewport are made inactive; 0 keeps every row active.
    float cullBeyondViewports = 0.0f;

    Vec2 velocity() const { return _velocity; }
    bool coasting() const { return _coasting; }
    bool dragging() const { return _dragging; }
    // How far the content is scrolled, in logical pixels from the top-left.
    Vec2 offset() const;
    void StopMotion();
    // Back to the top (left), at once.
    void ScrollToStart();

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnScroll(Vec2 delta) override;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "KineticScrollView"; }

    // Makes each row of the content active or not by whether it is near the viewport.
    void CullRows();
    // Whether a row of the content lies within the culling distance of the viewport (every
    // row does when culling is off).
    bool NearView(const Node* row) const;

private:
    Vec2 _velocity{0, 0};
    Vec2 _dragThisFrame{0, 0};
    Vec2 _wheelPending{0, 0};
    bool _dragging = false;
    bool _coasting = false;
};

} // namespace korvane
