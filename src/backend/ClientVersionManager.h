#pragma once
#include <string>

#include "core/ManagerInstance.h"

namespace korvane {

// Supplies the client version text that support messages quote.
class ClientVersionManager {
public:
    // `versionLogText`: the whole text of the build's version log. Empty: the build's
    // version text stands in for it.
    explicit ClientVersionManager(std::string versionLogText = "");
    ~ClientVersionManager();
    ClientVersionManager(const ClientVersionManager&) = delete;
    ClientVersionManager& operator=(const ClientVersionManager&) = delete;

    static ClientVersionManager* Instance() { return ManagerInstance<ClientVersionManager>::Instance(); }
    bool registered() const { return _registered; }

    const std::string& versionLogTextAsset() const { return _versionLogTextAsset; }
    // "a-" followed by the whole version log text.
    std::string clientVersion() const { return "a-" + _versionLogTextAsset; }

    // Nothing changes per frame; kept so the frame loop treats every manager alike.
    void Update() {}

private:
    bool _registered = false;
    std::string _versionLogTextAsset;
};

} // namespace korvane
