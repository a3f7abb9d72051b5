#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

// A small animation controller: named triggers and integer parameters that the screens set,
// and listeners (the "states") that react to them. A trigger stays set until a listener
// consumes it in the next update, or until it is reset, as controllers usually behave.
class Animator : public Component {
public:
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;  // 0 when never set

    // Runs when the trigger fires (consumed at the next update while active).
    Subscription OnTrigger(const Object* owner, const std::string& name, std::function<void()> listener);
    // Runs when the integer changes, with the new value.
    Subscription OnInteger(const Object* owner, const std::string& name, std::function<void(int)> listener);

    void Update(float dt) override;
    std::string TypeName() const override { return "Animator"; }

private:
    std::vector<std::string> _triggers;
    std::map<std::string, int> _integers;
    std::map<std::string, Event<>> _onTrigger;
    std::map<std::string, Event<int>> _onInteger;
};

} // namespace korvane
