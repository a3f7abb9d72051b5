#pragma once
#include <string>
#include <vector>

namespace korvane {

class BalanceReport;

// The campaign's balance targets. Each check gives one line per target missed; none means
// every target is met.
class BalanceTargets {
public:
    static constexpr double kMissionFiveByDayTwo = 0.95;   // share of the daily player's runs
    static constexpr double kMainMissionWinRate = 0.40;     // for the sensible players' teams
    static constexpr int kFightsForAWinRate = 10;           // fewer fights tell nothing yet
    static constexpr double kSupplyChoiceDays = 0.10;       // share of the daily player's days
    static constexpr double kDaysShortOfSupplies = 0.5;     // per run, at most, for any style
    static constexpr int kLongestCarelessStreak = 1;        // days in a row unable to launch
    static constexpr double kShortestReplicationMinutes = 30.0;

    // What the simulated runs show. Styles missing from the report are not judged.
    static std::vector<std::string> CheckRuns(const BalanceReport& report);
    // What the loaded content itself shows: a cheap way back after every lost fight, and
    // schematics that take real time.
    static std::vector<std::string> CheckContent();

    // The styles whose teams and fights are chosen with thought.
    static const std::vector<std::string>& SensibleStyles();
};

} // namespace korvane
