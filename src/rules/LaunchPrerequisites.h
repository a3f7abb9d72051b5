#pragma once
#include <cstdint>

namespace korvane {

class InstanceMission;

// What the mission details screen checks before team selection: the launch's supplies and a
// team's worth of troops at home. The refusal screen names the supplies first.
class LaunchPrerequisites {
public:
    enum class eShortage { eNone, eSupplies, ePersonnel };
    struct Check {
        eShortage shortage = eShortage::eNone;
        int64_t shortBy = 0;  // supplies or troops missing
    };

    static Check ForMission(const InstanceMission& mission);

    // The launch itself: the mission is on offer and fully staffed, and every troop and tool
    // written into it is alive and free. A team chosen earlier (a visit left half way, a
    // game closed during selection) may since have gone on another mission or died; such a
    // team must be chosen again, never sent twice.
    static bool TeamReadyToLaunch(InstanceMission& mission);
};

} // namespace korvane
