#include "shell/LaunchFlowManager.h"

#include "core/Utility_Assert.h"

namespace korvane {

Utility::ConditionalDebug LaunchFlowManager::DEBUG_LAUNCH_FLOW{true, "Launch Flow"};

void LaunchFlowManager::Awake() {
    // A second one stays alive, unregistered, and does not move under the root.
    if (!ManagerInstance<LaunchFlowManager>::Register(this, "LaunchFlowManager recreation attempt")) return;
    _registered = true;
    MoveUnderManagersGO("LaunchFlowManager");
}

void LaunchFlowManager::OnDestroy() { ManagerInstance<LaunchFlowManager>::Unregister(this, "LaunchFlowManager"); }

void LaunchFlowManager::DisallowRelaunch(const std::string& key) { ++mLockoutDictionary[key]; }

void LaunchFlowManager::DisallowRelaunch_Once(const std::string& key) { mLockoutDictionary[key] = 1; }

void LaunchFlowManager::AllowRelaunch(const std::string& key) {
    auto it = mLockoutDictionary.find(key);
    if (it == mLockoutDictionary.end()) {
        Utility_Assert::Fail("AllowRTUI/DisallowRTUI out of sync");
        return;
    }
    if (--it->second <= 0) mLockoutDictionary.erase(it);
}

void LaunchFlowManager::AllowRelaunch_Once(const std::string& key) { mLockoutDictionary.erase(key); }

void LaunchFlowManager::BeginRelaunchFlow() {
    ++_relaunchCount;
    Utility::ConditionalDebugLog(DEBUG_LAUNCH_FLOW, "BeginRelaunchFlow");
    if (onRelaunch) onRelaunch();
}

} // namespace korvane
