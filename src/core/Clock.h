#pragma once
#include <memory>

#include "core/DateTime.h"

namespace korvane {

// The one place the game reads time from. Wall-clock readings (UTC and the local offset)
// and the steady seconds that drive frames both come from here, so tests can swap in a
// ManualClock and move time at will.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant in UTC.
    virtual DateTime UtcNow() = 0;
    // Local time minus UTC at the given UTC instant.
    virtual TimeSpan LocalOffsetAt(DateTime utc) = 0;
    // Steady seconds since some start; only differences mean anything.
    virtual double SteadySeconds() = 0;

    DateTime LocalNow();
    DateTime ToLocal(DateTime instant);
    DateTime ToUniversal(DateTime instant);

    static Clock& Get();
    // CPU time this thread has used, in milliseconds (the driver's and the benchmarks' measure
    // of a frame's own work; not a clock of the game's).
    static double ThreadCpuMilliseconds();
    // The clock in use, to put back later.
    static std::shared_ptr<Clock> Current();
    // Replaces the clock for the whole program; null goes back to the system clock.
    static void Set(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    DateTime UtcNow() override;
    TimeSpan LocalOffsetAt(DateTime utc) override;
    double SteadySeconds() override;
};

// A clock that only moves when told to. Advance moves the wall clock and the steady
// seconds together, as real time would; JumpWallClock moves only the wall clock, as a
// player changing the device's date would.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utcStart = DateTime::FromCivil(2026, 3, 7, 12, 0, 0),
                         TimeSpan localOffset = TimeSpan::Zero());

    DateTime UtcNow() override { return _utcNow; }
    TimeSpan LocalOffsetAt(DateTime) override { return _localOffset; }
    double SteadySeconds() override { return _steadySeconds; }

    void SetUtcNow(DateTime utc);
    void SetLocalOffset(TimeSpan offset) { _localOffset = offset; }
    // Puts the local clock on the given local wall time (the UTC instant follows).
    void SetLocalNow(DateTime local);
    void Advance(TimeSpan by);
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    void JumpWallClock(TimeSpan by);

private:
    DateTime _utcNow;
    TimeSpan _localOffset;
    double _steadySeconds = 0.0;
};

// Installs a manual clock for the lifetime of a test and puts back the clock that was in
// use before (so a scoped clock inside a fixture's own leaves the fixture's in place).
class ScopedManualClock {
public:
    explicit ScopedManualClock(DateTime utcStart = DateTime::FromCivil(2026, 3, 7, 12, 0, 0),
                               TimeSpan localOffset = TimeSpan::Zero());
    ~ScopedManualClock();
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ManualClock& operator*() { return *_clock; }
    ManualClock* operator->() { return _clock.get(); }
    ManualClock& clock() { return *_clock; }

private:
    std::shared_ptr<ManualClock> _clock;
    std::shared_ptr<Clock> _previous;
};

} // namespace korvane
