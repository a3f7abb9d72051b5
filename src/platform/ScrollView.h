#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

// A viewport that clips its content node and scrolls it by dragging. The content node is a
// child whose size (set by hand or by a layout on it) may exceed the viewport.
class ScrollView : public Component {
public:
    Ref<Node> content;
    bool vertical = true;
    bool horizontal = false;
    Event<Vec2> onValueChanged;

    // 0 at the top (left), 1 at the bottom (right).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void ScrollBy(Vec2 delta);

    bool IsPointerTarget() const override { return true; }
    bool HandlesPointer() const override { return true; }
    void OnDrag(const PointerEvent& e) override;
    void OnScroll(Vec2 delta) override { ScrollBy(delta); }
    void Layout() override;
    void Draw(DrawContext& context) override;
    void DrawAfterChildren(DrawContext& context) override;
    std::string TypeName() const override { return "ScrollView"; }

    // Engine: draws of the subtree are clipped to the viewport while inside it.
    bool clips = true;

private:
    Vec2 ScrollRange() const;
    void Clamp();
    Vec2 _offset{0, 0};  // how far the content is scrolled, >= 0
};

} // namespace korvane
