/*
 * Makes its own node the managers' root when it wakes.
 */
#include "shell/ManagerRoot.h"

#include "shell/Manager.h"

namespace korvane {

void ManagerRoot::Awake() { Manager::SetManagersRoot(node()); }

} // namespace korvane
