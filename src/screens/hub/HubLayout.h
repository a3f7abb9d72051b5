#pragma once

namespace korvane {

class GameTabManager;
class Node;

// The hub, declared top to bottom: the header with its title and settings, the four tab
// panels (Map, Vault, Base, Team) with their lists and widgets, the footer's tip line and
// the row of tab buttons. Everything is made under `hub` (the scene's "Hub" root) and wakes
// with it; the tab manager is returned.
class HubLayout {
public:
    // Heights of the hub's bands, in logical pixels.
    static constexpr float kHeaderHeight = 112.0f;
    static constexpr float kFooterHeight = 62.0f;
    static constexpr float kTabRowHeight = 168.0f;

    static GameTabManager* Build(Node* hub);
};

} // namespace korvane
