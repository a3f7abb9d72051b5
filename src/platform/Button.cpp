#include "platform/Button.h"

#include <algorithm>

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Node.h"

namespace korvane {

int Button::AddOnClick(std::function<void()> listener) {
    int id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveOnClick(int id) {
    std::erase_if(_listeners, [id](auto& p) { return p.first == id; });
}

void Button::RemoveAllOnClick() { _listeners.clear(); }

void Button::Click() {
    // A listener may remove listeners or destroy the button: run a copy.
    auto copy = _listeners;
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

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
    if (c.a != want && (c.a == 255 || c.a == 128)) targetGraphic->color.a = want;
}

} // namespace korvane
