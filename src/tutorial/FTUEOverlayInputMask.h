#pragma once
#include <string>

#include "platform/Component.h"

namespace korvane {

// A dimmed region of an overlay around the control the player must use: it takes every touch
// that lands on it (and says so with the warning sound), so only the cut-out lets touches
// through to the game.
class FTUEOverlayInputMask : public Component {
public:
    void InputMaskHit();

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    std::string TypeName() const override { return "FTUEOverlayInputMask"; }
};

// The full-screen blocker's touch handler: hands the touch to the overlay manager.
class FTUEFullscreenBlocker : public Component {
public:
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    std::string TypeName() const override { return "FTUEFullscreenBlocker"; }
};

} // namespace korvane
