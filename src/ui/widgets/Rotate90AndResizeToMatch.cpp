/*
 * Gives the node its parent's size with the sides swapped, writing only when marked dirty or when
 * either side is off by more than 0.01.
 */
#include "ui/widgets/Rotate90AndResizeToMatch.h"

#include <cmath>

#include "platform/Node.h"

namespace korvane {

void Rotate90AndResizeToMatch::Layout() {
    Node* n = node();
    if (!n->parent()) return;
    Vec2 p = n->parent()->RectSize();
    Vec2 s = n->RectSize();
    bool mismatch = std::fabs(s.x - p.y) > 0.01f || std::fabs(s.y - p.x) > 0.01f;
    if (!_dirty && !mismatch) return;
    _dirty = false;
    n->anchorMin = n->anchorMax = {0.5f, 0.5f};
    n->pivot = {0.5f, 0.5f};
    n->anchoredPosition = {0, 0};
    n->size = {p.y, p.x};
}

} // namespace korvane
