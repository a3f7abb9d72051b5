#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Object.h"

namespace korvane {

// Listeners of one event (a tab activating, a card tapped). A listener added with an owner
// is dropped once its owner is destroyed, so a callback never reaches a dead screen.
// Listeners may add or remove listeners while the event runs; a listener removed meanwhile
// is not called.
template <class... Args>
class CallbackList {
public:
    int Add(std::function<void(Args...)> listener, const Object* owner = nullptr) {
        Entry e;
        e.id = _nextId++;
        e.fn = std::make_shared<std::function<void(Args...)>>(std::move(listener));
        e.owned = owner != nullptr;
        if (owner) e.owner = owner->AliveToken();
        _entries.push_back(std::move(e));
        return _entries.back().id;
    }
    void Remove(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { _entries.clear(); }
    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }

    void Invoke(Args... args) {
        std::erase_if(_entries, [](const Entry& e) { return e.owned && e.owner.expired(); });
        std::vector<Entry> snapshot = _entries;
        for (const Entry& e : snapshot) {
            bool stillThere = std::any_of(_entries.begin(), _entries.end(), [&](const Entry& x) { return x.id == e.id; });
            if (!stillThere || (e.owned && e.owner.expired())) continue;
            (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        int id = 0;
        std::shared_ptr<std::function<void(Args...)>> fn;
        bool owned = false;
        std::weak_ptr<bool> owner;
    };
    std::vector<Entry> _entries;
    int _nextId = 1;
};

} // namespace korvane
