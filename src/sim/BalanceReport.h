#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "sim/BalanceSimulator.h"
#include "sim/RunRecord.h"

namespace korvane {

// The figures of one style over all its runs.
struct StyleSummary {
    struct Quantiles {
        double median = 0.0;
        double p10 = 0.0;  // one run in ten is at or below it
    };
    struct Checkpoint {
        int day = 0;
        Quantiles furthest;
    };

    std::string style;
    std::string description;
    int runs = 0;
    int days = 0;

    std::vector<Quantiles> supplies;  // per day, at its end
    std::vector<Quantiles> troops;
    std::vector<Quantiles> furthest;
    std::vector<Checkpoint> checkpoints;  // days 3, 7 and 14 (those within the run), and the last
    double reachedMissionFiveByDayTwo = 0.0;  // share of runs

    // Every count of the runs as a mean per run; the longest streak and the warnings as the
    // largest and the total over the runs instead.
    std::array<double, kRunCountKinds> means{};
    double Mean(eRunCount c) const { return means[size_t(c)]; }
    int longestUnableStreak = 0;
    int modelWarnings = 0;
    double runsEverUnable = 0.0;      // share of runs with a day unable to launch
    double runsUnableOverADay = 0.0;  // share of runs unable on two played days in a row
    double supplyChoiceDays = 0.0;    // share of played days

    std::map<std::string, RunRecord::MissionTally> missions;
    double WinRate(const std::string& missionKey) const;
};

// The simulator's tables: per style, the days' supplies and troops, losses against recruits,
// progress, days the camp could not go out, and every mission's win rate.
class BalanceReport {
public:
    static BalanceReport Summarise(const std::vector<RunRecord>& runs, const SimulationOptions& options);

    std::string Text() const;
    std::string JSON() const;

    const StyleSummary* Style(const std::string& name) const;

    SimulationOptions options;
    std::string contentDir;
    std::vector<StyleSummary> styles;
    // Mission keys in catalogue order, for the tables (keys the catalogue lacks go last).
    std::vector<std::string> missionOrder;
    // The balance targets judged (see BalanceTargets) and those missed; written with the tables.
    bool targetsJudged = false;
    std::vector<std::string> missedTargets;
};

} // namespace korvane
