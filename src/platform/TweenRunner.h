#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/Tween.h"

namespace korvane {

// What a tween drives on its target; one tween per target and property (values excepted).
enum class TweenProperty { eAlpha, ePosition, eAnchors, eScale, eRotation, eSize, eValue };

struct TweenHandle::State {
    const Object* target = nullptr;
    TweenProperty property = TweenProperty::eValue;
    std::weak_ptr<bool> targetAlive;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::eLinear;
    std::function<void(float)> apply;  // eased progress 0..1
    Event<> onComplete;
    bool killed = false;
    bool finished = false;
};

// Advances the tweens once per frame (engine internal).
class TweenRunner {
public:
    // Replaces a running tween of the same target and property (value tweens never replace).
    TweenHandle Add(const Object* target, TweenProperty property, float seconds, std::function<void(float)> apply);
    void Tick(float dt);
    int KillTweensOf(const Object* target, bool complete);
    int ActiveCount() const;
    void Clear();
    static float Evaluate(Ease ease, float t);

    static void Finish(TweenHandle::State& s);

private:
    std::vector<std::shared_ptr<TweenHandle::State>> _tweens;
};

} // namespace korvane
