/*
 * Turns presses and drags into a value, and the value into the layout of the fill and handle
 * nodes. Pointer input and callers both go through SetValue, which limits the value and notifies.
 */
#include "platform/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/CanvasGroup.h"
#include "platform/Node.h"

namespace korvane {

void Slider::SetValue(float v, bool notify) {
    // Sorted because clamp needs lo <= hi, while minValue may be the larger for a reversed slider.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == _value) return;
    _value = v;
    if (notify) onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return (_value - minValue) / (maxValue - minValue);
}

void Slider::SetFromScreen(Vec2 p) {
    if (!interactable || !CanvasGroup::EffectiveInteractable(node())) return;
    Affine2D inv;
    // A transform without an inverse, such as a zero scale, cannot map the point back, so the
    // value stays.
    if (!node()->LocalToScreen().Inverse(inv)) return;
    Vec2 l = inv.Apply(p);
    float w = node()->RectSize().x;
    if (w <= 0) return;
    // With a range of 10 to 20 and a width of 200, a press at 50 gives 12.5.
    SetValue(minValue + std::clamp(l.x / w, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromScreen(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromScreen(e.position); }

void Slider::Layout() {
    float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (fill) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {t, 1};
        fill->size = {0, 0};
        fill->anchoredPosition = {0, 0};
    }
    if (handle) {
        handle->anchorMin = handle->anchorMax = {t, 0.5f};
        handle->anchoredPosition = {0, 0};
    }
}

} // namespace korvane
