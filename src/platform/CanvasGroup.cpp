/*
 * Walks from a node up to its root and combines the enabled groups on the way; a group that
 * ignores its parents ends the walk after it has counted itself.
 */
#include "platform/CanvasGroup.h"

#include "platform/Node.h"

namespace korvane {

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float a = 1.0f;
    for (const Node* n = node; n; n = n->parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // A node's own 0.5 under a parent's 0.8 gives 0.4, or 0.5 when the lower group ignores its
        // parents.
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::EffectiveInteractable(const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Node* node) {
    for (const Node* n = node; n; n = n->parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

} // namespace korvane
