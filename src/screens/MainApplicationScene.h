#pragma once
#include <functional>
#include <vector>

namespace korvane {

class Modal;
class Node;
class SceneManager;

// The scene "Game - Main Application": the hub (its tabs, header, footer and lists) under
// every modal screen, the modal layer with every screen of the catalogue and the modal
// manager, and the tutorial's overlay layer above them.
class MainApplicationScene {
public:
    static constexpr const char* kSceneName = "Game - Main Application";
    static constexpr const char* kHubBackdrop = "ui_camp_backdrop";
    // Draw layers of the scene's roots (the fades and the input blocker are above all).
    static constexpr int kHubLayer = 0;
    static constexpr int kModalLayer = 10;
    static constexpr int kTutorialLayer = 20;

    // Screens made under the modal layer besides the catalogue's (stand-ins while a screen
    // is still being written; tests).
    using ExtraScreens = std::function<void(Node* modalLayer, std::vector<Modal*>& frames)>;

    static void Register(SceneManager& scenes, ExtraScreens extraScreens = nullptr);
};

} // namespace korvane
