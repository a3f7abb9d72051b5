#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/EnumNames.h"

namespace korvane {

// The counts of one run, each one number.
enum class eRunCount {
    eInitialTroops,
    eDeaths,
    eRecruits,
    eDaysPlayed,
    // Played days on which the camp stood idle with offers it could not launch, and launched nothing.
    eDaysUnableToLaunch,
    eDaysShortOfSupplies,   // of those, the ones where supplies were what was lacking
    eLongestUnableStreak,   // in consecutive played days
    eEndsStuck,             // 1: the last played day was unable to launch, with nothing under way
    eDaysWithSupplyChoice,  // played days on which the supplies covered a mission or a store pack, not both
    eLaunches,
    ePurchases,
    eToolsMade,
    eSuppliesFromCrates,  // where the supplies came from and went
    eSuppliesOnMissions,
    eSuppliesInStore,
    eSuppliesEaten,
    eModelWarnings,
};
KORVANE_ENUM_NAMES(eRunCount, KORVANE_ENUM_ENTRY(eRunCount, eInitialTroops), KORVANE_ENUM_ENTRY(eRunCount, eDeaths),
                   KORVANE_ENUM_ENTRY(eRunCount, eRecruits), KORVANE_ENUM_ENTRY(eRunCount, eDaysPlayed),
                   KORVANE_ENUM_ENTRY(eRunCount, eDaysUnableToLaunch),
                   KORVANE_ENUM_ENTRY(eRunCount, eDaysShortOfSupplies),
                   KORVANE_ENUM_ENTRY(eRunCount, eLongestUnableStreak), KORVANE_ENUM_ENTRY(eRunCount, eEndsStuck),
                   KORVANE_ENUM_ENTRY(eRunCount, eDaysWithSupplyChoice), KORVANE_ENUM_ENTRY(eRunCount, eLaunches),
                   KORVANE_ENUM_ENTRY(eRunCount, ePurchases), KORVANE_ENUM_ENTRY(eRunCount, eToolsMade),
                   KORVANE_ENUM_ENTRY(eRunCount, eSuppliesFromCrates),
                   KORVANE_ENUM_ENTRY(eRunCount, eSuppliesOnMissions),
                   KORVANE_ENUM_ENTRY(eRunCount, eSuppliesInStore), KORVANE_ENUM_ENTRY(eRunCount, eSuppliesEaten),
                   KORVANE_ENUM_ENTRY(eRunCount, eModelWarnings))
constexpr size_t kRunCountKinds = size_t(eRunCount::eModelWarnings) + 1;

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
    std::vector<int> troopsByDay;           // alive troops
    std::vector<int> furthestMissionByDay;  // highest campaign step offered so far

    std::array<int64_t, kRunCountKinds> counts{};
    int64_t& operator[](eRunCount c) { return counts[size_t(c)]; }
    int64_t operator[](eRunCount c) const { return counts[size_t(c)]; }

    std::map<std::string, MissionTally> missions;  // by catalogue key

    // A compact JSON text, so that runs made in worker processes can be sent back.
    std::string ToJSON() const;
    static bool FromJSON(const std::string& text, RunRecord& out);
};

} // namespace korvane
