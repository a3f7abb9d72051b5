#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

class Image;

// A tappable widget: runs its click listeners when pressed and released over it while it and
// its canvas groups are interactable (`button->onClick.Add(this, [this] { ... });`). While pressed it shrinks a little; when not
// interactable its target image is dimmed.
class Button : public Component {
public:
    bool interactable = true;
    Ref<Image> targetGraphic;  // dimmed when not interactable; may be null
    float pressedScale = 0.95f;

    Event<> onClick;
    // Runs the listeners as a tap would (tests, keyboard shortcuts).
    void Click();

    bool IsInteractable() const;

    bool IsPointerTarget() const override { return true; }
    bool HandlesPointer() const override { return true; }
    bool IsWidgetInteractable() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "Button"; }

private:
    bool _pressed = false;
    Vec2 _scaleBeforePress{1, 1};
};

} // namespace korvane
