#pragma once
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace korvane {

class Component;
class Engine;
class Label;
class Node;

// What a player can see and touch right now, read off the node tree: the controls (nodes
// with a button, slider or text field) and the labels shown, with where they are and
// whether a touch would reach them. The driver taps and checks through it; it never acts.
class UiInspector {
public:
    struct Control {
        Node* node = nullptr;
        Component* handler = nullptr;
        std::string name;
        std::string path;
        std::string caption;   // the shown text of the labels inside it
        RectF bounds;
        Vec2 centre;
        bool usable = false;   // its handler and groups are interactable
        bool reached = false;  // a touch at its centre lands on it (nothing in front takes it)
    };
    struct Text {
        Node* node = nullptr;
        std::string path;
        std::string shown;
        RectF bounds;
        float alpha = 1;
    };

    explicit UiInspector(Engine& engine) : _engine(engine) {}

    // Visible controls, top to bottom, then left to right.
    std::vector<Control> Controls() const;
    std::vector<Control> ControlsNamed(const std::string& name) const;
    std::vector<Text> Texts() const;
    // The visible controls that a tap would reach and act on.
    std::vector<std::string> TappableNames() const;

    // The front screen's eModals member name, or empty when no screen shows.
    static std::string FrontModalName();
    static std::string ActiveTabName();
    // The tutorial overlay in front of the player (an eFTUEOverlays member; eNONE for none).
    static std::string ShownOverlayName();
    // A label's text as shown: markup removed, cut at its visible-character limit.
    static std::string ShownText(const Label& label);
    static bool Visible(const Node* node);
    static std::string PathOf(const Node* node);

    // The visible tree as JSON text: path, name, text shown, rect, alpha, interactable, plus
    // the front screen and the active tab.
    std::string DumpJson() const;

private:
    Engine& _engine;
};

} // namespace korvane
