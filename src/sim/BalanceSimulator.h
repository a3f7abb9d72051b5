#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/RunRecord.h"

namespace korvane {

class Clock;
class ManualClock;
class UserDataManager;

struct SimulationOptions {
    int days = 14;
    int seeds = 500;
    uint64_t firstSeed = 1;
    std::vector<std::string> styles;  // empty: every style
    double sessionMinutes = 15.0;
    // Worker processes the seeds are spread over; 0 picks as many as the machine has cores
    // (eight at most), 1 runs everything in this process. The results do not depend on it.
    int workers = 0;
};

// The balance simulator: the shipped content (or another content directory) played by
// simulated players of several styles, many seeds each, with the game's own rules on a
// manual clock. It owns a store, the manual clock and a quiet log for as long as it lives,
// and fills the catalogues; only one can live at a time, and not beside a game's own store.
class BalanceSimulator {
public:
    explicit BalanceSimulator(const std::string& contentDir = "");
    ~BalanceSimulator();
    BalanceSimulator(const BalanceSimulator&) = delete;
    BalanceSimulator& operator=(const BalanceSimulator&) = delete;

    // False when the content did not load cleanly or a store was already in use.
    bool ready() const { return _problems.empty(); }
    const std::vector<std::string>& problems() const { return _problems; }
    const std::string& contentDir() const { return _contentDir; }

    // One player of `style` (a name of BalancePolicy::StyleNames) on one seed.
    RunRecord RunOne(const std::string& style, uint64_t seed, int days, double sessionMinutes,
                     const std::function<void(const std::string&)>& trace = {});
    // Every style of the options over every seed, in style order, then seed order. False with
    // a reason when a style is unknown or a worker failed.
    bool RunMany(const SimulationOptions& options, std::vector<RunRecord>& runs, std::string& failure);

    // Warnings the game's model wrote since the simulator began.
    int modelWarnings() const;

private:
    struct QuietLog;
    std::string _contentDir;
    std::vector<std::string> _problems;
    std::shared_ptr<ManualClock> _clock;
    std::shared_ptr<Clock> _previousClock;
    std::unique_ptr<UserDataManager> _manager;
    std::unique_ptr<QuietLog> _log;
};

} // namespace korvane
