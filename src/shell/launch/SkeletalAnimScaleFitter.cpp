/*
 * Divides the parent's size by referenceDimensions to get the node's scale; _fittedFor holds the
 * size last measured, so that Layout refits only on a change.
 */
#include "shell/launch/SkeletalAnimScaleFitter.h"

#include "platform/Image.h"
#include "platform/Node.h"

namespace korvane {

void SkeletalAnimScaleFitter::OnEnable() { Fit(); }

void SkeletalAnimScaleFitter::OnDisable() {
    // Nothing holds the rect any more; the next enable measures again.
    _fittedFor = {-1.0f, -1.0f};
}

void SkeletalAnimScaleFitter::Layout() {
    Node* parent = node() ? node()->parent() : nullptr;
    if (!parent) return;
    Vec2 size = parent->RectSize();
    if (size.x == _fittedFor.x && size.y == _fittedFor.y) return;
    Fit();
}

bool SkeletalAnimScaleFitter::Fit() {
    Node* n = node();
    Node* parent = n ? n->parent() : nullptr;
    if (!parent) return false;
    const Vec2 size = parent->RectSize();
    _fittedFor = size;
    n->anchorMin = n->anchorMax = {0.5f, 0.5f};
    n->anchoredPosition = {0.0f, 0.0f};
    n->size = {0.0f, 0.0f};
    // A 300 by 900 panel with the 600 by 600 reference gives the scale (0.5, 1.5). A reference
    // dimension of zero gives 1 on its axis instead of a division by zero.
    const Vec2 scale{referenceDimensions.x != 0.0f ? size.x / referenceDimensions.x : 1.0f,
                     referenceDimensions.y != 0.0f ? size.y / referenceDimensions.y : 1.0f};
    if (n->localScale.x == scale.x && n->localScale.y == scale.y) return false;
    n->localScale = scale;
    return true;
}

} // namespace korvane
