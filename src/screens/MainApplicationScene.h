#pragma once

namespace korvane {

class Node;
class SceneManager;

// The scene "Game - Main Application": the hub (its tabs, header, footer and lists) under
// every modal screen, the modal layer with every screen of the catalogue and the modal
// manager, and the tutorial's overlay layer above them.
class MainApplicationScene {
public:
    static constexpr const char* kSceneName = "Game - Main Application";
    // Draw layers of the scene's roots (the fades and the input blocker are above all).
    static constexpr int kHubLayer = 0;
    static constexpr int kModalLayer = 10;
    static constexpr int kTutorialLayer = 20;

    static void Register(SceneManager& scenes);
};

} // namespace korvane
