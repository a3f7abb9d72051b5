/*
 * Registers the analytics manager for its lifetime and writes reported errors to the debug log.
 */
#include "core/AnalyticsManager.h"

namespace korvane {

Utility::ConditionalDebug AnalyticsManager::DEBUG_ANALYTICS_MANAGER{true, "Analytics"};

AnalyticsManager::AnalyticsManager() {
    _registered = ManagerInstance<AnalyticsManager>::Register(this, "AnalyticsManager recreation attempt");
}

AnalyticsManager::~AnalyticsManager() { ManagerInstance<AnalyticsManager>::Unregister(this, "AnalyticsManager"); }

// The severity is left unnamed because it is not used. Without a registered manager the event is
// dropped before any logging.
void AnalyticsManager::NewErrorEvent(AnalyticsErrorSeverity, const std::string& errorstring) {
    if (Instance() == nullptr) return;
    Utility::ConditionalDebugLog(DEBUG_ANALYTICS_MANAGER, "NewErrorEvent : " + errorstring);
}

} // namespace korvane
