/*
 * Keeps the shared root node and moves each registering manager's node under it; one that
 * registers before the root is set becomes a root.
 */
#include "platform/Manager.h"

#include "platform/Node.h"

namespace korvane {

Ref<Node> Manager::_managersGO;
Utility::ConditionalDebug Manager::DEBUGLOG_MANAGER_CREATION{false, "Managers"};

void Manager::SetManagersRoot(Node* rootGO) { _managersGO = rootGO; }

void Manager::MoveUnderManagersGO(const std::string& className) {
    if (node()) node()->SetParent(_managersGO.get());
    Utility::ConditionalDebugLog(DEBUGLOG_MANAGER_CREATION, className + " instance awake");
}

} // namespace korvane
