#pragma once

namespace korvane {

class Engine;

// The scenes of the game's start, by their names, and the builders that make them. The first
// scene brings the managers' root, the launch flow manager with its splash bridge, and the
// trigger of the launch; the launch sequence loads the others in its fixed order.
class LaunchScenes {
public:
    static constexpr const char* kFirstScene = "Framework - Launch";
    static constexpr const char* kHUDUtils = "HUD - Utils";
    static constexpr const char* kMainAudio = "Framework - Main Audio";
    static constexpr const char* kQuarrowLogoSplash = "Framework - QuarrowLogo Splash";
    static constexpr const char* kEarlyManagers = "Framework - Early Managers";
    static constexpr const char* kLateManagers = "Framework - Late Managers";
    static constexpr const char* kLumenhallLogoSplash = "Framework - LumenhallLogo Splash";
    static constexpr const char* kOstrelLogoSplash = "Framework - OstrelLogo Splash";
    static constexpr const char* kKorvaneLaunchSplashes = "Game - KorvaneLaunchSplashes";
    static constexpr const char* kFirstPlayNameEntry = "Game - First Play Name Entry Sequence";
    // "Game - Main Application" is MainApplicationScene::kSceneName.

    // Draw layers of the launch's roots: the splashes above the main application's layers,
    // the splash bridge above them; the input blocker (900) and the fades (1000) stay on top.
    static constexpr int kSplashLayer = 500;
    static constexpr int kSplashBridgeLayer = 800;

    // Registers every scene of the game, the main application's included.
    static void Register(Engine& engine);
    // Registers the scenes and starts the game on the first one.
    static void StartGame(Engine& engine);
    // The managers as the launch leaves them (the save loaded) and the main application at
    // once, without the splashes or the name entry: screen tests and a quick look at the hub.
    static void StartAtTheHub(Engine& engine);
    // The launch has let the main application in and its scene is up: the hub takes taps.
    static bool HubReady(Engine& engine);
    // Only the managers of StartAtTheHub: a test loads a main application of its own, then
    // tells the launch flow manager (StartedWithoutTheLaunch).
    static void StartManagers(Engine& engine);
};

} // namespace korvane
