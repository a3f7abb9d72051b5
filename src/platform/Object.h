#pragma once
#include <memory>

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

// A non-owning reference that reads as null once its object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p), _alive(p ? p->AliveToken() : std::weak_ptr<bool>()) {}

    T* get() const { return (_ptr && !_alive.expired()) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<bool> _alive;
};

} // namespace korvane
