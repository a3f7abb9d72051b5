#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// Durations and instants in 100-ns ticks, as the saves have always counted them.
constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// Ticks from 1 January of year 1 to 1 January 1970.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;

// A signed duration.
struct TimeSpan {
    int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t t) : ticks(t) {}

    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m);
    static TimeSpan FromHours(double h);
    static TimeSpan FromDays(double d);
    static TimeSpan FromMilliseconds(double ms);
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    double TotalSeconds() const { return double(ticks) / double(kTicksPerSecond); }
    double TotalMinutes() const { return double(ticks) / double(kTicksPerMinute); }
    double TotalHours() const { return double(ticks) / double(kTicksPerHour); }
    double TotalDays() const { return double(ticks) / double(kTicksPerDay); }
    double TotalMilliseconds() const { return double(ticks) / double(kTicksPerMillisecond); }

    // Components, each truncated toward zero like the clock faces show them.
    int Days() const { return int(ticks / kTicksPerDay); }
    int Hours() const { return int((ticks / kTicksPerHour) % 24); }
    int Minutes() const { return int((ticks / kTicksPerMinute) % 60); }
    int Seconds() const { return int((ticks / kTicksPerSecond) % 60); }
    int Milliseconds() const { return int((ticks / kTicksPerMillisecond) % 1000); }

    // "d.hh:mm:ss" or "hh:mm:ss", with ".fffffff" when there is a fraction.
    std::string ToString() const;

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks + b.ticks); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks - b.ticks); }
    friend constexpr TimeSpan operator-(TimeSpan a) { return TimeSpan(-a.ticks); }
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;
};

enum class DateTimeKind { eUnspecified = 0, eUtc = 1, eLocal = 2 };

// An instant: ticks since the start of year 1, plus what clock it was read on.
// Zero ticks with an unspecified kind means "unset".
struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::eUnspecified;

    constexpr DateTime() = default;
    constexpr DateTime(int64_t t, DateTimeKind k) : ticks(t), kind(k) {}

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::eUtc);
    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::eUtc);

    bool IsUnset() const { return ticks == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int((ticks / kTicksPerHour) % 24); }
    int Minute() const { return int((ticks / kTicksPerMinute) % 60); }
    int Second() const { return int((ticks / kTicksPerSecond) % 60); }
    // Midnight of the same calendar day, same kind.
    DateTime Date() const { return DateTime(ticks - ticks % kTicksPerDay, kind); }
    // The instant with its fraction of a second dropped.
    DateTime WholeSeconds() const { return DateTime(ticks - ticks % kTicksPerSecond, kind); }

    // Comparisons look at the ticks only, never at the kind.
    friend bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.ticks <=> b.ticks; }
    friend DateTime operator+(DateTime a, TimeSpan d) { return DateTime(a.ticks + d.ticks, a.kind); }
    friend DateTime operator-(DateTime a, TimeSpan d) { return DateTime(a.ticks - d.ticks, a.kind); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks - b.ticks); }

    // The general form of our saves' culture (United States English): "3/7/2026 4:05:09 PM".
    std::string ToGeneralString() const;
    // ISO 8601 "2026-03-07T16:05:09Z" (the Z only for UTC instants).
    std::string ToIsoString() const;

    // Reads our general form, the general forms of the usual other device cultures (day
    // first with dots, hyphens or slashes, year first; 12- or 24-hour, with or without the
    // time) and ISO 8601 (date, "T" or blank, time, optional fraction, optional "Z" or
    // offset). An instant with a zone mark comes back in UTC; without, with the given kind.
    // A date that reads two ways (07/03/2026) is read as its writer most likely meant, and
    // `ambiguity` (when given) then says which reading was taken; otherwise it is left empty.
    static std::optional<DateTime> Parse(const std::string& text,
                                         DateTimeKind kindWhenUnmarked = DateTimeKind::eUnspecified,
                                         std::string* ambiguity = nullptr);
};

} // namespace korvane
