#pragma once
#include <cstdint>

namespace korvane {

// Build switches. The shipping values are compiled in; developer flags on the
// command line may turn the development switches on for one run.
struct GlobalSettings {
    static bool ENCRYPT_SAVE_DATA;
    static bool FORCE_AMAZON_DOWNLOAD;
    static bool DEVELOPMENT_ONLY_BUILD;
    static bool NONSHIPPING;
    static bool BYPASS_LICENSE_SPLASH;
    static bool BYPASS_FTUE;
    static bool BYPASS_FTUE_INTRO;
    static bool BYPASS_FTUE_COMBAT;
    static bool BYPASS_FTUE_TOOLS;
    static bool ALLOW_DEBUG_OPTIONS;
    static bool ALLOW_DEBUG_LOGS;
    static bool DISABLE_MIXED_IN_3D;
    // 24 hours, in 100-ns ticks.
    static int64_t TIME_IN_BACKGROUND_FOR_RELAUNCH_TICKS;

    // Puts every switch back to its shipping value (tests use this between cases).
    static void ResetToShipping();
};

} // namespace korvane
