#pragma once
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/Utility.h"

namespace korvane {

class FixedOrderReader;

// Every reading of time in the game goes through here (and so through Clock).
class Utility_Timers {
public:
    static Utility::ConditionalDebug DEBUG_UTILITY_TIMERS;

    // The device clock in UTC.
    static DateTime TimeNow();
    // The local wall time, for calendar days.
    static DateTime LocalNow();
    static DateTime ToUniversalTime(DateTime instant);
    static DateTime ToLocalTime(DateTime instant);

    static TimeSpan DeltaSinceTime(DateTime initialTime);
    static TimeSpan DeltaUntilTime(DateTime targetTime);

    // Plus half a second, to the nearest millisecond.
    static TimeSpan RoundToNearestSecond(TimeSpan rawTimeSpan);
    // Plus 0.999 second, to the nearest millisecond: countdowns never show 0 while time is left.
    static TimeSpan RoundUpToSecond(TimeSpan rawTimeSpan);

    // A span of time with a start and a finish instant.
    class TimeRange {
    public:
        enum class TimeRangeState { eInvalid = 0, eStartUnscheduled = 1, ePending = 2, eInProgress = 3, eComplete = 4 };

        static constexpr const char* kJSONKey_StartTime = "startTime";
        static constexpr const char* kJSONKey_FinishTime = "finishTime";

        TimeRange() = default;
        TimeRange(DateTime start, DateTime finish) : _startTime(start), _finishTime(finish) {}

        DateTime startTime() const { return _startTime; }
        DateTime finishTime() const { return _finishTime; }
        TimeSpan duration() const { return _finishTime - _startTime; }
        // Never negative.
        TimeSpan remaining() const;
        TimeRangeState progressState() const;

        void StartNow(TimeSpan dur);
        void StartArbitrary(DateTime start, TimeSpan dur);
        void SetDuration(TimeSpan dur);
        void SetFinishTimeFromNow(TimeSpan dur);
        void SetInvalid();

        // {"startTime":"3/7/2026 4:05:09 PM","finishTime":"..."}; whole seconds only.
        std::string ToJSON() const;
        // Anything that is not an object with both keys reads as an unset range.
        static TimeRange FromJSON(const std::string& instr, int sourceVersion = 0);
        // The range's text exactly as ToJSON writes it, where `reader` stands (its level the
        // range's own); the reader fails on anything else.
        static void ReadFixedOrder(FixedOrderReader& reader, TimeRange& out);
        // One stored instant, marked UTC; none (with a warning) when it does not read. A date
        // that reads two ways is read as its writer most likely meant, with a warning.
        static std::optional<DateTime> ReadStoredInstant(const std::string& text);

        friend bool operator==(const TimeRange& a, const TimeRange& b) {
            return a._startTime == b._startTime && a._finishTime == b._finishTime;
        }

    private:
        DateTime _startTime;
        DateTime _finishTime;
    };
};

using TimeRange = Utility_Timers::TimeRange;
using TimeRangeState = Utility_Timers::TimeRange::TimeRangeState;

KORVANE_ENUM_NAMES(TimeRangeState, KORVANE_ENUM_ENTRY(TimeRangeState, eInvalid),
                   KORVANE_ENUM_ENTRY(TimeRangeState, eStartUnscheduled), KORVANE_ENUM_ENTRY(TimeRangeState, ePending),
                   KORVANE_ENUM_ENTRY(TimeRangeState, eInProgress), KORVANE_ENUM_ENTRY(TimeRangeState, eComplete))

// The digits a row of one-digit labels shows for a duration. Each count is how many labels
// that list has (0 when the list is absent or empty); each result lists the digit texts in
// label order, units first.
struct TimeSpanDigits {
    std::vector<std::string> seconds, minutes, hours, days;
};
TimeSpanDigits TimeSpanDisplayDigits(TimeSpan timeSpan, int secondLabels, int minuteLabels, int hourLabels,
                                     int dayLabels, bool secondListPresent = true);

} // namespace korvane
