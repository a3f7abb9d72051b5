#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvane {

// What one simulated player's run through the campaign came to: one seed, one style.
struct RunRecord {
    struct MissionTally {
        int launched = 0;
        int won = 0;
        int lost = 0;
    };

    std::string style;
    uint64_t seed = 0;

    // Sampled at the end of each day, index 0 being day 1.
    std::vector<int64_t> suppliesByDay;
    std::vector<int> troopsByDay;          // alive troops
    std::vector<int> furthestMissionByDay;  // highest campaign step offered so far

    int initialTroops = 0;
    int deaths = 0;
    int recruits = 0;
    int daysPlayed = 0;
    // Played days on which the camp stood idle with offers it could not launch, and launched nothing.
    int daysUnableToLaunch = 0;
    int daysShortOfSupplies = 0;  // of those, the ones where supplies were what was lacking
    int longestUnableStreak = 0;  // in consecutive played days
    // The last played day was a day unable to launch, with nothing under way.
    bool endsStuck = false;
    // Played days on which the supplies covered a mission or a store pack, not both.
    int daysWithSupplyChoice = 0;
    int launches = 0;
    int purchases = 0;
    int toolsMade = 0;
    // Where the supplies came from and went.
    int64_t suppliesFromCrates = 0;
    int64_t suppliesOnMissions = 0;
    int64_t suppliesInStore = 0;
    int64_t suppliesEaten = 0;
    int modelWarnings = 0;

    std::map<std::string, MissionTally> missions;  // by catalogue key

    // A compact JSON text, so that runs made in worker processes can be sent back.
    std::string ToJSON() const;
    static bool FromJSON(const std::string& text, RunRecord& out);
};

} // namespace korvane
