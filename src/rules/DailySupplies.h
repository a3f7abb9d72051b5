#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"

namespace korvane {

class CardPack;

// The daily screen's rule: the camp eats for every day since the last credited one, and
// a reward pack graded by the supply level arrives.
class DailySupplies {
public:
    static constexpr const char* kFallbackPackKey = "threeTroops";
    static constexpr int kFallbackSupplies = 15;

    struct Plan {
        int previousDay = 0;   // the last credited day
        int newDay = 0;        // the day in question
        int days = 0;          // days to eat for; never negative
        int64_t suppliesBefore = 0;
        int64_t consumed = 0;
        int64_t remaining = 0;
        std::string rewardPackKey;  // graded on the supplies before eating
    };

    // What the day in question will cost and bring; changes nothing.
    static Plan PlanForDay(DateTime day);
    // Credits the day, spends what the plan consumes, and queues the reward pack among the
    // pending packs. Returns that pack (null when even the fallback could not be made).
    // A day already credited, or a plan made before the calendar last changed, changes
    // nothing and gives null.
    static std::shared_ptr<CardPack> Apply(const Plan& plan, DateTime day);
};

} // namespace korvane
