#pragma once
#include <functional>
#include <map>
#include <string>

#include "core/ManagerInstance.h"
#include "platform/Manager.h"

namespace korvane {

// Owns the launch sequence and the relaunch lockouts: while any key is held, a return from
// the background never relaunches.
class LaunchFlowManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_LAUNCH_FLOW;
    static LaunchFlowManager* Instance() { return ManagerInstance<LaunchFlowManager>::Instance(); }

    std::map<std::string, int> mLockoutDictionary;

    void DisallowRelaunch(const std::string& key);
    void DisallowRelaunch_Once(const std::string& key);
    void AllowRelaunch(const std::string& key);
    void AllowRelaunch_Once(const std::string& key);
    bool RelaunchAllowed() const { return mLockoutDictionary.empty(); }

    // The relaunch hook after a long absence: no steps yet; tests and later work can watch it.
    void BeginRelaunchFlow();
    std::function<void()> onRelaunch;
    int relaunchCount() const { return _relaunchCount; }

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "LaunchFlowManager"; }

private:
    bool _registered = false;
    int _relaunchCount = 0;
};

} // namespace korvane
