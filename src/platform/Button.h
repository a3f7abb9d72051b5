#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace korvane {

class Image;

// A tappable widget: runs its click listeners when pressed and released over it while it and
// its canvas groups are interactable. While pressed it shrinks a little; when not
// interactable its target image is dimmed.
class Button : public Component {
public:
    bool interactable = true;
    Ref<Image> targetGraphic;  // dimmed when not interactable; may be null
    float pressedScale = 0.95f;

    // Listeners run in the order added; the returned id removes one.
    int AddOnClick(std::function<void()> listener);
    void RemoveOnClick(int id);
    void RemoveAllOnClick();
    // Runs the listeners as a tap would (tests, keyboard shortcuts).
    void Click();

    bool IsInteractable() const;

    bool IsPointerTarget() const override { return true; }
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "Button"; }

private:
    std::vector<std::pair<int, std::function<void()>>> _listeners;
    int _nextId = 1;
    bool _pressed = false;
    Vec2 _scaleBeforePress{1, 1};
};

} // namespace korvane
