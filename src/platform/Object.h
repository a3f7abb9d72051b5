#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace korvane {

// Base of nodes and components: carries a liveness token so that references can tell
// when what they point to has been destroyed (a destroyed object reads as null).
class Object {
public:
    Object() : _alive(std::make_shared<bool>(true)) {}
    virtual ~Object() { *_alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<bool> AliveToken() const { return _alive; }

private:
    std::shared_ptr<bool> _alive;
};

// The way one object holds another that it does not own (a label it writes to, a panel it
// fades, the node a scroll view moves): it reads as null once its object is destroyed, so
// the holder can never reach freed memory. It is used as the pointer it replaces:
//   Ref<Label> header = node->GetComponent<Label>();   if (header) header->SetText("...");
// and hands out a plain pointer (null once gone) where one is asked for. Hold the Ref, not
// the plain pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _alive = p->AliveToken();
    }
    // A reference to a derived class converts to one to its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (_ptr && !_alive.expired()) ? _ptr : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        _ptr = nullptr;
        _alive.reset();
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<bool> _alive;
};

} // namespace korvane
