/*
 * Shrinks the node on a press, puts its scale back on release or disable, and runs the click
 * listeners on a tap. The press and both ways of ending it share _pressed, so a scale is restored
 * only after it was saved.
 */
#include "platform/Button.h"

#include <algorithm>

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Node.h"

namespace korvane {

void Button::Click() { onClick.Invoke(); }

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(node());
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable() || _pressed) return;
    _pressed = true;
    _scaleBeforePress = node()->localScale;
    node()->localScale = _scaleBeforePress * pressedScale;
}

void Button::OnPointerUp(const PointerEvent&) {
    if (!_pressed) return;
    _pressed = false;
    node()->localScale = _scaleBeforePress;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Click();
}

void Button::OnDisable() {
    if (_pressed) {
        _pressed = false;
        node()->localScale = _scaleBeforePress;
    }
}

void Button::Draw(DrawContext&) {
    if (!targetGraphic) return;
    // Dim the face while the button cannot be used.
    Color c = targetGraphic->color;
    uint8_t want = interactable ? 255 : 128;
    // Only full or dimmed opacity is switched, so a face with alpha 60 keeps it; canvas groups
    // play no part here.
    if (c.a != want && (c.a == 255 || c.a == 128)) targetGraphic->color.a = want;
}

} // namespace korvane
