#pragma once
#include "sim/SensiblePolicy.h"

namespace korvane {

// A player who does not think about fights: a random leader and random volunteers from the
// cards dealt, and every troop sent at a random machine. Plays once a day and otherwise
// manages the camp like the sensible player, so that the difference is the fighting alone.
class CarelessPolicy : public SensiblePolicy {
public:
    CarelessPolicy();

    std::shared_ptr<InstanceCard> PickLeader(const CardList& dealt, const InstanceMission& mission,
                                             PlayerMind& mind) const override;
    CardList PickVolunteers(const CardList& dealt, const InstanceCard& leader, int count,
                            const InstanceMission& mission, PlayerMind& mind) const override;
    std::vector<int> CombatOrders(const CombatSight& sight, PlayerMind& mind) const override;
    std::string ChooseSchematic(const std::vector<std::string>& owned, PlayerMind& mind) const override;
};

} // namespace korvane
