/*
 * Answers two separate questions about a launch: ForMission compares supplies and available troops
 * with what the mission needs, while TeamReadyToLaunch examines the cards already assigned to it.
 */
#include "rules/LaunchPrerequisites.h"

#include "content/CardDB.h"
#include "rules/InstanceCard.h"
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
    // Supplies are tested first and only one shortage is reported: with 30 supplies of 50 and one
    // troop for a team of three, the result is eSupplies short by 20, and the missing troops go
    // unmentioned.
    if (supplies < required) {
        check.shortage = eShortage::eSupplies;
        check.shortBy = required - supplies;
    } else if (available < team) {
        check.shortage = eShortage::ePersonnel;
        check.shortBy = team - available;
    }
    return check;
}

bool LaunchPrerequisites::TeamReadyToLaunch(InstanceMission& mission) {
    if (mission.missionState() != MissionState::eOffered || !mission.missionFullyStaffed()) return false;
    // A null card counts as not free, so a slot whose key no longer leads to a card refuses the
    // launch.
    auto free = [](const std::shared_ptr<InstanceCard>& card, CardType type) {
        return card && card->cardtype() == type && !card->occupied() && !card->demolished();
    };
    for (int slot = 0; slot < int(mission.troopsOnMission().size()); ++slot) {
        // An invalid key marks an empty slot.
        if (mission.troopsOnMission()[size_t(slot)].IsInvalid()) continue;
        if (!free(mission.GetTroopBySlot(slot), CardType::Troop)) return false;
    }
    for (int slot = 0; slot < int(mission.toolsAssignedToTroops().size()); ++slot) {
        if (mission.toolsAssignedToTroops()[size_t(slot)].IsInvalid()) continue;
        if (!free(mission.GetToolBySlot(slot), CardType::Tool)) return false;
    }
    return true;
}

} // namespace korvane
