/*
 * Supplies the program's time through one shared, replaceable clock. Conversions between UTC and
 * local time are built on two virtual readings, UtcNow and LocalOffsetAt, so the system and manual
 * clocks share the same arithmetic. A scoped manual clock remembers the clock in use, installs its
 * own and restores the first on destruction, so nested scopes must end in reverse order.
 */
#include "core/Clock.h"

#include <chrono>
#include <ctime>

namespace korvane {

namespace {
// Returns a reference to the static pointer itself, so Set can replace what later calls see. The
// system clock is created on first use.
std::shared_ptr<Clock>& CurrentClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

// The reference does not keep the clock alive across a Set; hold the pointer from Current for
// that.
Clock& Clock::Get() { return *CurrentClock(); }

std::shared_ptr<Clock> Clock::Current() { return CurrentClock(); }

void Clock::Set(std::shared_ptr<Clock> clock) {
    CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

DateTime Clock::LocalNow() {
    DateTime utc = UtcNow();
    return DateTime(utc.ticks + LocalOffsetAt(utc).ticks, DateTimeKind::eLocal);
}

DateTime Clock::ToLocal(DateTime instant) {
    if (instant.kind == DateTimeKind::eLocal) return instant;
    // Unspecified instants are taken as UTC here, the way a conversion to local time treats them.
    return DateTime(instant.ticks + LocalOffsetAt(instant).ticks, DateTimeKind::eLocal);
}

DateTime Clock::ToUniversal(DateTime instant) {
    if (instant.kind == DateTimeKind::eUtc) return instant;
    // Local or unspecified: read as local wall time. The offset is taken at the guessed UTC
    // instant, which is right everywhere except inside a daylight-saving change.
    DateTime guess(instant.ticks - LocalOffsetAt(instant).ticks, DateTimeKind::eUtc);
    // With a fixed offset of +2 hours, 16:05 local gives a guess of 14:05 UTC, and the second
    // lookup confirms it.
    return DateTime(instant.ticks - LocalOffsetAt(guess).ticks, DateTimeKind::eUtc);
}

DateTime SystemClock::UtcNow() {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One tick is 100 ns, hence the division.
    return DateTime(kUnixEpochTicks + since / 100, DateTimeKind::eUtc);
}

TimeSpan SystemClock::LocalOffsetAt(DateTime utc) {
    std::time_t t = std::time_t((utc.ticks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    localtime_r(&t, &local);
    return TimeSpan(int64_t(local.tm_gmtoff) * kTicksPerSecond);
}

double SystemClock::SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(DateTime utcStart, TimeSpan localOffset)
    : _utcNow(utcStart.ticks, DateTimeKind::eUtc), _localOffset(localOffset) {}

void ManualClock::SetUtcNow(DateTime utc) { _utcNow = DateTime(utc.ticks, DateTimeKind::eUtc); }

// Uses the offset held now, so set the offset first; changing it later shifts the local reading,
// not the UTC instant.
void ManualClock::SetLocalNow(DateTime local) {
    _utcNow = DateTime(local.ticks - _localOffset.ticks, DateTimeKind::eUtc);
}

void ManualClock::Advance(TimeSpan by) {
    _utcNow = _utcNow + by;
    _steadySeconds += by.TotalSeconds();
}

void ManualClock::JumpWallClock(TimeSpan by) { _utcNow = _utcNow + by; }

ScopedManualClock::ScopedManualClock(DateTime utcStart, TimeSpan localOffset)
    : _clock(std::make_shared<ManualClock>(utcStart, localOffset)), _previous(Clock::Current()) {
    Clock::Set(_clock);
}

ScopedManualClock::~ScopedManualClock() { Clock::Set(_previous); }

double Clock::ThreadCpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

} // namespace korvane
