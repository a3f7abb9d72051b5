/*
 * Holds process-wide switches as plain static variables, with a reset that assigns the starting
 * values again. Those values stand both in the initialisers and in the reset, so a changed default
 * has to be changed in both places.
 */
#include "core/GlobalSettings.h"

namespace korvane {

bool GlobalSettings::ENCRYPT_SAVE_DATA = true;
bool GlobalSettings::FORCE_AMAZON_DOWNLOAD = false;
bool GlobalSettings::DEVELOPMENT_ONLY_BUILD = false;
bool GlobalSettings::NONSHIPPING = false;
bool GlobalSettings::BYPASS_LICENSE_SPLASH = false;
bool GlobalSettings::BYPASS_FTUE = false;
bool GlobalSettings::BYPASS_FTUE_INTRO = false;
bool GlobalSettings::BYPASS_FTUE_COMBAT = false;
bool GlobalSettings::BYPASS_FTUE_TOOLS = false;
bool GlobalSettings::ALLOW_DEBUG_OPTIONS = false;
bool GlobalSettings::ALLOW_DEBUG_LOGS = false;
bool GlobalSettings::DISABLE_MIXED_IN_3D = true;
// 24 * 3600 * 10,000,000 is 864,000,000,000, which does not fit 32 bits, hence the LL factors.
int64_t GlobalSettings::TIME_IN_BACKGROUND_FOR_RELAUNCH_TICKS = 24LL * 3600LL * 10'000'000LL;

void GlobalSettings::ResetToShipping() {
    ENCRYPT_SAVE_DATA = true;
    FORCE_AMAZON_DOWNLOAD = false;
    DEVELOPMENT_ONLY_BUILD = false;
    // Copies the switch reset just above, so that assignment must come first.
    NONSHIPPING = DEVELOPMENT_ONLY_BUILD;
    BYPASS_LICENSE_SPLASH = false;
    BYPASS_FTUE = false;
    BYPASS_FTUE_INTRO = false;
    BYPASS_FTUE_COMBAT = false;
    BYPASS_FTUE_TOOLS = false;
    ALLOW_DEBUG_OPTIONS = false;
    ALLOW_DEBUG_LOGS = false;
    DISABLE_MIXED_IN_3D = true;
    TIME_IN_BACKGROUND_FOR_RELAUNCH_TICKS = 24LL * 3600LL * 10'000'000LL;
}

} // namespace korvane
