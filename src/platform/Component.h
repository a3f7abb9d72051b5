#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace korvane {

class Engine;
class Node;
class Renderer;
struct DrawContext;
struct PointerEvent;

// Behaviour attached to a node, with the engine's lifecycle:
// - Awake: once, when its node is first active in the running world (at once when added
//   to an active node);
// - OnEnable / OnDisable: each time it becomes active and enabled / stops being so;
// - Start: once, before its first Update, at the start of the next frame's updates;
// - Update: every frame while active and enabled;
// - OnDestroy: at the end of the frame it was destroyed in (only if it had awoken).
// Sequences started on a component stop when it is destroyed or its node goes inactive.
class Component : public Object {
public:
    ~Component() override;

    Node* node() const { return _node; }
    Engine* engine() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool awoken() const { return _awoken; }
    bool started() const { return _started; }
    bool pendingDestroy() const { return _pendingDestroy; }
    // How many times its node has gone inactive (or it was torn down): a sequence made by it
    // belongs to the activation it was made in.
    uint64_t deactivationCount() const { return _deactivations; }

    // Removes this component at the end of the frame.
    void Destroy();

    // Starts a step sequence owned by this component. It runs at once up to its first wait.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float deltaSeconds) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) {}
    // The application is closing (the window was closed or Quit was called); the engine
    // tears everything down after this.
    virtual void OnApplicationQuit() {}

    // Sizing pass, children before parents: may set the node's own size from its content (a
    // content-size fitter).
    virtual void LayoutSize() {}
    // Layout pass, parents before children: may set the rects of the node's children.
    virtual void Layout() {}
    // The size this component would like its node to have (logical pixels), wrapping at
    // `widthLimit` when above 0; none when it has no opinion (labels and layout groups do).
    virtual std::optional<Vec2> PreferredSize(float widthLimit) const { return std::nullopt; }
    // Draw pass, in draw order.
    virtual void Draw(DrawContext& context) {}
    // After the node's children have drawn (a clip ends here).
    virtual void DrawAfterChildren(DrawContext& context) {}

    // Input. A node can take the pointer when one of its components is a pointer target
    // (images by default); the tap goes to the nearest handler at or above it.
    virtual bool IsPointerTarget() const { return false; }
    virtual bool HandlesPointer() const { return false; }
    // A handler's own switch (a button's `interactable`); canvas groups are checked apart.
    virtual bool IsWidgetInteractable() const { return true; }
    virtual void OnPointerDown(const PointerEvent& e) {}
    virtual void OnPointerUp(const PointerEvent& e) {}
    virtual void OnPointerClick(const PointerEvent& e) {}
    virtual void OnDrag(const PointerEvent& e) {}
    // The mouse wheel over this handler (desktop); `delta` in logical pixels.
    virtual void OnScroll(Vec2 delta) {}
    // Keyboard text while this component holds the focus.
    virtual bool AcceptsFocus() const { return false; }
    virtual void OnTextInput(const std::string& utf8) {}
    virtual void OnKey(int keycode) {}
    virtual void OnFocusChanged(bool focused) {}

    // For messages and tests.
    virtual std::string TypeName() const { return "Component"; }

protected:
    Component() = default;

private:
    friend class Node;
    friend class Engine;
    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _pendingDestroy = false;
    uint64_t _deactivations = 0;
};

// What a component's Draw gets: where its rect is, its opacity, and the renderer.
struct DrawContext {
    Renderer* renderer = nullptr;
    Affine2D localToScreen;  // local rect coordinates to logical screen coordinates
    Vec2 rectSize;
    float alpha = 1.0f;        // canvas-group opacity multiplied down the tree
    float pixelScale = 1.0f;   // device pixels per logical pixel
    float totalRotation = 0.0f;
    Vec2 totalScale{1.0f, 1.0f};
};

struct PointerEvent {
    Vec2 position;      // logical screen coordinates
    Vec2 delta;         // movement since the last event (drags)
    Vec2 pressPosition; // where the press began
    Node* target = nullptr;
};

} // namespace korvane
