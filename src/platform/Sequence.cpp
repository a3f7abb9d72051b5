#include "platform/Sequence.h"

#include <exception>

#include "core/Utility.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/SequenceRunner.h"

namespace korvane {

void Sequence::promise_type::unhandled_exception() noexcept {
    // A step that throws ends its sequence; the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Utility::DebugWarning("Sequence", std::string("a sequence stopped on an error: ") + e.what());
    } catch (...) {
        Utility::DebugWarning("Sequence", "a sequence stopped on an unknown error");
    }
}

void Sequence::promise_type::SetOwner(Object* object) {
    hasOwner = object != nullptr;
    owner = object;
    if (auto* c = dynamic_cast<Component*>(object)) ownerDeactivations = c->deactivationCount();
}

bool Sequence::promise_type::OwnerGone() const {
    if (!hasOwner) return false;
    Object* o = owner.get();
    if (!o) return true;
    auto* c = dynamic_cast<Component*>(o);
    if (!c) return false;
    return c->pendingDestroy() || !c->node() || !c->node()->activeInHierarchy() ||
           c->deactivationCount() != ownerDeactivations;
}

Sequence::promise_type::Waiter Sequence::promise_type::await_transform(NextFrame) {
    wait = WaitKind::eNextFrame;
    return {false};
}

Sequence::promise_type::Waiter Sequence::promise_type::await_transform(Seconds s) {
    wait = WaitKind::eSeconds;
    remaining = s.seconds;
    return {false};
}

Sequence::promise_type::Waiter Sequence::promise_type::await_transform(Until u) {
    if (!u.condition || u.condition()) return {true};
    wait = WaitKind::eUntil;
    condition = std::move(u.condition);
    return {false};
}

Sequence::promise_type::Waiter Sequence::promise_type::await_transform(While w) {
    if (!w.condition || !w.condition()) return {true};
    wait = WaitKind::eUntil;
    condition = [c = std::move(w.condition)] { return !c(); };
    return {false};
}

Sequence::promise_type::ChildWaiter Sequence::promise_type::await_transform(Sequence& s) { return {this, s.handle()}; }
Sequence::promise_type::ChildWaiter Sequence::promise_type::await_transform(Sequence&& s) { return {this, s.handle()}; }

void Sequence::promise_type::ChildWaiter::await_suspend(std::coroutine_handle<>) noexcept {
    self->wait = WaitKind::eChild;
    self->child = child;
    child.promise().parent = std::coroutine_handle<promise_type>::from_promise(*self);
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = std::exchange(o._h, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (_h) _h.destroy();
}

bool SequenceHandle::IsRunning() const {
    auto s = _state.lock();
    return s && !s->stopped && s->root && !s->root.done();
}

SequenceRunner::~SequenceRunner() { Clear(); }

void SequenceRunner::Finish(SequenceHandle::State& s) {
    if (s.root) {
        s.root.destroy();  // destroys any child it was awaiting, too
        s.root = {};
    }
    s.stopped = true;
}

SequenceHandle SequenceRunner::Start(Component* owner, Sequence sequence, uint64_t frame) {
    auto state = std::make_shared<SequenceHandle::State>();
    state->root = sequence.release();
    state->owner = owner;
    state->ownerRaw = owner;
    state->startedFrame = frame;
    _running.push_back(state);
    SequenceHandle handle;
    handle._state = state;
    // It runs at once up to its first wait.
    if (!Advance(*state, 0.0)) Finish(*state);
    return handle;
}

void SequenceRunner::Stop(SequenceHandle& handle) {
    auto s = handle._state.lock();
    if (!s) return;
    s->stopped = true;
    if (!s->running) Finish(*s);
}

void SequenceRunner::StopOwnedBy(const Component* owner) {
    for (size_t i = 0; i < _running.size(); ++i) {
        auto s = _running[i];
        if (s->ownerRaw != owner || s->stopped) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

namespace {
// The awaiting sequence gives up on what it awaits and goes on with the answer false.
void CutChild(Sequence::Handle awaiter) {
    auto& p = awaiter.promise();
    // Its frame, left unfinished, goes with the awaiter's Sequence once the awaiter moves on.
    p.child = {};
    p.wait = Sequence::WaitKind::eNone;
}
} // namespace

bool SequenceRunner::Advance(SequenceHandle::State& s, double dt) {
    if (!s.root || s.root.done()) return false;
    // Down to the innermost awaited sequence, stopping above one whose owner has gone.
    Sequence::Handle h = s.root;
    while (h.promise().child && !h.promise().child.promise().OwnerGone()) h = h.promise().child;
    bool waiting = true;  // h is still in the wait it made, to be tested first
    if (h.promise().child) {
        CutChild(h);
        waiting = false;
    }
    while (true) {
        auto& p = h.promise();
        // Never resume a sequence whose owner has gone: its awaiter goes on without it.
        if (p.OwnerGone()) {
            Sequence::Handle awaiter = p.parent;
            if (h == s.root || !awaiter) return false;
            CutChild(awaiter);
            h = awaiter;
            waiting = false;
            continue;
        }
        if (waiting) {
            switch (p.wait) {
            case Sequence::WaitKind::eSeconds:
                p.remaining -= dt;
                // A little slack: 24 frames of 1/60 s are 0.4 s even in floating point.
                if (p.remaining > 1e-7) return true;
                break;
            case Sequence::WaitKind::eUntil:
                if (p.condition && !p.condition()) return true;
                break;
            case Sequence::WaitKind::eChild: return true;  // cannot happen at the innermost
            default: break;
            }
        }
        waiting = false;
        p.wait = Sequence::WaitKind::eNone;
        p.condition = nullptr;
        s.running = true;
        h.resume();
        s.running = false;
        if (s.stopped) return false;
        if (h.done()) {
            Sequence::Handle awaiter = h.promise().parent;
            if (h == s.root || !awaiter) return false;
            awaiter.promise().child = {};
            awaiter.promise().wait = Sequence::WaitKind::eNone;
            h = awaiter;  // the awaiting sequence goes on in the same frame
            continue;
        }
        if (p.wait == Sequence::WaitKind::eChild && p.child) {
            h = p.child;  // a nested sequence starts at once (unless its owner has gone)
            continue;
        }
        return true;
    }
}

void SequenceRunner::Tick(double dt, uint64_t frame) {
    _ticking = true;
    size_t n = _running.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = _running[i];
        if (s->stopped || !s->root) continue;
        if (s->startedFrame >= frame) continue;  // started this frame: it waits for the next
        if (!s->owner) {
            Finish(*s);
            continue;
        }
        if (!Advance(*s, dt)) Finish(*s);
    }
    _ticking = false;
    Sweep();
}

void SequenceRunner::Sweep() {
    if (_ticking) return;
    std::erase_if(_running, [](auto& s) { return s->stopped && !s->running; });
}

int SequenceRunner::RunningCount() const {
    int n = 0;
    for (auto& s : _running)
        if (!s->stopped && s->root && !s->root.done()) ++n;
    return n;
}

void SequenceRunner::Clear() {
    for (auto& s : _running) Finish(*s);
    _running.clear();
}

} // namespace korvane
