/*
 * Animates values over time: the Tweens functions capture a start value and register a setter with
 * the current engine's runner, whose Tick eases the progress and calls the setter. The runner owns
 * each tween's state, while a handle only refers to it weakly, so using a handle after the tween
 * has been removed does nothing. Ending a tween sets its killed or finished flag, and Tick removes
 * flagged ones after its loop. Completion listeners run for finished tweens, not for killed ones.
 */
#include "platform/Tween.h"

#include <cstdint>
// tweeny needs the fixed-width integers first.
#include <tweeny/tweeny.h>

#include <algorithm>

#include "core/Utility.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/TweenRunner.h"

namespace korvane {

namespace {
// Null when there is no current engine; the Tweens functions then return an empty handle or 0.
TweenRunner* Runner() {
    Engine* e = Engine::Current();
    return e ? &e->tweens() : nullptr;
}

// Progress 0..1 through a tweeny curve; seeking by fraction has no 65-second limit.
template <class Easing>
float Curve(Easing easing, float t) {
    // The 1000 is only a nominal length, because seek is given a fraction of it.
    auto tw = tweeny::from(0.0f).to(1.0f).during(1000).via(easing);
    return tw.seek(t, true);
}
} // namespace

// Only the input is clamped. The result may leave 0 to 1, as backOut overshoots before it settles,
// so setters must cope with values past the end.
float TweenRunner::Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::eLinear: return t;
    case Ease::eQuadIn: return Curve(tweeny::easing::quadraticIn, t);
    case Ease::eQuadOut: return Curve(tweeny::easing::quadraticOut, t);
    case Ease::eQuadInOut: return Curve(tweeny::easing::quadraticInOut, t);
    case Ease::eCubicOut: return Curve(tweeny::easing::cubicOut, t);
    case Ease::eBackOut: return Curve(tweeny::easing::backOut, t);
    case Ease::eSineInOut: return Curve(tweeny::easing::sinusoidalInOut, t);
    }
    return t;
}

TweenHandle TweenRunner::Add(const Object* target, TweenProperty property, float seconds,
                             std::function<void(float)> apply) {
    // A new tween replaces an unfinished one on the same target and property, so two never write
    // the same field; the old one's listeners are not run. Plain value tweens are exempt, since
    // one owner may run several. The old one is only marked, as this may be called from inside
    // Tick's loop.
    if (target && property != TweenProperty::eValue)
        for (auto& t : _tweens)
            if (t->target == target && t->property == property && !t->finished) t->killed = true;
    auto s = std::make_shared<TweenHandle::State>();
    s->target = target;
    s->property = property;
    if (target) s->targetAlive = target->AliveToken();
    s->duration = std::max(0.0f, seconds);
    s->apply = std::move(apply);
    _tweens.push_back(s);
    TweenHandle h;
    h._state = s;
    return h;
}

void TweenRunner::Finish(TweenHandle::State& s) {
    // Set before the listeners run, so one that kills this tween or asks whether it is active
    // finds it already ended.
    s.finished = true;
    s.onComplete.Invoke();
    s.onComplete.Clear();
}

void TweenRunner::Tick(float dt) {
    // The count is fixed up front: tweens added by a callback wait for the next Tick.
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the shared pointer, not a reference, because a callback that adds a tween can
        // make the vector reallocate.
        auto s = _tweens[i];
        if (s->killed || s->finished) continue;
        if (s->target && s->targetAlive.expired()) {
            s->killed = true;  // its target is gone: no callback
            continue;
        }
        // What is left of this frame once the delay runs out; the other tweens keep the full frame.
        float step = dt;
        if (s->delay > 0) {
            s->delay -= dt;
            if (s->delay > 0) continue;
            // With 0.05 s of delay left and a frame of 0.08 s, delay becomes -0.03, so the tween
            // moves 0.03 s in this frame.
            step = -s->delay;
            s->delay = 0;
        }
        s->elapsed += step;
        // A tween without duration jumps to its end on its first step, with no division by zero.
        float t = s->duration <= 0 ? 1.0f : std::min(1.0f, s->elapsed / s->duration);
        if (s->apply) s->apply(Evaluate(s->ease, t));
        if (t >= 1.0f) Finish(*s);
    }
    // Removal waits until the loop is over, so the indices above stay right.
    std::erase_if(_tweens, [](auto& s) { return s->killed || s->finished; });
}

int TweenRunner::KillTweensOf(const Object* target, bool complete) {
    // For a node, tweens on its own components count too, such as a fade on its CanvasGroup; child
    // nodes are left alone.
    std::vector<const Object*> targets{target};
    if (auto* node = dynamic_cast<const Node*>(target))
        for (auto& c : node->components()) targets.push_back(c.get());
    int n = 0;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        auto s = _tweens[i];
        if (s->killed || s->finished) continue;
        if (std::find(targets.begin(), targets.end(), s->target) == targets.end()) continue;
        ++n;
        // Completing writes the end value and runs the listeners, but only while the target lives;
        // otherwise the tween is just marked, since its setter would write to an object that has
        // gone.
        if (complete && !s->targetAlive.expired()) {
            if (s->apply) s->apply(1.0f);
            Finish(*s);
        } else {
            s->killed = true;
        }
    }
    return n;
}

int TweenRunner::ActiveCount() const {
    // Goes by the flags alone, so a tween whose target has just gone still counts until the next
    // Tick marks it.
    return int(std::count_if(_tweens.begin(), _tweens.end(), [](auto& s) { return !s->killed && !s->finished; }));
}

void TweenRunner::Clear() { _tweens.clear(); }

bool TweenHandle::IsActive() const {
    auto s = _state.lock();
    return s && !s->killed && !s->finished && !(s->target && s->targetAlive.expired());
}

TweenHandle& TweenHandle::OnComplete(const Object* owner, std::function<void()> callback) {
    if (auto s = _state.lock()) s->onComplete.Add(owner, std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // Tick reads the ease on each step, so a change while running takes effect from the next one.
    if (auto s = _state.lock()) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Replaces whatever delay is left; it does not add to it.
    if (auto s = _state.lock()) s->delay = std::max(0.0f, seconds);
    return *this;
}

// Does nothing on a tween that has already ended, so listeners cannot run twice through repeated
// calls.
void TweenHandle::Kill(bool complete) {
    auto s = _state.lock();
    if (!s || s->killed || s->finished) return;
    if (complete && !(s->target && s->targetAlive.expired())) {
        if (s->apply) s->apply(1.0f);
        TweenRunner::Finish(*s);
    } else {
        s->killed = true;
    }
}

namespace {
template <class T, class Get, class Set>
TweenHandle Between(const Object* target, TweenProperty property, T to, float seconds, Get get, Set set) {
    TweenRunner* r = Runner();
    if (!r || !target) return {};
    // The start is read now, not when a delay runs out. From 2 to 10, a progress of 0.25 sets 4.
    T from = get();
    return r->Add(target, property, seconds, [from, to, set](float p) { set(from + (to - from) * p); });
}
} // namespace

TweenHandle Tweens::Fade(CanvasGroup* g, float toAlpha, float seconds) {
    if (!g) return {};
    // The setter holds a bare pointer; the runner and the handle check that the target is alive
    // before they call it.
    return Between(g, TweenProperty::eAlpha, toAlpha, seconds, [g] { return g->alpha; }, [g](float v) { g->alpha = v; });
}

TweenHandle Tweens::Move(Node* n, Vec2 to, float seconds) {
    if (!n) return {};
    TweenRunner* r = Runner();
    if (!r) return {};
    Vec2 from = n->anchoredPosition;
    return r->Add(n, TweenProperty::ePosition, seconds, [n, from, to](float p) { n->anchoredPosition = Vec2::Lerp(from, to, p); });
}

TweenHandle Tweens::Anchors(Node* n, Vec2 toMin, Vec2 toMax, float seconds) {
    if (!n) return {};
    TweenRunner* r = Runner();
    if (!r) return {};
    Vec2 fromMin = n->anchorMin, fromMax = n->anchorMax;
    // Both anchors share one tween, so they move in step and a later call replaces them together.
    return r->Add(n, TweenProperty::eAnchors, seconds, [=](float p) {
        n->anchorMin = Vec2::Lerp(fromMin, toMin, p);
        n->anchorMax = Vec2::Lerp(fromMax, toMax, p);
    });
}

TweenHandle Tweens::Scale(Node* n, Vec2 to, float seconds) {
    if (!n) return {};
    TweenRunner* r = Runner();
    if (!r) return {};
    Vec2 from = n->localScale;
    return r->Add(n, TweenProperty::eScale, seconds, [n, from, to](float p) { n->localScale = Vec2::Lerp(from, to, p); });
}

TweenHandle Tweens::Rotate(Node* n, float to, float seconds) {
    if (!n) return {};
    return Between(n, TweenProperty::eRotation, to, seconds, [n] { return n->rotation; }, [n](float v) { n->rotation = v; });
}

TweenHandle Tweens::Size(Node* n, Vec2 to, float seconds) {
    if (!n) return {};
    TweenRunner* r = Runner();
    if (!r) return {};
    Vec2 from = n->size;
    return r->Add(n, TweenProperty::eSize, seconds, [n, from, to](float p) { n->size = Vec2::Lerp(from, to, p); });
}

// The owner is not written to; it bounds the tween's life, which ends without further setter calls
// once the owner has gone.
TweenHandle Tweens::Value(Object* owner, float from, float to, float seconds, std::function<void(float)> setter) {
    TweenRunner* r = Runner();
    if (!r || !setter) return {};
    if (!owner) {
        // Nothing would ever end it, and its setter could outlive what it writes to.
        Utility::DebugWarning("Tween", "a value tween was refused: it needs an owner");
        return {};
    }
    return r->Add(owner, TweenProperty::eValue, seconds, [from, to, setter](float p) { setter(from + (to - from) * p); });
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    TweenRunner* r = Runner();
    return r ? r->KillTweensOf(target, complete) : 0;
}

int Tweens::ActiveCount() {
    TweenRunner* r = Runner();
    return r ? r->ActiveCount() : 0;
}

} // namespace korvane
