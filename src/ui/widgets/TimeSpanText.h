#pragma once
#include <string>

#include "core/DateTime.h"

namespace korvane {

// Durations written short, as the hub shows travel and replication times: "1d 2h 00s",
// "1h 00s", "1m 30s", "45s". Whole days, then hours, then minutes, each only when above 0;
// then the seconds, or "00s" when they are 0 and something was written before them.
class TimeSpanText {
public:
    static std::string Short(TimeSpan span);
};

} // namespace korvane
