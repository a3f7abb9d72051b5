/*
 * Settles the version text once, at construction, falling back to the platform's app version when
 * none is given, and ties the manager's registration to its lifetime.
 */
#include "backend/ClientVersionManager.h"

#include "core/Utility_Platform.h"

namespace korvane {

ClientVersionManager::ClientVersionManager(std::string versionLogText)
    : _versionLogTextAsset(versionLogText.empty() ? Utility_Platform::GetAppVersion() : std::move(versionLogText)) {
    _registered = ManagerInstance<ClientVersionManager>::Register(this, "ClientVersionManager recreation attempt");
}

ClientVersionManager::~ClientVersionManager() {
    ManagerInstance<ClientVersionManager>::Unregister(this, "ClientVersionManager");
}

} // namespace korvane
