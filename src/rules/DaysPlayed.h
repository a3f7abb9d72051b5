#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace korvane {

// The local calendar days on which the player opened the daily screen, as whole-day offsets
// from a base day (the day before the record was made). The largest offset is the number of
// days survived.
class DaysPlayed {
public:
    static constexpr const char* kJSONKey_BaseDay = "baseDay";
    static constexpr const char* kJSONKey_DaysList = "daysList";

    // Base day = yesterday (local), then today is credited: the list holds 1.
    DaysPlayed();
    DaysPlayed(DateTime baseDay, std::vector<int> daysPlayed);

    DateTime baseDay() const { return _baseDay; }
    const std::vector<int>& daysPlayed() const { return _daysPlayed; }

    // Whole days from the base day to the day's date; days before the base day are negative.
    int OffsetForDay(DateTime dayInQuestion) const;
    bool playedOnDate(DateTime dayInQuestion) const;
    // Keeps the list ascending without repeats; marks the store dirty when it changes.
    void CreditPlayForDay(DateTime dayInQuestion);
    void RevokePlayForDay(DateTime dayToRevoke);
    // The largest offset, 0 with an empty list.
    int daysSinceFirstPlay() const;

    // {"baseDay":"3/6/2026 12:00:00 AM","daysList":[1,2]}
    std::string ToJSON() const;
    static std::shared_ptr<DaysPlayed> FromJSON(const std::string& instr, int sourceVersion = 0);

private:
    DateTime _baseDay;
    std::vector<int> _daysPlayed;
};

} // namespace korvane
