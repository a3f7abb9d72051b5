#pragma once
#include <chrono>

#include "core/Clock.h"

namespace korvane::server {

// The server's deadlines run on the steady seconds of the one clock the game reads time
// from. Only differences mean anything.
using SteadyTime = std::chrono::duration<double>;

inline SteadyTime SteadyNow() { return SteadyTime(Clock::Get().SteadySeconds()); }

} // namespace korvane::server
