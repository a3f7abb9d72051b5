#pragma once
#include <functional>
#include <vector>

#include "core/DateTime.h"
#include "core/ManagerInstance.h"
#include "platform/Manager.h"

namespace korvane {

// Notices the application going to the background and coming back. After a long absence
// (more than TIME_IN_BACKGROUND_FOR_RELAUNCH) or when asked, a return runs the relaunch hook;
// otherwise the back-from-background listeners run. Nothing happens while a relaunch lockout
// is held.
class BackgroundManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_BACKGROUND_MANAGER;
    static BackgroundManager* Instance() { return ManagerInstance<BackgroundManager>::Instance(); }

    // Listeners without arguments; the returned id removes one.
    int AddOnBackFromBackground(std::function<void()> listener);
    void RemoveOnBackFromBackground(int id);

    bool doRelaunchOnNextReturn = false;
    DateTime mBackgroundTime;

    void DoRelaunchOnNextBackgroundReturn() { doRelaunchOnNextReturn = true; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    std::string TypeName() const override { return "BackgroundManager"; }

private:
    std::vector<std::pair<int, std::function<void()>>> _onBackFromBackground;
    int _nextId = 1;
};

} // namespace korvane
