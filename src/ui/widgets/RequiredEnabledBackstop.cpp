/*
 * Activates the listed nodes once at Awake, skipping references that yield no node.
 */
#include "ui/widgets/RequiredEnabledBackstop.h"

#include "platform/Node.h"

namespace korvane {

void RequiredEnabledBackstop::Awake() {
    for (auto& r : requiredActive)
        if (Node* n = r.get()) n->SetActive(true);
    SetEnabled(false);
}

} // namespace korvane
