/*
 * Registers itself when it wakes, unregisters when destroyed, and looks resources up by name in
 * between.
 */
#include "shell/ResourceManager.h"

namespace korvane {

Utility::ConditionalDebug ResourceManager::DEBUG_RESOURCEMANAGER{false, "ResourceManager"};

void ResourceManager::Awake() { RegisterSingle(this, "ResourceManager"); }
void ResourceManager::OnDestroy() { UnregisterSingle(this, "ResourceManager"); }

// An empty name returns before the load and logs nothing.
std::shared_ptr<Resource> ResourceManager::GetResourceByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto r = Resources::Load(name);
    Utility::ConditionalDebugLog(DEBUG_RESOURCEMANAGER, name + (r ? " found" : " not found"));
    return r;
}

} // namespace korvane
