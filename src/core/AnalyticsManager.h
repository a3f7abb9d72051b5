#pragma once
#include <string>

#include "core/ManagerInstance.h"

namespace korvane {

enum class AnalyticsErrorSeverity { eWarning = 0 };

// The hook where analytics would hear about errors. No analytics back end is connected.
class AnalyticsManager {
public:
    static Utility::ConditionalDebug DEBUG_ANALYTICS_MANAGER;

    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    static AnalyticsManager* Instance() { return ManagerInstance<AnalyticsManager>::Instance(); }
    bool registered() const { return _registered; }

    // Only looks up whether the manager exists; nothing is sent.
    static void NewErrorEvent(AnalyticsErrorSeverity severity, const std::string& errorstring);

private:
    bool _registered = false;
};

} // namespace korvane
