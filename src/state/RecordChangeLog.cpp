/*
 * Keeps the latest 8192 changed keys in a ring, indexed by a running count of changes.
 */
#include "state/RecordChangeLog.h"

#include <array>

namespace korvane {

namespace {
struct Log {
    std::array<Guid, RecordChangeLog::kCapacity> ring;
    uint64_t sequence = 0;
};
Log& TheLog() {
    static Log log;
    return log;
}
} // namespace

void RecordChangeLog::Note(const Guid& key) {
    Log& log = TheLog();
    // Change 8192, counted from 0, lands in slot 0 again and replaces change 0.
    log.ring[log.sequence % kCapacity] = key;
    ++log.sequence;
}

uint64_t RecordChangeLog::Sequence() { return TheLog().sequence; }

const Guid& RecordChangeLog::At(uint64_t sequence) { return TheLog().ring[sequence % kCapacity]; }

} // namespace korvane
