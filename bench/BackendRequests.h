#pragma once
// The requests the game sends its backend, for the benchmarks of both ends.
#include <string>

#include "backend/BackendManager.h"
#include "backend/BackendProtocol.h"

namespace korvane::bench {

inline BackendLoginRequest GameLoginRequest(const std::string& deviceId) {
    BackendLoginRequest r;
    r.titleId = "korvane";
    r.deviceId = deviceId;
    r.os = "Linux 6.1";
    r.deviceModel = "Desktop x86_64";
    r.titleDataKeys = {BackendManager::kBACKEND_PrivacyPolicyURLKey, BackendManager::kBACKEND_TermsOfServiceURLKey,
                       BackendManager::kBACKEND_faqURLKey, BackendManager::kBACKEND_HighestVersionKey,
                       BackendManager::kBACKEND_MinAllowedVersionKey};
    r.readOnlyDataKeys = {BackendManager::kBACKEND_EmergencyGrantKey};
    return r;
}

} // namespace korvane::bench
