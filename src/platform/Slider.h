#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

// A horizontal slider: dragging or pressing along its rect sets the value. The fill node
// (if any) is stretched from the left to the value; the handle node is placed at it.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<Node> fill;
    Ref<Node> handle;
    Event<float> onValueChanged;

    float value() const { return _value; }
    // Clamped (and rounded for whole numbers); listeners run only when it changes, unless silent.
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;

    bool IsPointerTarget() const override { return true; }
    bool HandlesPointer() const override { return true; }
    bool IsWidgetInteractable() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void Layout() override;
    std::string TypeName() const override { return "Slider"; }

private:
    void SetFromScreen(Vec2 p);
    float _value = 0.0f;
};

} // namespace korvane
