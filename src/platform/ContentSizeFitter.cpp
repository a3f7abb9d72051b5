/*
 * Takes the first preferred size that another active component on the node offers and turns it
 * into a size relative to the anchors; with no offer the node stays as it is.
 */
#include "platform/ContentSizeFitter.h"

#include "platform/Node.h"
#include "platform/Renderer.h"

namespace korvane {

void ContentSizeFitter::Fit() {
    Node* n = node();
    if (!n) return;
    bool fitW = horizontalFit == FitMode::ePreferredSize, fitH = verticalFit == FitMode::ePreferredSize;
    if (!fitW && !fitH) return;
    float widthLimit = fitW ? 0.0f : n->RectSize().x;
    std::optional<Vec2> preferred;
    for (auto& c : n->components()) {
        if (c.get() == this || !c->IsActiveAndEnabled()) continue;
        if ((preferred = c->PreferredSize(widthLimit))) break;
    }
    if (!preferred) return;
    // The size is what is added to the anchors' span: take the span off.
    Vec2 parent = n->parent() ? n->parent()->RectSize()
                              : Vec2{float(Renderer::kLogicalWidth), float(Renderer::kLogicalHeight)};
    // Anchors 0 to 1 in a 300-wide parent with 200 preferred give -100, and 300 - 100 is the 200
    // wanted.
    if (fitW) n->size.x = preferred->x - (n->anchorMax.x - n->anchorMin.x) * parent.x;
    if (fitH) n->size.y = preferred->y - (n->anchorMax.y - n->anchorMin.y) * parent.y;
}

} // namespace korvane
