#pragma once

namespace korvane {

class Engine;
class Node;

// Builds what every run of the game needs before its first scene: the managers' root (kept
// across scene loads) with the game's services, the audio package and sound manager, the
// full-screen fades and the input blocker.
class AppBootstrap {
public:
    // Returns the managers' root.
    static Node* CreateManagers(Engine& engine);
};

} // namespace korvane
