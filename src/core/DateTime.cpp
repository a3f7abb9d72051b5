/*
 * Converts between tick counts, calendar fields and text. Calendar work rests on a pair of inverse
 * functions that count days in 400-year eras; the component getters and the formatters split the
 * ticks through one of them, and FromCivil builds ticks through the other. Parsing trims the text,
 * tries the general forms first and falls back to ISO 8601. Both readers walk a cursor over the
 * text, must consume all of it, and check the field ranges before building an instant, because
 * FromCivil does no checking itself.
 */
#include "core/DateTime.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace korvane {

namespace {

// Days from 1 January of year 1 (proleptic Gregorian) to the given date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end, where it shifts no other month.
    y -= m <= 2;
    // Rounds the era down for negative years too, which keeps yoe within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // The 153/5 step yields the days before each month counted from March: 0 for March, 31 for
    // April, 61 for May. For 7 March the result is 0 + 7 - 1 = 6.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // For 7 March 2026 this is 26 * 365 + 6 - 0 + 6 = 9502 in era 5, and the function returns
    // 739681. For 1 January of year 1 it returns 0.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days separate 0001-01-01 from 1970-01-01; the algorithm counts from 1970.
    return era * 146097 + int64_t(doe) - 719468 + 719162;
}

// The inverse of DaysFromCivil, going through the same March-based years and 400-year eras of
// 146097 days.
void CivilFromDays(int64_t daysSinceYear1, int& year, int& month, int& day) {
    int64_t z = daysSinceYear1 - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: day 146096 must give year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following civil year, undoing the shift made in
    // DaysFromCivil.
    year = int(y + (month <= 2));
}

// Rounds to the nearest tick, halves away from zero, so a product that lands just below a whole
// number of ticks does not lose one.
int64_t RoundToTicks(double v) { return int64_t(std::llround(v)); }

bool DaysInMonthOk(int y, int m, int d) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes the table. The year is not limited here.
    if (m < 1 || m > 12 || d < 1) return false;
    int max = kDays[m - 1];
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && leap) max = 29;
    return d <= max;
}

// A small cursor over the text for the date-time reader.
struct Cursor {
    const std::string& s;
    size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    void SkipBlanks() {
        while (!AtEnd() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // Takes at most maxDigits digits and leaves further ones for the next read. With too few it
    // puts the cursor back and leaves out untouched, so a caller can treat a number as optional.
    // Callers ask for nine digits at most, which fits an int.
    bool Number(int minDigits, int maxDigits, int& out) {
        size_t start = i;
        int v = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s[i])) && int(i - start) < maxDigits) {
            v = v * 10 + (s[i] - '0');
            ++i;
        }
        if (int(i - start) < minDigits) {
            i = start;
            return false;
        }
        out = v;
        return true;
    }
    bool Char(char c) {
        if (Peek() == c) {
            ++i;
            return true;
        }
        return false;
    }
};

std::optional<DateTime> ParseIso(const std::string& text, DateTimeKind kindWhenUnmarked) {
    Cursor c{text};
    c.SkipBlanks();
    int y, mo, d, h = 0, mi = 0, se = 0;
    if (!c.Number(4, 4, y) || !c.Char('-') || !c.Number(2, 2, mo) || !c.Char('-') || !c.Number(2, 2, d))
        return std::nullopt;
    int64_t fraction = 0;
    bool hasZone = false;
    int64_t offsetTicks = 0;
    // A time is optional, but a zone mark is accepted only after one.
    if (c.Char('T') || c.Char('t') || c.Char(' ')) {
        if (!c.Number(2, 2, h) || !c.Char(':') || !c.Number(2, 2, mi)) return std::nullopt;
        if (c.Char(':')) {
            if (!c.Number(2, 2, se)) return std::nullopt;
            if (c.Char('.') || c.Char(',')) {
                int64_t scale = kTicksPerSecond;
                size_t digits = 0;
                while (!c.AtEnd() && std::isdigit(static_cast<unsigned char>(c.Peek()))) {
                    // Each digit is worth a tenth of the one before, so ".25" adds 2,000,000 +
                    // 500,000 ticks. Digits past the seventh are smaller than a tick: they are
                    // consumed but not counted.
                    if (digits < 7) {
                        scale /= 10;
                        fraction += (c.Peek() - '0') * scale;
                    }
                    ++digits;
                    ++c.i;
                }
                if (digits == 0) return std::nullopt;
            }
        }
        if (c.Char('Z') || c.Char('z')) {
            hasZone = true;
        } else if (c.Peek() == '+' || c.Peek() == '-') {
            int sign = c.Peek() == '-' ? -1 : 1;
            ++c.i;
            int oh, om = 0;
            if (!c.Number(2, 2, oh)) return std::nullopt;
            // "+02", "+0200" or "+02:00"; a colon must be followed by the minutes.
            if (c.Char(':')) {
                if (!c.Number(2, 2, om)) return std::nullopt;
            } else {
                // The result is ignored because the minutes are optional; on failure om stays 0,
                // and any stray digit left behind fails the end-of-text check.
                c.Number(2, 2, om);
            }
            if (oh > 23 || om > 59) return std::nullopt;
            hasZone = true;
            offsetTicks = sign * (int64_t(oh) * kTicksPerHour + int64_t(om) * kTicksPerMinute);
        }
    }
    c.SkipBlanks();
    if (!c.AtEnd()) return std::nullopt;
    if (!DaysInMonthOk(y, mo, d) || h > 23 || mi > 59 || se > 59) return std::nullopt;
    DateTime dt = DateTime::FromCivil(y, mo, d, h, mi, se, hasZone ? DateTimeKind::eUtc : kindWhenUnmarked);
    // The offset is local minus UTC, so it is subtracted: 16:05 at +02:00 becomes 14:05 UTC.
    dt.ticks += fraction - offsetTicks;
    return dt;
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string DayText(int y, int m, int d) {
    return std::to_string(d) + " " + kMonthNames[m - 1] + " " + std::to_string(y);
}

// One number of a date, with whether it was written with a leading zero ("07").
struct DatePart {
    int value = 0;
    int digits = 0;
    bool LeadingZero() const { return digits >= 2 && value < 10; }
};

bool ReadDatePart(Cursor& c, int maxDigits, DatePart& out) {
    size_t start = c.i;
    if (!c.Number(1, maxDigits, out.value)) return false;
    out.digits = int(c.i - start);
    return true;
}

// The time after a date: hours, minutes, optional seconds (with an optional fraction, which
// is dropped), with ":" or "." between them, then an optional AM or PM mark. False for
// anything else. `marked` tells whether it had the mark.
bool ReadTimeOfDay(Cursor& c, int& h, int& mi, int& se, bool& marked) {
    marked = false;
    if (!c.Number(1, 2, h)) return false;
    char sep = c.Peek();
    if (sep != ':' && sep != '.') return false;
    ++c.i;
    if (!c.Number(2, 2, mi)) return false;
    // The second separator must be the same as the first, so "16:05.09" is not read as having
    // seconds.
    if (c.Char(sep)) {
        if (!c.Number(2, 2, se)) return false;
        if (c.Peek() == '.' || c.Peek() == ',') {
            ++c.i;
            int ignored;
            if (!c.Number(1, 9, ignored)) return false;
        }
    }
    c.SkipBlanks();
    // Without a mark the hour is not limited here; ParseGeneral checks it against 23.
    if (c.AtEnd()) return true;
    char a = char(std::toupper(static_cast<unsigned char>(c.Peek())));
    if (a != 'A' && a != 'P') return false;
    ++c.i;
    // The optional dots let "a.m." and "p.m." through as well as "AM" and "PM".
    c.Char('.');
    if (std::toupper(static_cast<unsigned char>(c.Peek())) != 'M') return false;
    ++c.i;
    c.Char('.');
    if (h < 1 || h > 12) return false;
    // Midnight is 12 AM and becomes 0, noon is 12 PM and stays 12, and 4 PM becomes 16.
    if (a == 'A' && h == 12) h = 0;
    if (a == 'P' && h != 12) h += 12;
    marked = true;
    return true;
}

// The general date-time forms of the usual device cultures: ours (month/day/year with a
// 12-hour time, "3/7/2026 4:05:09 PM"), the day-first ones ("07.03.2026 16:05:09",
// "7-3-2026 16:05:09", "07/03/2026 16:05:09", "13/1/2026 1:00:00 AM") and the year-first
// ones ("2026/03/07 16:05:09", "2026. 03. 07. 16:05:09"). A slash date whose two numbers could
// each be the month is read as ours unless it is written with leading zeros, which our form
// never has and the day-first cultures always do; `ambiguity` then says which reading was taken.
std::optional<DateTime> ParseGeneral(const std::string& text, DateTimeKind kindWhenUnmarked, std::string* ambiguity) {
    Cursor c{text};
    c.SkipBlanks();
    DatePart p1, p2, p3;
    if (!ReadDatePart(c, 4, p1)) return std::nullopt;
    const char sep = c.Peek();
    if (sep != '/' && sep != '.' && sep != '-') return std::nullopt;
    const bool yearFirst = p1.digits == 4;
    // Year first with hyphens is ISO 8601, read elsewhere with its two-digit fields.
    if (yearFirst && sep == '-') return std::nullopt;
    if (!yearFirst && p1.digits > 2) return std::nullopt;
    ++c.i;
    if (sep == '.') c.SkipBlanks();
    if (!ReadDatePart(c, 2, p2) || !c.Char(sep)) return std::nullopt;
    if (sep == '.') c.SkipBlanks();
    if (!ReadDatePart(c, yearFirst ? 2 : 4, p3)) return std::nullopt;
    if (!yearFirst && p3.digits != 4) return std::nullopt;
    // Some dotted forms end the date with a dot too, as in "2026. 03. 07. 16:05:09".
    if (sep == '.') c.Char('.');
    int h = 0, mi = 0, se = 0;
    bool hasTime = false, marked = false;
    c.SkipBlanks();
    if (!c.AtEnd()) {
        if (!ReadTimeOfDay(c, h, mi, se, marked)) return std::nullopt;
        hasTime = true;
        c.SkipBlanks();
        if (!c.AtEnd()) return std::nullopt;
    }
    // Done before the date is interpreted, so a text with a bad time never leaves a note in
    // ambiguity.
    if (h > 23 || mi > 59 || se > 59) return std::nullopt;

    int y = 0, mo = 0, d = 0;
    if (yearFirst) {
        y = p1.value;
        mo = p2.value;
        d = p3.value;
    } else if (sep != '/') {
        y = p3.value;
        mo = p2.value;
        d = p1.value;
    } else {
        y = p3.value;
        // A number above 12 can only be the day: 13/1 is day first and 3/13 is month first. If
        // both exceed 12, neither flag is set and the final date check rejects the text.
        const bool dayFirstOnly = p1.value > 12 && p2.value <= 12;
        const bool monthFirstOnly = p2.value > 12 && p1.value <= 12;
        bool dayFirst = dayFirstOnly;
        if (!dayFirstOnly && !monthFirstOnly && p1.value != p2.value) {
            // "3/7/2026" counts as ours and gives 7 March, while "07/03/2026" is taken day first
            // and also gives 7 March. One zero is enough: "12/05/2026" becomes 12 May.
            const bool ours = !p1.LeadingZero() && !p2.LeadingZero();
            dayFirst = !ours;
            // No note is made for our full form with an AM or PM mark, nor when either reading
            // would be an impossible date.
            if (ambiguity && (!ours || !marked || !hasTime) && DaysInMonthOk(y, p1.value, p2.value) &&
                DaysInMonthOk(y, p2.value, p1.value)) {
                const int takenMonth = dayFirst ? p2.value : p1.value, takenDay = dayFirst ? p1.value : p2.value;
                *ambiguity = "\"" + text + "\" is read " + (dayFirst ? "day" : "month") + " first, as " +
                             DayText(y, takenMonth, takenDay) + " (" + (dayFirst ? "month" : "day") +
                             " first it would be " + DayText(y, takenDay, takenMonth) + ")";
            }
        }
        mo = dayFirst ? p2.value : p1.value;
        d = dayFirst ? p1.value : p2.value;
    }
    if (!DaysInMonthOk(y, mo, d)) return std::nullopt;
    return DateTime::FromCivil(y, mo, d, h, mi, se, kindWhenUnmarked);
}

} // namespace

TimeSpan TimeSpan::FromSeconds(double s) { return TimeSpan(RoundToTicks(s * double(kTicksPerSecond))); }
TimeSpan TimeSpan::FromMinutes(double m) { return TimeSpan(RoundToTicks(m * double(kTicksPerMinute))); }
TimeSpan TimeSpan::FromHours(double h) { return TimeSpan(RoundToTicks(h * double(kTicksPerHour))); }
TimeSpan TimeSpan::FromDays(double d) { return TimeSpan(RoundToTicks(d * double(kTicksPerDay))); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(RoundToTicks(ms * double(kTicksPerMillisecond))); }

std::string TimeSpan::ToString() const {
    // Works on the magnitude so that each component is non-negative and the sign is written once,
    // in front.
    int64_t t = ticks < 0 ? -ticks : ticks;
    char buf[64];
    const int64_t days = t / kTicksPerDay;
    const int hh = int((t / kTicksPerHour) % 24), mm = int((t / kTicksPerMinute) % 60),
              ss = int((t / kTicksPerSecond) % 60);
    const int64_t frac = t % kTicksPerSecond;
    int n = 0;
    if (days != 0)
        n = std::snprintf(buf, sizeof buf, "%s%lld.%02d:%02d:%02d", ticks < 0 ? "-" : "", (long long)days, hh, mm, ss);
    else
        n = std::snprintf(buf, sizeof buf, "%s%02d:%02d:%02d", ticks < 0 ? "-" : "", hh, mm, ss);
    std::string out(buf, size_t(n));
    if (frac != 0) {
        // The buffer can be reused because out already holds its own copy. A span of 1 day, 1
        // hour, 1 minute and 1.5 seconds gives "1.01:01:01.5000000".
        std::snprintf(buf, sizeof buf, ".%07lld", (long long)frac);
        out += buf;
    }
    return out;
}

// Fields must already be valid; the parsers check them first. An hour of 24 would simply run into
// the next day.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    return DateTime(days * kTicksPerDay + int64_t(hour) * kTicksPerHour + int64_t(minute) * kTicksPerMinute +
                        int64_t(second) * kTicksPerSecond,
                    kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    return DateTime(kUnixEpochTicks + seconds * kTicksPerSecond, kind);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    return d;
}

std::string DateTime::ToGeneralString() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    int h = Hour();
    const char* ampm = h < 12 ? "AM" : "PM";
    // Hours 0 and 12 both show as 12, and hour 16 shows as 4.
    int h12 = h % 12 == 0 ? 12 : h % 12;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", m, d, y, h12, Minute(), Second(), ampm);
    return std::string(buf, size_t(n));
}

// Drops any fraction of a second. A local instant gets no mark, so reading it back yields the
// caller's kindWhenUnmarked.
std::string DateTime::ToIsoString() const {
    int y, m, d;
    CivilFromDays(ticks / kTicksPerDay, y, m, d);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", y, m, d, Hour(), Minute(), Second(),
                          kind == DateTimeKind::eUtc ? "Z" : "");
    return std::string(buf, size_t(n));
}

std::optional<DateTime> DateTime::Parse(const std::string& textIn, DateTimeKind kindWhenUnmarked,
                                       std::string* ambiguity) {
    // Cleared first so that a note from an earlier call cannot survive a failed or unambiguous
    // read.
    if (ambiguity) ambiguity->clear();
    // Surrounding blanks never matter, whichever form the text is in.
    const size_t a = textIn.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::nullopt;
    const std::string text = textIn.substr(a, textIn.find_last_not_of(" \t\r\n") - a + 1);
    // The order is harmless to ISO texts: ParseGeneral turns down a four-digit year followed by a
    // hyphen before it can write a note.
    if (auto g = ParseGeneral(text, kindWhenUnmarked, ambiguity)) return g;
    return ParseIso(text, kindWhenUnmarked);
}

} // namespace korvane
