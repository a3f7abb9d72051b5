/*
 * Checks dates, spans, time ranges and countdown helpers against a clock that moves only when a
 * test moves it, so boundaries can be hit to the tick and nothing sleeps. Ranges and timer helpers
 * read the manual clock in force, while the text tests go straight to the parser with tables of
 * inputs and the instants they should give. Manual clocks may nest, the inner one ruling until it
 * leaves scope. The debug switches are global as well, so a test that turns one on has to turn it
 * off again.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Utility_Timers.h"
#include "support/GameGlobals.h"

using namespace korvane;

namespace {

// Passes no kind, so FromCivil's default applies; the timer tests below count such a value as UTC
// even under a clock whose local time is two hours ahead.
DateTime Utc(int y, int mo, int d, int h, int mi, int s) { return DateTime::FromCivil(y, mo, d, h, mi, s); }

// Starts the tests at a known instant. A range works out its state from the clock when asked, so a
// test changes the state by moving the clock and leaving the range alone.
class TimeRangeTest : public ::testing::Test {
protected:
    // Declared ahead of the clock, so it is set up first and taken down last.
    test_support::ScopedGameGlobals globals;
    // An hour after noon with single-digit minutes and seconds lets the text checks cover both the
    // PM form and the zero padding: 4:05:09 PM.
    ScopedManualClock clock{Utc(2026, 3, 7, 16, 5, 9)};
};

} // namespace

// Both ends are probed one tick apart: now equal to the start is pending, a tick later is in
// progress, a tick before the finish is still in progress, and now equal to the finish is
// complete.
TEST_F(TimeRangeTest, StatesFollowTheClock) {
    TimeRange unset;
    EXPECT_EQ(unset.progressState(), TimeRangeState::eInvalid);

    // A default DateTime counts as no start. With a finish present that is a state of its own,
    // distinct from the range with neither end.
    TimeRange noStart(DateTime(), Utc(2026, 3, 8, 0, 0, 0));
    EXPECT_EQ(noStart.progressState(), TimeRangeState::eStartUnscheduled);

    TimeRange r;
    r.StartNow(TimeSpan::FromSeconds(10));
    // At the very instant of the start the range is still pending.
    EXPECT_EQ(r.progressState(), TimeRangeState::ePending);
    // The TimeSpan constructor takes ticks, so this is the smallest step the clock can make.
    clock->Advance(TimeSpan(1));
    EXPECT_EQ(r.progressState(), TimeRangeState::eInProgress);
    clock->SetUtcNow(r.finishTime() - TimeSpan(1));
    EXPECT_EQ(r.progressState(), TimeRangeState::eInProgress);
    clock->SetUtcNow(r.finishTime());
    EXPECT_EQ(r.progressState(), TimeRangeState::eComplete);
}

// Traces a two-minute range: 30 seconds in, 90 seconds remain; three days later finish minus now
// would be negative, and the result is held at zero. The duration does not shrink as the clock
// moves.
TEST_F(TimeRangeTest, RemainingIsNeverNegative) {
    TimeRange r;
    r.StartNow(TimeSpan::FromMinutes(2));
    EXPECT_EQ(r.remaining(), TimeSpan::FromMinutes(2));
    clock->AdvanceSeconds(30);
    EXPECT_EQ(r.remaining(), TimeSpan::FromSeconds(90));
    clock->Advance(TimeSpan::FromDays(3));
    EXPECT_EQ(r.remaining(), TimeSpan::Zero());
    EXPECT_EQ(r.duration(), TimeSpan::FromMinutes(2));
}

TEST_F(TimeRangeTest, SettersMoveTheRightInstant) {
    TimeRange r;
    DateTime start = Utc(2026, 1, 1, 0, 0, 0);
    r.StartArbitrary(start, TimeSpan::FromHours(1));
    EXPECT_EQ(r.finishTime(), start + TimeSpan::FromHours(1));
    // The start is the fixed end here: doubling the duration moves the finish from 01:00 to 02:00.
    r.SetDuration(TimeSpan::FromHours(2));
    EXPECT_EQ(r.startTime(), start);
    EXPECT_EQ(r.finishTime(), start + TimeSpan::FromHours(2));
    // Counts from the clock, not from the range's start: the finish lands on 7 March 16:10:09
    // while the start stays on 1 January, so the duration set above is given up.
    r.SetFinishTimeFromNow(TimeSpan::FromMinutes(5));
    EXPECT_EQ(r.startTime(), start);
    EXPECT_EQ(r.finishTime(), clock->UtcNow() + TimeSpan::FromMinutes(5));
    r.SetInvalid();
    EXPECT_EQ(r.progressState(), TimeRangeState::eInvalid);
}

// The start is 16:05:09.750 and the finish 90.5 seconds later is 16:06:40.250. Each end is cut to
// whole seconds by itself, giving 4:05:09 and 4:06:40, so the range read back lasts 91 seconds and
// not 90.5.
TEST_F(TimeRangeTest, JsonRoundTripDropsFractions) {
    TimeRange r;
    clock->Advance(TimeSpan::FromMilliseconds(750));
    r.StartNow(TimeSpan::FromMilliseconds(90'500));
    std::string text = r.ToJSON();
    EXPECT_EQ(text, "{\"startTime\":\"3/7/2026 4:05:09 PM\",\"finishTime\":\"3/7/2026 4:06:40 PM\"}");
    TimeRange back = TimeRange::FromJSON(text, 2);
    EXPECT_EQ(back.startTime(), r.startTime().WholeSeconds());
    EXPECT_EQ(back.finishTime(), r.finishTime().WholeSeconds());
    // The text carries no zone mark, so the reader has to supply the kind; without it the instant
    // could be taken for local time.
    EXPECT_EQ(back.startTime().kind, DateTimeKind::eUtc);
}

// One bad end spoils the whole range. A missing or unreadable start beside a good finish must give
// eInvalid, not the eStartUnscheduled that dropping the start alone would produce.
TEST(TimeRangeJson, MalformedTextsReadAsUnset) {
    const char* cases[] = {
        "",
        "not json",
        "[1,2]",
        "{\"startTime\":\"3/7/2026 4:05:09 PM\"}",
        "{\"finishTime\":\"3/7/2026 4:05:09 PM\"}",
        "{\"startTime\":12,\"finishTime\":\"3/7/2026 4:05:09 PM\"}",
        "{\"startTime\":\"yesterday\",\"finishTime\":\"3/7/2026 4:05:09 PM\"}",
    };
    for (const char* c : cases) {
        TimeRange r = TimeRange::FromJSON(c);
        EXPECT_EQ(r.progressState(), TimeRangeState::eInvalid) << c;
    }
}

// A stored time that does not read, or reads two ways, is said in a warning.
TEST(TimeRangeJson, StoredTimesOfOtherCulturesReadAndDoubtsAreSaid) {
    LogCapture log;
    // The slash date could be 7 March or 3 July and earns a warning; the dotted one has a single
    // reading and earns none, hence exactly one warning below.
    TimeRange r = TimeRange::FromJSON("{\"startTime\":\"07/03/2026 16:05:09\",\"finishTime\":\"07.03.2026 17:05:09\"}");
    EXPECT_EQ(r.startTime(), DateTime::FromCivil(2026, 3, 7, 16, 5, 9));
    EXPECT_EQ(r.finishTime(), DateTime::FromCivil(2026, 3, 7, 17, 5, 9));
    EXPECT_TRUE(log.HasWarningContaining("is read day first, as 7 March 2026"));
    EXPECT_EQ(log.warnings().size(), 1u);
    // Empties the capture so the next check can be met only by the second text.
    log.Clear();
    TimeRange::FromJSON("{\"startTime\":\"yesterday\",\"finishTime\":\"3/7/2026 4:05:09 PM\"}");
    EXPECT_TRUE(log.HasWarningContaining("a stored time does not read; the range is unset : \"yesterday\""));
}

// The rows sit on the corners of the 12-hour form: midnight is written 12 AM and noon 12 PM,
// month, day and hour are not padded, and the year is padded to four digits, as in 0001. Each text
// must also parse back to the same instant.
TEST(DateTimeText, GeneralFormWritesAndReads) {
    struct Case {
        DateTime when;
        const char* text;
    } cases[] = {
        {Utc(2026, 3, 7, 16, 5, 9), "3/7/2026 4:05:09 PM"},
        {Utc(2026, 12, 31, 0, 0, 0), "12/31/2026 12:00:00 AM"},
        {Utc(2026, 7, 4, 12, 30, 0), "7/4/2026 12:30:00 PM"},
        {Utc(2024, 2, 29, 23, 59, 59), "2/29/2024 11:59:59 PM"},
        {Utc(1, 1, 1, 0, 0, 0), "1/1/0001 12:00:00 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.when.ToGeneralString(), c.text);
        auto back = DateTime::Parse(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        // Ticks are compared, so a difference in kind would not fail here.
        EXPECT_EQ(back->ticks, c.when.ticks) << c.text;
    }
}

// Offsets are taken off to reach UTC: 18:05:09+02:00 and 11:05:09-05:00 are both 16:05:09. A text
// without an offset is taken as UTC, a date alone means midnight, and blanks around the text are
// ignored.
TEST(DateTimeText, OtherFormsAreReadToo) {
    struct Case {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"2026-03-07T16:05:09Z", Utc(2026, 3, 7, 16, 5, 9)},
        {"2026-03-07T16:05:09", Utc(2026, 3, 7, 16, 5, 9)},
        {"2026-03-07 16:05:09", Utc(2026, 3, 7, 16, 5, 9)},
        {"2026-03-07T18:05:09+02:00", Utc(2026, 3, 7, 16, 5, 9)},
        {"2026-03-07T11:05:09-05:00", Utc(2026, 3, 7, 16, 5, 9)},
        {"2026-03-07", Utc(2026, 3, 7, 0, 0, 0)},
        {"3/7/2026 16:05:09", Utc(2026, 3, 7, 16, 5, 9)},
        {"3/7/2026", Utc(2026, 3, 7, 0, 0, 0)},
        {" 3/7/2026 4:05 pm ", Utc(2026, 3, 7, 16, 5, 0)},
        {" 2026-03-07 ", Utc(2026, 3, 7, 0, 0, 0)},
        {"2026-03-07T18:05:09+0200", Utc(2026, 3, 7, 16, 5, 9)},
        {"2026-03-07T18:05:09+02", Utc(2026, 3, 7, 16, 5, 9)},
    };
    for (const auto& c : cases) {
        auto got = DateTime::Parse(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->ticks, c.expected.ticks) << c.text;
    }
    // In the ISO form the fraction is kept: .25 adds a quarter of a second's ticks.
    auto fraction = DateTime::Parse("2026-03-07T16:05:09.25Z");
    ASSERT_TRUE(fraction.has_value());
    EXPECT_EQ(fraction->ticks - Utc(2026, 3, 7, 16, 5, 9).ticks, kTicksPerSecond / 4);
}

// Saves made on devices in other cultures: the day-first and year-first forms read where
// they cannot be mistaken; a slash date that reads two ways says which reading was taken.
TEST(DateTimeText, OtherCulturesFormsAreReadAndAmbiguityIsNamed) {
    // A number above 12 settles the order of a slash date, as 13/01 does, and so does AM or PM in
    // the 3/7 row. Otherwise the padded 07/03 is taken day first and the bare 3/7 month first,
    // both with a note. 03/03 needs none, since both readings agree.
    struct Case {
        const char* text;
        DateTime expected;
        const char* ambiguity;  // a part of the note, or empty when there must be none
    } cases[] = {
        {"3/7/2026 4:05:09 PM", Utc(2026, 3, 7, 16, 5, 9), ""},                // ours
        {"07.03.2026 16:05:09", Utc(2026, 3, 7, 16, 5, 9), ""},                // German, Russian, ...
        {"7.3.2026 16.05.09", Utc(2026, 3, 7, 16, 5, 9), ""},                  // Finnish
        {"7-3-2026 16:05:09", Utc(2026, 3, 7, 16, 5, 9), ""},                  // Dutch
        {"2026/03/07 16:05:09", Utc(2026, 3, 7, 16, 5, 9), ""},                // Japanese
        {"2026/3/7 4:05:09 PM", Utc(2026, 3, 7, 16, 5, 9), ""},                // Chinese, 12-hour
        {"2026. 03. 07. 16:05:09", Utc(2026, 3, 7, 16, 5, 9), ""},             // Hungarian
        {"13/01/2026 16:05:09", Utc(2026, 1, 13, 16, 5, 9), ""},               // only day first
        {"13/1/2026 1:00:00 AM", Utc(2026, 1, 13, 1, 0, 0), ""},               // only day first
        {"1/13/2026 1:00:00 p.m.", Utc(2026, 1, 13, 13, 0, 0), ""},            // only month first
        {"03/03/2026 16:05:09", Utc(2026, 3, 3, 16, 5, 9), ""},                // the same either way
        {"07/03/2026 16:05:09", Utc(2026, 3, 7, 16, 5, 9), "day first, as 7 March 2026"},
        {"07/03/2026", Utc(2026, 3, 7, 0, 0, 0), "month first it would be 3 July 2026"},
        {"3/7/2026 16:05:09", Utc(2026, 3, 7, 16, 5, 9), "month first, as 7 March 2026"},
        {"16/07/2026 16:05:09,125", Utc(2026, 7, 16, 16, 5, 9), ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand to prove that Parse empties the note when there is no doubt, instead
        // of leaving the caller's old text in place.
        std::string ambiguity = "left over";
        auto got = DateTime::Parse(c.text, DateTimeKind::eUtc, &ambiguity);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->ticks, c.expected.ticks) << c.text << " read as " << got->ToIsoString();
        if (*c.ambiguity == '\0') EXPECT_EQ(ambiguity, "") << c.text;
        else EXPECT_NE(ambiguity.find(c.ambiguity), std::string::npos) << c.text << ": " << ambiguity;
    }
}

// Rows fail for different reasons: 2/30 is no date in either order, 07.13 has no month-first
// reading to fall back on, 13:00 PM mixes two clocks, and an offset must have a real hour and
// minute. Text left over after a valid date also refuses the whole.
TEST(DateTimeText, NonsenseIsRefused) {
    const char* cases[] = {"", "13/13/2026 1:00:00 AM", "2/30/2026", "30/2/2026", "07.13.2026", "2026/13/01",
                           "7/3/26 16:05", "07.03.2026 4:05 XM", "07/03/2026 16:05:09 +", "2026.03", "3/7/2026 13:00:00 PM", "3/7/2026 4:05:09 XM",
                           "2026-3-7", "2026-03-07T25:00:00", "3/7/2026 4:05:09 PM junk",
                           "2026-03-07T16:05:09+25:00", "2026-03-07T16:05:09+02:", "2026-03-07T16:05:09+02:75",
                           "   "};
    for (const char* c : cases) EXPECT_FALSE(DateTime::Parse(c).has_value()) << c;
}

// Rounding up adds 999 ms and rounding to nearest adds 500 ms; the result is not yet a whole
// second. The cut comes when seconds are shown: 5000 ms becomes 5999 and shows 5, while 5001 ms
// becomes 6000 and shows 6. A rest below one millisecond becomes 999 and shows 0.
TEST(UtilityTimers, RoundingAddsBeforeTakingMilliseconds) {
    struct Case {
        TimeSpan in;
        TimeSpan up;
        TimeSpan nearest;
        int shownSeconds;
    } cases[] = {
        {TimeSpan::FromSeconds(5), TimeSpan::FromMilliseconds(5999), TimeSpan::FromMilliseconds(5500), 5},
        {TimeSpan::FromMilliseconds(5001), TimeSpan::FromMilliseconds(6000), TimeSpan::FromMilliseconds(5501), 6},
        {TimeSpan::FromMilliseconds(200), TimeSpan::FromMilliseconds(1199), TimeSpan::FromMilliseconds(700), 1},
        {TimeSpan(4'999), TimeSpan::FromMilliseconds(999), TimeSpan::FromMilliseconds(500), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility_Timers::RoundUpToSecond(c.in), c.up) << c.in.ToString();
        EXPECT_EQ(Utility_Timers::RoundToNearestSecond(c.in), c.nearest) << c.in.ToString();
        EXPECT_EQ(int(Utility_Timers::RoundUpToSecond(c.in).TotalSeconds()), c.shownSeconds);
    }
}

TEST(UtilityTimers, DeltasReadLocalInstantsAsLocal) {
    // Now is 12:00 UTC and 14:00 local. Ignoring the kind of the 13:00 instant below would give
    // minus one hour instead of plus one.
    ScopedManualClock clock(Utc(2026, 6, 1, 12, 0, 0), TimeSpan::FromHours(2));
    DateTime localOnePm = DateTime::FromCivil(2026, 6, 1, 13, 0, 0, DateTimeKind::eLocal);
    // 13:00 local is 11:00 UTC, one hour before now.
    EXPECT_EQ(Utility_Timers::DeltaSinceTime(localOnePm), TimeSpan::FromHours(1));
    EXPECT_EQ(Utility_Timers::DeltaUntilTime(Utc(2026, 6, 1, 12, 0, 30)), TimeSpan::FromSeconds(30));
    EXPECT_EQ(Utility_Timers::LocalNow().Hour(), 14);
    // Moves the wall clock alone, as when a user changes the device's date; the steady reading
    // must stay at zero.
    clock->JumpWallClock(TimeSpan::FromDays(1));
    EXPECT_EQ(Utility_Timers::TimeNow(), Utc(2026, 6, 2, 12, 0, 0));
    EXPECT_DOUBLE_EQ(clock->SteadySeconds(), 0.0);
}

// DeltaUntilTime takes now through TimeNow, so with both switches on one call leaves two lines,
// TimeNow's first. The returned minute, 16:05:09 to 16:06:09, is the same with tracing on or off.
TEST_F(TimeRangeTest, ClockReadingsAreTracedOnlyWithBothSwitches) {
    const DateTime target = Utc(2026, 3, 7, 16, 6, 9);
    struct Case {
        bool allowLogs, timerSwitch;
        std::vector<std::string> lines;
    } cases[] = {
        {false, true, {}},
        {true, false, {}},
        {true, true,
         {"OSTREL :: UtilityTimers :: Utility_Timers:TimeNow : 3/7/2026 4:05:09 PM",
          "OSTREL :: UtilityTimers :: Utility_Timers::DeltaUntilTime targetTime : 3/7/2026 4:06:09 PM; delta : 00:01:00"}},
    };
    for (const auto& c : cases) {
        GlobalSettings::ALLOW_DEBUG_LOGS = c.allowLogs;
        Utility_Timers::DEBUG_UTILITY_TIMERS.enableDebug = c.timerSwitch;
        // A new capture per row keeps one row's lines out of the next comparison.
        LogCapture log;
        EXPECT_EQ(Utility_Timers::DeltaUntilTime(target), TimeSpan::FromMinutes(1));
        EXPECT_EQ(log.infos(), c.lines) << c.allowLogs << c.timerSwitch;
    }
    // The switch is static and would otherwise stay on for later tests.
    Utility_Timers::DEBUG_UTILITY_TIMERS.enableDebug = false;
}

TEST(ScopedClocks, AnInnerClockPutsTheOuterOneBack) {
    ScopedManualClock outer(Utc(2026, 1, 1, 0, 0, 0));
    {
        ScopedManualClock inner(Utc(2030, 5, 5, 5, 5, 5));
        EXPECT_EQ(Utility_Timers::TimeNow(), Utc(2030, 5, 5, 5, 5, 5));
    }
    // Still the outer manual clock, not the device's.
    EXPECT_EQ(Utility_Timers::TimeNow(), Utc(2026, 1, 1, 0, 0, 0));
    // The outer clock must still be movable after the inner one is gone: 25 hours on is 01:00 the
    // next day.
    outer->Advance(TimeSpan::FromHours(25));
    EXPECT_EQ(Utility_Timers::TimeNow(), Utc(2026, 1, 2, 1, 0, 0));
}

// The counts are the labels for seconds, minutes, hours and days. Digits come lowest first, padded
// with zeros. Without day labels the day flows into the hours: 24 + 2 = 26, shown as 6 then 2.
TEST(TimeSpanDisplay, DigitsFollowTheListsPresent) {
    TimeSpan t = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
    using V = std::vector<std::string>;

    auto noDays = TimeSpanDisplayDigits(t, 2, 2, 2, 0);
    EXPECT_EQ(noDays.seconds, (V{"4", "0"}));
    EXPECT_EQ(noDays.minutes, (V{"3", "0"}));
    EXPECT_EQ(noDays.hours, (V{"6", "2"}));

    auto withDays = TimeSpanDisplayDigits(t, 2, 2, 2, 1);
    EXPECT_EQ(withDays.hours, (V{"2", "0"}));
    EXPECT_EQ(withDays.days, (V{"1"}));

    // Seconds only: the total whole seconds, cut to the labels there are.
    auto secondsOnly = TimeSpanDisplayDigits(TimeSpan::FromSeconds(93784), 3, 0, 0, 0);
    // 93784 has five digits for three labels; the lowest three, 784, are kept and the higher ones
    // dropped.
    EXPECT_EQ(secondsOnly.seconds, (V{"4", "8", "7"}));

    // No seconds list at all: everything shows zero.
    auto none = TimeSpanDisplayDigits(t, 0, 2, 2, 0, /*secondListPresent=*/false);
    EXPECT_EQ(none.minutes, (V{"0", "0"}));
    EXPECT_EQ(none.hours, (V{"0", "0"}));
}
