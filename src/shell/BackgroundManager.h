#pragma once
#include "core/DateTime.h"
#include "core/ManagerInstance.h"
#include "platform/Event.h"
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

    // Runs on a return from the background that does not relaunch.
    Event<> OnBackFromBackground;

    bool doRelaunchOnNextReturn = false;
    DateTime mBackgroundTime;

    void DoRelaunchOnNextBackgroundReturn() { doRelaunchOnNextReturn = true; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    std::string TypeName() const override { return "BackgroundManager"; }
};

} // namespace korvane
