/*
 * Tells an event whether a listener's owner is still there. Event asks before it calls a listener,
 * and again when it counts or purges them.
 */
#include "platform/Event.h"

#include "core/Utility.h"
#include "platform/Component.h"
#include "platform/Node.h"

namespace korvane::detail {

namespace {
// Starts at the node itself and climbs to its root, so one marked ancestor silences the whole
// subtree; null gives false.
bool NodeGoing(const Node* n) {
    for (; n; n = n->parent())
        if (n->pendingDestroy()) return true;
    return false;
}
} // namespace

bool ListenerOwnerGone(const ListenerSlot& slot) {
    if (slot.scoped) return false;
    Object* owner = slot.owner.get();
    if (!owner) return true;
    // Destroyed this frame (it, or a node above it) counts as gone already.
    if (auto* c = dynamic_cast<const Component*>(owner)) return c->pendingDestroy() || NodeGoing(c->node());
    if (auto* n = dynamic_cast<const Node*>(owner)) return NodeGoing(n);
    return false;
}

void WarnListenerWithoutOwner() {
    Utility::DebugWarning("Event", "a listener was refused: it needs an owner (the node or component it belongs to) and a function");
}

} // namespace korvane::detail
