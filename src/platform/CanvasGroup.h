#pragma once
#include "platform/Component.h"

namespace korvane {

// Opacity and input flags for a node and everything under it. Opacities multiply down the
// tree; a group that is not interactable turns off the widgets under it (they still catch
// the pointer); a group that does not block the pointer lets taps through to what lies behind.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Ignores the groups above it (a full-screen overlay that must show whatever its parents do).
    bool ignoreParentGroups = false;

    std::string TypeName() const override { return "CanvasGroup"; }

    // The product of this group's and its parents' opacities.
    static float EffectiveAlpha(const Node* node);
    static bool EffectiveInteractable(const Node* node);
    static bool EffectiveBlocksRaycasts(const Node* node);
};

} // namespace korvane
