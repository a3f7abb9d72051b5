#pragma once
#include <functional>
#include <memory>

#include "platform/Geometry.h"

namespace korvane {

class CanvasGroup;
class Node;
class Object;
class TweenRunner;

enum class Ease { eLinear, eQuadIn, eQuadOut, eQuadInOut, eCubicOut, eBackOut, eSineInOut };

// A running tween as seen from outside. Setters return the handle so calls chain:
//   Tweens::Fade(group, 1.0f, 0.4f).SetEase(Ease::eQuadOut).OnComplete(this, [this] { ... });
class TweenHandle {
public:
    TweenHandle() = default;
    bool IsActive() const;
    // Runs when it reaches its end, unless `owner` (the one asking, usually `this`) has been
    // destroyed by then.
    TweenHandle& OnComplete(const Object* owner, std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Stops it where it is; the completion callback does not run (unless `complete`, which
    // jumps to the end value and runs it).
    void Kill(bool complete = false);

private:
    friend class TweenRunner;
    struct State;
    std::weak_ptr<State> _state;
};

// Tweens start from the target's current value when they are created, move by frame time,
// and die with their target (a destroyed node or component ends them without callback).
// A node or group property has one tween at a time: starting a tween on it replaces the one
// running there (killed where it is, without its callback), so a fade-out started during a
// fade-in simply takes over from the opacity reached.
class Tweens {
public:
    static TweenHandle Fade(CanvasGroup* group, float toAlpha, float seconds);
    static TweenHandle Move(Node* node, Vec2 toAnchoredPosition, float seconds);
    static TweenHandle Anchors(Node* node, Vec2 toMin, Vec2 toMax, float seconds);
    static TweenHandle Scale(Node* node, Vec2 toScale, float seconds);
    static TweenHandle Rotate(Node* node, float toDegrees, float seconds);
    static TweenHandle Size(Node* node, Vec2 toSize, float seconds);
    // A value from `from` to `to`, given to `setter` every frame; killed with `owner` (the one
    // asking, usually `this`). Without an owner it is refused with a warning.
    static TweenHandle Value(Object* owner, float from, float to, float seconds, std::function<void(float)> setter);

    // Kills every tween whose target is this object (and, for a node, its canvas group).
    static int KillTweensOf(const Object* target, bool complete = false);
    static int ActiveCount();
};

} // namespace korvane
