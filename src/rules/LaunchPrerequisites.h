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
};

} // namespace korvane
