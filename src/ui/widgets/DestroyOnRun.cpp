/*
 * Deactivates its node before destroying it, so it is hidden first.
 */
#include "ui/widgets/DestroyOnRun.h"

#include "platform/Node.h"

namespace korvane {

void DestroyOnRun::Awake() {
    node()->SetActive(false);
    node()->Destroy();
}

} // namespace korvane
