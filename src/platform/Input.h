#pragma once
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Object.h"

namespace korvane {

class Component;
class Engine;
class Node;

// What a press at a point would reach, as a player's finger would find it.
struct PressQuery {
    Node* hit = nullptr;           // the front-most node that takes the pointer there (null: none)
    Component* handler = nullptr;  // the nearest handler at or above it (a button, ...), or null
    bool interactable = false;     // the handler would act: it and its canvas groups allow it
    // The press would be handled by `control` (a node with a handler, or one inside a
    // handler's node), that is: the control is neither covered nor switched off.
    bool Reaches(const Node* control) const;
};

// Pointer and keyboard input. Events are queued (from SDL, or injected by tests) and handed
// out at the start of the next frame. A press goes to the front-most active node with a
// pointer target whose canvas groups block the pointer; its nearest handler (at or above it)
// gets the press only when its canvas groups are interactable, otherwise the press is
// swallowed. A release over the same handler is a click.
class Input {
public:
    explicit Input(Engine* engine) : _engine(engine) {}

    void PointerDown(Vec2 logical);
    void PointerMove(Vec2 logical);
    void PointerUp(Vec2 logical);
    // Down and up at the same place.
    void Tap(Vec2 logical);
    // Taps the centre of the node's rect.
    void TapNode(const Node* node);
    void Text(const std::string& utf8);
    void Key(int sdlKeycode);
    // The mouse wheel at a point: goes to the nearest scroll view under it.
    void Wheel(Vec2 logical, Vec2 delta);

    // Everything a press here would meet: for drivers and tests that must tell whether a
    // control can be pressed or is covered.
    PressQuery QueryPress(Vec2 logical) const;
    // The same at the centre of a node's rect.
    PressQuery QueryPressOn(const Node* node) const;
    // The front-most node that would take a press here, or null.
    Node* HitTest(Vec2 logical) const;
    // The component that would handle it (null when none, or when its groups are not interactable).
    Component* HandlerAt(Vec2 logical) const;

    Component* focused() const { return _focus.get(); }
    void SetFocus(Component* c);

    // Called by the engine at the start of a frame.
    void Dispatch();

private:
    enum class Kind { eDown, eMove, eUp, eText, eKey, eWheel };
    struct Event {
        Kind kind;
        Vec2 pos;
        std::string text;
        int key = 0;
        Vec2 delta;
    };
    Node* HitRecursive(Node* node, Vec2 p) const;

    Engine* _engine;
    std::vector<Event> _queue;
    Ref<Component> _pressed;
    Ref<Component> _focus;
    Vec2 _pressPos;
    Vec2 _lastPos;
};

} // namespace korvane
