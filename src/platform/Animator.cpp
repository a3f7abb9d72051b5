#include "platform/Animator.h"

#include <algorithm>

namespace korvane {

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerSet(name)) _triggers.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(_triggers, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void Animator::SetInteger(const std::string& name, int value) {
    auto it = _integers.find(name);
    if (it != _integers.end() && it->second == value) return;
    _integers[name] = value;
    auto copy = _listeners;
    for (auto& l : copy)
        if (l.name == name && l.onInteger) l.onInteger(value);
}

int Animator::GetInteger(const std::string& name) const {
    auto it = _integers.find(name);
    return it == _integers.end() ? 0 : it->second;
}

int Animator::OnTrigger(const std::string& name, std::function<void()> listener) {
    int id = _nextId++;
    _listeners.push_back({id, name, std::move(listener), nullptr});
    return id;
}

int Animator::OnInteger(const std::string& name, std::function<void(int)> listener) {
    int id = _nextId++;
    _listeners.push_back({id, name, nullptr, std::move(listener)});
    return id;
}

void Animator::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void Animator::Update(float) {
    if (_triggers.empty()) return;
    // A trigger nobody listens for stays set, as an unused trigger would.
    auto fired = std::move(_triggers);
    _triggers.clear();
    auto copy = _listeners;
    for (auto& t : fired) {
        bool consumed = false;
        for (auto& l : copy)
            if (l.name == t && l.onTrigger) {
                l.onTrigger();
                consumed = true;
            }
        if (!consumed) SetTrigger(t);
    }
}

} // namespace korvane
