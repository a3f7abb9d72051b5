/*
 * Starts the launch flow once: Awake claims the static flag or deactivates its node, and Start
 * begins a sequence that waits a frame before calling the launch flow manager.
 */
#include "shell/AppLaunch.h"

#include "core/Utility.h"
#include "platform/Node.h"
#include "shell/LaunchFlowManager.h"

namespace korvane {

void AppLaunch::Awake() {
    if (launched) {
        if (node()) node()->SetActive(false);
        return;
    }
    launched = true;
}

void AppLaunch::Start() { StartSequence(Fire()); }

Sequence AppLaunch::Fire() {
    co_await NextFrame{};
    if (auto* launch = LaunchFlowManager::Instance()) launch->BeginLaunchFlow();
    else Utility::DebugWarning("AppLaunch", "no launch flow manager in the first scene; nothing is launched");
}

} // namespace korvane
