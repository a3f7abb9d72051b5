/*
 * Reads the clock, measures spans to and from an instant, and keeps start and finish pairs that
 * can be stored as JSON. Spans are taken between UTC instants, and a range compares its two ends
 * with the current time whenever it is asked, so no timer has to tick. Stored ranges are read
 * first by a strict reader of the exact written layout and, when that fails, by the general JSON
 * parser. The last function splits a span into single digits for display.
 */
#include "core/Utility_Timers.h"

#include "core/Clock.h"
#include "core/FixedOrderReader.h"
#include "core/GlobalSettings.h"
#include "core/LogText.h"
#include "core/Utility_JSON.h"

namespace korvane {

Utility::ConditionalDebug Utility_Timers::DEBUG_UTILITY_TIMERS{false, "UtilityTimers"};

namespace {
// The clock is read several times a frame: the debug texts are only made when they will be written.
bool TimerLinesWanted() { return GlobalSettings::ALLOW_DEBUG_LOGS && Utility_Timers::DEBUG_UTILITY_TIMERS.enableDebug; }
} // namespace

DateTime Utility_Timers::TimeNow() {
    DateTime now = Clock::Get().UtcNow();
    if (TimerLinesWanted())
        Utility::ConditionalDebugLog(DEBUG_UTILITY_TIMERS, "Utility_Timers:TimeNow : " + now.ToGeneralString());
    return now;
}

DateTime Utility_Timers::LocalNow() { return Clock::Get().LocalNow(); }
DateTime Utility_Timers::ToUniversalTime(DateTime instant) { return Clock::Get().ToUniversal(instant); }
DateTime Utility_Timers::ToLocalTime(DateTime instant) { return Clock::Get().ToLocal(instant); }

TimeSpan Utility_Timers::DeltaSinceTime(DateTime initialTime) {
    // Both sides are brought to UTC before subtracting, so a local instant does not add its zone
    // offset to the result. A past instant gives a positive span.
    TimeSpan delta = TimeNow() - ToUniversalTime(initialTime);
    if (TimerLinesWanted())
        Utility::ConditionalDebugLog(DEBUG_UTILITY_TIMERS, "Utility_Timers::DeltaSinceTime timeToDelta : " +
                                                           initialTime.ToGeneralString() + "; delta : " +
                                                           delta.ToString());
    return delta;
}

TimeSpan Utility_Timers::DeltaUntilTime(DateTime targetTime) {
    TimeSpan delta = ToUniversalTime(targetTime) - TimeNow();
    if (TimerLinesWanted())
        Utility::ConditionalDebugLog(DEBUG_UTILITY_TIMERS, "Utility_Timers::DeltaUntilTime targetTime : " +
                                                           targetTime.ToGeneralString() + "; delta : " +
                                                           delta.ToString());
    return delta;
}

namespace {
TimeSpan ToNearestMillisecond(TimeSpan t) {
    int64_t half = kTicksPerMillisecond / 2;
    // Integer division truncates towards zero, so half a unit is added to the magnitude and the
    // sign put back afterwards. This rounds halves away from zero: 1.5 ms becomes 2 ms and -1.5 ms
    // becomes -2 ms.
    int64_t ms = t.ticks >= 0 ? (t.ticks + half) / kTicksPerMillisecond : -((-t.ticks + half) / kTicksPerMillisecond);
    return TimeSpan(ms * kTicksPerMillisecond);
}
} // namespace

TimeSpan Utility_Timers::RoundToNearestSecond(TimeSpan raw) {
    // The result still carries a fraction, and the rounding completes when the caller drops it:
    // 1.6 s becomes 2.1 s, which reads as 2 whole seconds.
    return ToNearestMillisecond(raw + TimeSpan(kTicksPerSecond / 2));
}

TimeSpan Utility_Timers::RoundUpToSecond(TimeSpan raw) {
    // As above, the caller drops the fraction: 0.2 s becomes 1.199 s and reads as 1, while an
    // exact 2 s becomes 2.999 s and still reads as 2.
    return ToNearestMillisecond(raw + TimeSpan(999 * kTicksPerMillisecond));
}

TimeSpan TimeRange::remaining() const {
    TimeSpan left = DeltaUntilTime(_finishTime);
    return left.ticks < 0 ? TimeSpan::Zero() : left;
}

TimeRangeState TimeRange::progressState() const {
    // Zero ticks mark an unset instant. The finish is tested first, so a range without one is
    // invalid whatever its start.
    if (_finishTime.ticks == 0) return TimeRangeState::eInvalid;
    if (_startTime.ticks == 0) return TimeRangeState::eStartUnscheduled;
    DateTime now = TimeNow();
    // Both ends are inclusive: at the exact start the range is still pending, and at the exact
    // finish it is already complete. The start is tested first, so a finish earlier than the start
    // does not show as complete until the start has passed.
    if (now <= _startTime) return TimeRangeState::ePending;
    if (now >= _finishTime) return TimeRangeState::eComplete;
    return TimeRangeState::eInProgress;
}

void TimeRange::StartNow(TimeSpan dur) {
    _startTime = TimeNow();
    // Built from the stored start rather than a second clock reading, so the duration is exactly
    // dur.
    _finishTime = _startTime + dur;
}

void TimeRange::StartArbitrary(DateTime start, TimeSpan dur) {
    _startTime = start;
    _finishTime = start + dur;
}

// Counts from the stored start, so the start has to be set before this is called.
void TimeRange::SetDuration(TimeSpan dur) { _finishTime = _startTime + dur; }

// The start is left as it was; if that is unset, progressState reports eStartUnscheduled.
void TimeRange::SetFinishTimeFromNow(TimeSpan dur) { _finishTime = TimeNow() + dur; }

void TimeRange::SetInvalid() {
    _startTime = DateTime();
    _finishTime = DateTime();
}

std::string TimeRange::ToJSON() const {
    // Key order and punctuation must stay in step with the literals in ReadFixedOrder, or saved
    // ranges will miss the fast path in FromJSON.
    return std::string("{\"") + kJSONKey_StartTime + "\":" + Utility_JSON::WriteJSONString(_startTime.ToGeneralString()) +
           ",\"" + kJSONKey_FinishTime + "\":" + Utility_JSON::WriteJSONString(_finishTime.ToGeneralString()) + "}";
}

namespace {
std::optional<DateTime> ReadInstantValue(const Json& v) {
    // The type is checked first because get_ref throws when the value is not a string.
    if (!v.is_string()) {
        Utility::DebugWarning("TimeRange", "a stored time is not a text; the range is unset : " +
                                               LogText::Quoted(Utility_JSON::ValueText(v)));
        return std::nullopt;
    }
    return TimeRange::ReadStoredInstant(v.get_ref<const std::string&>());
}
} // namespace

std::optional<DateTime> TimeRange::ReadStoredInstant(const std::string& text) {
    std::string ambiguity;
    auto dt = DateTime::Parse(text, DateTimeKind::eUtc, &ambiguity);
    if (!dt) {
        Utility::DebugWarning("TimeRange", "a stored time does not read; the range is unset : " + LogText::Quoted(text));
        return std::nullopt;
    }
    if (!ambiguity.empty()) Utility::DebugWarning("TimeRange", "a stored time " + LogText::Escaped(ambiguity));
    // Only the ticks are kept from the parse; the kind is set to UTC here whatever the parser
    // returned.
    return DateTime(dt->ticks, DateTimeKind::eUtc);
}

void TimeRange::ReadFixedOrder(FixedOrderReader& r, TimeRange& out) {
    static const FixedOrderLiteral kOpen("{\"startTime\":\""), kMiddle("\",\"finishTime\":\""), kClose("\"}");
    DateTime start, finish;
    r.Literal(kOpen).GeneralDateTime(start, DateTimeKind::eUtc).Literal(kMiddle);
    r.GeneralDateTime(finish, DateTimeKind::eUtc).Literal(kClose);
    // Success is tested once, after the whole chain, and out is written only then, so a failed
    // read leaves the caller's range untouched.
    if (r.ok()) out = TimeRange(start, finish);
}

TimeRange TimeRange::FromJSON(const std::string& instr, int /*sourceVersion*/) {
    FixedOrderReader fast(instr, TextLevel{});
    TimeRange range;
    ReadFixedOrder(fast, range);
    // The text must also end here; anything after the closing brace sends it to the general
    // parser.
    if (fast.AtEnd()) return range;
    Json parsed = Utility_JSON::ParseOrDiscarded(instr);
    // The keys are checked before indexing because operator[] on a non-const object would insert a
    // missing key as null.
    if (!parsed.is_object() || !parsed.contains(kJSONKey_StartTime) || !parsed.contains(kJSONKey_FinishTime))
        return TimeRange();
    // Both values are read before either is tested, so two bad ones each get their warning.
    auto start = ReadInstantValue(parsed[kJSONKey_StartTime]);
    auto finish = ReadInstantValue(parsed[kJSONKey_FinishTime]);
    // A value that is no date at all leaves the range unset: its holder decides what that means.
    if (!start || !finish) return TimeRange();
    return TimeRange(*start, *finish);
}

TimeSpanDigits TimeSpanDisplayDigits(TimeSpan t, int secondLabels, int minuteLabels, int hourLabels, int dayLabels,
                                     bool secondListPresent) {
    int64_t s = 0, m = 0, h = 0, d = 0;
    // The largest unit with labels takes the whole remaining amount instead of wrapping. For 90
    // minutes with no hour labels, minutes are 90; with hour labels but no day labels, they are 30
    // and hours 1. A missing smaller list stops the chain, so the larger units stay 0.
    if (secondListPresent) {
        if (minuteLabels <= 0) {
            s = t.ticks / kTicksPerSecond;
        } else {
            s = t.Seconds();
            if (hourLabels <= 0) {
                m = t.ticks / kTicksPerMinute;
            } else {
                m = t.Minutes();
                if (dayLabels <= 0) {
                    h = t.ticks / kTicksPerHour;
                } else {
                    h = t.Hours();
                    d = t.Days();
                }
            }
        }
    }
    // Peels digits off from the units upwards: 125 on two labels gives "5", "2" and loses the
    // hundreds, while 7 on three labels gives "7", "0", "0".
    auto fill = [](int64_t n, int count) {
        std::vector<std::string> digits;
        for (int i = 0; i < count; ++i) {
            int64_t digit = n % 10;
            // The remainder of a negative number is negative, so the sign is dropped digit by
            // digit: -25 shows the same digits as 25.
            if (digit < 0) digit = -digit;
            digits.push_back(std::to_string(digit));
            n /= 10;
        }
        return digits;
    };
    TimeSpanDigits out;
    out.seconds = fill(s, secondLabels);
    out.minutes = fill(m, minuteLabels);
    out.hours = fill(h, hourLabels);
    out.days = fill(d, dayLabels);
    return out;
}

} // namespace korvane
