/*
 * Awake tries to register this object as the single manager, and Start marks it ready only if that
 * succeeded, so a refused duplicate never becomes ready.
 */
#include "tutorial/FTUEManager.h"

namespace korvane {

Utility::ConditionalDebug FTUEManager::DEBUG_FTUE{true, "FTUE"};
Utility::ConditionalDebug FTUEManager::DEBUG_FTUE_MANAGER{true, "FTUEManager"};

void FTUEManager::Awake() {
    _registered = RegisterSingle(this, "FTUEManager", "FTUEManager recreation attempt - Destroying new instance");
}

void FTUEManager::Start() {
    if (!_registered) return;
    _ready = true;
    Utility::ConditionalDebugLog(DEBUG_FTUE_MANAGER, "FTUEManager ready");
}

void FTUEManager::OnDestroy() { UnregisterSingle(this, "FTUEManager"); }

} // namespace korvane
