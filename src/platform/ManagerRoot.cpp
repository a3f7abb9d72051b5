/*
 * Makes its node the managers' root on waking, replacing any earlier one.
 */
#include "platform/ManagerRoot.h"

#include "platform/Manager.h"

namespace korvane {

void ManagerRoot::Awake() { Manager::SetManagersRoot(node()); }

} // namespace korvane
