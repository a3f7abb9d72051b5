/*
 * Turns a style name into a player and reads two hints off a mission's catalogue entry. StyleNames
 * gives the names that BalanceReport::Summarise falls back on when none are asked for, and Create
 * has to know each of them, so a new style belongs in both. The two mission tests answer false for
 * a mission without a catalogue entry.
 */
#include "sim/BalancePolicy.h"

#include "content/BaseMission.h"
#include "rules/InstanceMission.h"
#include "sim/CarelessPolicy.h"
#include "sim/SensiblePolicy.h"

namespace korvane {

std::vector<std::string> BalancePolicy::StyleNames() {
    return {"daily", "three-a-day", "four-day-absence", "careless"};
}

std::unique_ptr<BalancePolicy> BalancePolicy::Create(const std::string& styleName) {
    using S = SensiblePolicy::Schedule;
    if (styleName == "daily")
        return std::make_unique<SensiblePolicy>("daily", "once a day at 19:00", S{{19.0}, 0, 0});
    if (styleName == "three-a-day")
        return std::make_unique<SensiblePolicy>("three-a-day", "at 08:00, 13:00 and 20:00",
                                                S{{8.0, 13.0, 20.0}, 0, 0});
    if (styleName == "four-day-absence")
        return std::make_unique<SensiblePolicy>("four-day-absence",
                                                "once a day at 19:00, away on days 4 to 7", S{{19.0}, 4, 7});
    if (styleName == "careless") return std::make_unique<CarelessPolicy>();
    return nullptr;
}

bool BalancePolicy::MovesTheStoryOn(const InstanceMission& mission) {
    const BaseMission* base = mission.baseMission();
    if (!base) return false;
    // Both outcomes count. A list that holds just the mission's own key offers a retry, not
    // progress: for key 4, {4} gives false and {4, 5} gives true.
    for (const auto* list : {&base->successUnlocks(), &base->failureUnlocks()})
        for (const std::string& key : *list)
            if (key != base->key()) return true;
    return false;
}

bool BalancePolicy::ExpectsAFight(const InstanceMission& mission) {
    const BaseMission* base = mission.baseMission();
    if (!base) return false;
    const std::string& table = base->combatPackConfigKey();
    return !table.empty() && table != InstanceMission::kNoCombatKey;
}

} // namespace korvane
