#include "rules/LaunchPrerequisites.h"

#include "content/CardDB.h"
#include "rules/InstanceMission.h"
#include "state/Player.h"

namespace korvane {

LaunchPrerequisites::Check LaunchPrerequisites::ForMission(const InstanceMission& mission) {
    Check check;
    const int64_t supplies = Player::Current().supplies();
    const int64_t required = mission.requiredSupplies();
    // Troops away on a mission are not at home to go.
    const int64_t available = int64_t(CardDB::GetAvailableTroops().size());
    const int64_t team = mission.requiredTroopsOnMission();
    if (supplies < required) {
        check.shortage = eShortage::eSupplies;
        check.shortBy = required - supplies;
    } else if (available < team) {
        check.shortage = eShortage::ePersonnel;
        check.shortBy = team - available;
    }
    return check;
}

} // namespace korvane
