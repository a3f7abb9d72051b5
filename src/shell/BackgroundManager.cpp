/*
 * Times each stay in the background and, on return, chooses between a relaunch and telling the
 * listeners. The pause call stores the time that the later resume call measures from.
 */
#include "shell/BackgroundManager.h"

#include "core/GlobalSettings.h"
#include "core/Utility_Timers.h"
#include "shell/LaunchFlowManager.h"

namespace korvane {

Utility::ConditionalDebug BackgroundManager::DEBUG_BACKGROUND_MANAGER{true, "BackgroundManager"};

void BackgroundManager::Awake() { RegisterSingle(this, "BackgroundManager"); }
void BackgroundManager::OnDestroy() { UnregisterSingle(this, "BackgroundManager"); }

void BackgroundManager::OnApplicationPause(bool paused) {
    // Another instance may hold the manager slot; only the registered one reacts, so a return is
    // not handled twice.
    if (ManagerInstance<BackgroundManager>::Instance() != this) return;
    if (paused) {
        mBackgroundTime = Utility_Timers::TimeNow();
        Utility::ConditionalDebugLog(DEBUG_BACKGROUND_MANAGER,
                                     "Backgrounding - time : mBackgroundTime " + mBackgroundTime.ToGeneralString());
        return;
    }
    TimeSpan away = Utility_Timers::DeltaSinceTime(mBackgroundTime);
    Utility::ConditionalDebugLog(DEBUG_BACKGROUND_MANAGER, "Foregrounding - timeInBackground : " + away.ToString());
    LaunchFlowManager* launch = LaunchFlowManager::Instance();
    // Leaves before doRelaunchOnNextReturn is cleared, so a requested relaunch is kept for a later
    // return.
    if (launch && !launch->RelaunchAllowed()) {
        Utility::ConditionalDebugLog(DEBUG_BACKGROUND_MANAGER, "Foregrounding - bypass relaunch");
        return;
    }
    Utility::ConditionalDebugLog(DEBUG_BACKGROUND_MANAGER, "Foregrounding - relaunch");
    // The limit itself is not enough: an absence of exactly that many ticks still goes to the
    // listeners, unless a relaunch was requested.
    if (away.ticks > GlobalSettings::TIME_IN_BACKGROUND_FOR_RELAUNCH_TICKS || doRelaunchOnNextReturn) {
        doRelaunchOnNextReturn = false;
        if (launch) launch->BeginRelaunchFlow();
        return;
    }
    OnBackFromBackground.Invoke();
}

} // namespace korvane
