/*
 * Queues named triggers until the next update and passes integer changes on at once. Update takes
 * the whole queue, runs the listeners of each trigger and puts back those that have none.
 */
#include "platform/Animator.h"

#include <algorithm>

namespace korvane {

void Animator::SetTrigger(const std::string& name) {
    // A name is queued at most once, so setting it twice before an update fires it once.
    if (!IsTriggerSet(name)) _triggers.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(_triggers, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(_triggers.begin(), _triggers.end(), name) != _triggers.end();
}

void Animator::SetInteger(const std::string& name, int value) {
    auto it = _integers.find(name);
    if (it != _integers.end() && it->second == value) return;
    // Stored before the listeners run, so one that calls GetInteger sees the new value.
    _integers[name] = value;
    if (auto e = _onInteger.find(name); e != _onInteger.end()) e->second.Invoke(value);
}

int Animator::GetInteger(const std::string& name) const {
    auto it = _integers.find(name);
    return it == _integers.end() ? 0 : it->second;
}

Subscription Animator::OnTrigger(const Object* owner, const std::string& name, std::function<void()> listener) {
    return _onTrigger[name].Add(owner, std::move(listener));
}

Subscription Animator::OnInteger(const Object* owner, const std::string& name, std::function<void(int)> listener) {
    return _onInteger[name].Add(owner, std::move(listener));
}

void Animator::Update(float) {
    if (_triggers.empty()) return;
    // A trigger nobody listens for stays set, as an unused trigger would.
    auto fired = std::move(_triggers);
    // A moved-from vector has no promised contents. Once emptied, it collects triggers set by the
    // listeners below, which therefore wait for the next update.
    _triggers.clear();
    for (auto& t : fired) {
        auto e = _onTrigger.find(t);
        if (e == _onTrigger.end() || e->second.empty()) {
            SetTrigger(t);
            continue;
        }
        e->second.Invoke();
    }
}

} // namespace korvane
