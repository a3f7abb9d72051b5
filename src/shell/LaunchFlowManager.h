#pragma once
#include <functional>
#include <map>
#include <string>

#include "core/ManagerInstance.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/Manager.h"

namespace korvane {

class Node;

// Owns the launch sequence and the relaunch lockouts: while any key is held, a return from
// the background never relaunches. The launch loads the game's scenes in their fixed order
// while the three logo splashes, the launch splashes and the name entry play, and ends by
// activating the main application. A save that could not be read (or read only in part) is
// told to the player once, when the main application is up.
class LaunchFlowManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_LAUNCH_FLOW;
    static LaunchFlowManager* Instance() { return ManagerInstance<LaunchFlowManager>::Instance(); }
    static constexpr const char* kLaunchLockout = "HandleLaunchFlow";
    static constexpr float kFadeStepSeconds = 0.4f;
    // With BYPASS_LICENSE_SPLASH the launch's own fades and waits take this long.
    static constexpr float kBypassStepSeconds = 0.05f;
    static constexpr const char* kMainMusic = "mainAmbientBackgroundAudio";

    // A cover shown from the start until the first logo is presenting; set in the first scene.
    Ref<Node> splashBridge;
    std::map<std::string, int> mLockoutDictionary;

    void DisallowRelaunch(const std::string& key);
    void DisallowRelaunch_Once(const std::string& key);
    void AllowRelaunch(const std::string& key);
    void AllowRelaunch_Once(const std::string& key);
    bool RelaunchAllowed() const { return mLockoutDictionary.empty(); }

    // Starts the launch sequence (once; a second call while it runs does nothing).
    void BeginLaunchFlow();
    bool launchRunning() const { return _launchHandle.IsRunning(); }
    // True once the main application has been let in.
    bool launchFinished() const { return _launchFinished; }
    // The game started at the hub without the launch (LaunchScenes::StartAtTheHub): no splash
    // bridge, and what the launch tells after its end is told now.
    void StartedWithoutTheLaunch();

    // The relaunch hook after a long absence: no steps yet; tests and later work can watch it.
    void BeginRelaunchFlow();
    std::function<void()> onRelaunch;
    int relaunchCount() const { return _relaunchCount; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "LaunchFlowManager"; }

private:
    Sequence HandleLaunchFlow();
    Sequence TellSaveProblemsOnce();
    void ShowSplashBridge(bool shown);

    bool _registered = false;
    bool _launchFinished = false;
    bool _saveProblemsTold = false;
    int _relaunchCount = 0;
    SequenceHandle _launchHandle;
};

} // namespace korvane
