#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace korvane {

class Component;
class SequenceRunner;

// Waits a step sequence can make:
//   co_await NextFrame{};          resume next frame
//   co_await Seconds{0.4};         resume once 0.4 s of frame time has passed (at least one frame)
//   co_await Until{[&]{ return ready; }};   test now, then once per frame until true
//   co_await OtherSequence();      run another sequence to its end, then go on
struct NextFrame {};
struct Seconds {
    double seconds = 0.0;
};
struct Until {
    std::function<bool()> condition;
};
// The same as Until with the condition negated.
struct While {
    std::function<bool()> condition;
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
            void await_resume() const noexcept {}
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
