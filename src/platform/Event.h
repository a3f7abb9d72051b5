#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace korvane {

namespace detail {
// One listener's place in an event, shared with its subscription.
struct ListenerSlot {
    Ref<Object> owner;
    bool scoped = false;  // no owner: it lives as long as its ScopedSubscription
    bool removed = false;
};
// The owner has been destroyed (or is being destroyed this frame).
bool ListenerOwnerGone(const ListenerSlot& slot);
void WarnListenerWithoutOwner();
} // namespace detail

// One listener of an event, as seen by whoever added it. Removing it during a dispatch keeps
// it from running in that dispatch.
class Subscription {
public:
    Subscription() = default;
    void Remove() {
        if (auto s = _slot.lock()) s->removed = true;
        _slot.reset();
    }
    // Added, not removed, and its owner is still there.
    bool active() const {
        auto s = _slot.lock();
        return s && !s->removed && !detail::ListenerOwnerGone(*s);
    }

private:
    template <class...>
    friend class Event;
    explicit Subscription(std::weak_ptr<detail::ListenerSlot> slot) : _slot(std::move(slot)) {}
    std::weak_ptr<detail::ListenerSlot> _slot;
};

// For a holder that is neither a node nor a component: its listener is removed when this goes.
class [[nodiscard]] ScopedSubscription {
public:
    ScopedSubscription() = default;
    explicit ScopedSubscription(Subscription s) : _subscription(std::move(s)) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : _subscription(std::exchange(o._subscription, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            _subscription.Remove();
            _subscription = std::exchange(o._subscription, {});
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { _subscription.Remove(); }
    void Remove() { _subscription.Remove(); }
    bool active() const { return _subscription.active(); }

private:
    Subscription _subscription;
};

// A list of listeners called in the order added. Every listener belongs to an owner (a node or
// a component, usually the one adding it) and dies with it: a listener whose owner has been
// destroyed never runs. A listener added during a dispatch first runs in the next one; one
// removed during a dispatch does not run in it. The event may be destroyed by a listener.
//   Event<> onClick;                      button->onClick.Add(this, [this] { Close(); });
//   Event<float> onValueChanged;          slider->onValueChanged.Add(this, [this](float v) { ... });
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&& o) noexcept : _entries(std::move(o._entries)), _alive(std::exchange(o._alive, std::make_shared<bool>(true))) {}
    Event& operator=(Event&& o) noexcept {
        if (this != &o) {
            *_alive = false;
            _entries = std::move(o._entries);
            _alive = std::exchange(o._alive, std::make_shared<bool>(true));
        }
        return *this;
    }
    ~Event() { *_alive = false; }

    // A listener owned by `owner`. Refused (with a warning; the subscription is inactive) when
    // there is no owner or no function.
    Subscription Add(const Object* owner, Listener listener) {
        if (!owner || !listener) {
            detail::WarnListenerWithoutOwner();
            return {};
        }
        auto e = std::make_shared<Entry>();
        e->owner = const_cast<Object*>(owner);
        e->fn = std::move(listener);
        _entries.push_back(e);
        return Subscription(e);
    }
    // A listener kept for as long as the returned object lives.
    ScopedSubscription AddScoped(Listener listener) {
        if (!listener) return {};
        auto e = std::make_shared<Entry>();
        e->scoped = true;
        e->fn = std::move(listener);
        _entries.push_back(e);
        return ScopedSubscription(Subscription(e));
    }

    void Invoke(Args... args) {
        auto alive = _alive;
        auto snapshot = _entries;
        ++_dispatching;
        for (auto& e : snapshot) {
            if (e->removed || detail::ListenerOwnerGone(*e)) continue;
            e->fn(args...);
            if (!*alive) return;  // a listener destroyed the event
        }
        if (--_dispatching == 0) Purge();
    }

    void Clear() {
        for (auto& e : _entries) e->removed = true;
        if (_dispatching == 0) _entries.clear();
    }
    // Listeners that would run now.
    int listenerCount() const {
        int n = 0;
        for (auto& e : _entries)
            if (!e->removed && !detail::ListenerOwnerGone(*e)) ++n;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }

private:
    struct Entry : detail::ListenerSlot {
        Listener fn;
    };
    void Purge() {
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->removed || detail::ListenerOwnerGone(*e); });
    }
    std::vector<std::shared_ptr<Entry>> _entries;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    int _dispatching = 0;
};

} // namespace korvane
