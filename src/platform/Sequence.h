#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/Object.h"

namespace korvane {

class Component;
class SequenceRunner;

// Waits a step sequence can make:
//   co_await NextFrame{};          resume next frame
//   co_await Seconds{0.4};         resume once 0.4 s of frame time has passed (at least one frame)
//   co_await Until{[&]{ return ready; }};   test now, then once per frame until true
//   co_await OtherSequence();      run another sequence to its end, then go on
//
// A sequence that is a member function of a component (or takes one as its first parameter)
// belongs to that component: it ends when the component is destroyed or its node goes
// inactive, wherever it runs. Awaited from another component's sequence, it is cut there and
// the await answers false, so the awaiter never runs into a component that has gone:
//   if (!co_await handler->PresentLogo()) { /* the handler went before it finished */ }
struct NextFrame {};
struct Seconds {
    double seconds = 0.0;
};
//
// g++ 12 may destroy the captures of a lambda written inside a `co_await` twice: a condition
// may capture only what needs no destructor (`this`, pointers, references, numbers), 16 bytes
// at most (more would be held on the heap, and freed twice). Anything else is refused when it
// compiles, instead of freeing twice at run time: put it in a member or a named local first.
struct Until {
    std::function<bool()> condition;
    template <class F>
    Until(F f) : condition(std::move(f)) {
        static_assert(std::is_trivially_destructible_v<F> && sizeof(F) <= 16,
                      "a wait's condition may capture only this, pointers, references and numbers, 16 bytes at most");
    }
};
// The same as Until with the condition negated.
struct While {
    std::function<bool()> condition;
    template <class F>
    While(F f) : condition(std::move(f)) {
        static_assert(std::is_trivially_destructible_v<F> && sizeof(F) <= 16,
                      "a wait's condition may capture only this, pointers, references and numbers, 16 bytes at most");
    }
};

// A step sequence: a C++20 coroutine returning Sequence. It does nothing until it is started
// on a component (Component::StartSequence) or awaited inside a running sequence.
class [[nodiscard]] Sequence {
public:
    enum class WaitKind { eNone, eNextFrame, eSeconds, eUntil, eChild };

    struct promise_type {
        WaitKind wait = WaitKind::eNone;
        double remaining = 0.0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        // The object the sequence belongs to, if it was made by one of its member functions
        // (a lambda's closure is no object of ours: a lambda sequence belongs to nobody).
        bool hasOwner = false;
        Ref<Object> owner;
        uint64_t ownerDeactivations = 0;

        promise_type() = default;
        template <class Self, class... Args>
            requires std::is_convertible_v<std::remove_cvref_t<Self>*, Object*>
        explicit promise_type(Self& self, Args&&...) {
            SetOwner(const_cast<std::remove_cvref_t<Self>*>(&self));
        }
        void SetOwner(Object* object);
        // The owner was destroyed, or (a component) is being destroyed or went inactive since.
        bool OwnerGone() const;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        struct Waiter {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Waiter await_transform(NextFrame);
        Waiter await_transform(Seconds s);
        Waiter await_transform(Until u);
        Waiter await_transform(While w);

        struct ChildWaiter {
            promise_type* self;
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return !child || child.done(); }
            void await_suspend(std::coroutine_handle<>) noexcept;
            // True when the awaited sequence ran to its end; false when it was cut because
            // the object it belongs to went.
            bool await_resume() const noexcept { return !child || child.done(); }
        };
        ChildWaiter await_transform(Sequence& s);
        ChildWaiter await_transform(Sequence&& s);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    ~Sequence();

    bool valid() const { return bool(_h); }
    bool done() const { return !_h || _h.done(); }
    Handle release() { return std::exchange(_h, {}); }
    Handle handle() const { return _h; }

private:
    explicit Sequence(Handle h) : _h(h) {}
    Handle _h;
};

// A running sequence as seen from outside: null when it has ended or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { _state.reset(); }

private:
    friend class SequenceRunner;
    friend class Component;
    struct State;
    std::weak_ptr<State> _state;
};

} // namespace korvane
