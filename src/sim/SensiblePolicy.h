#pragma once
#include <string>
#include <vector>

#include "sim/BalancePolicy.h"

namespace korvane {

// A player who thinks: the strongest team for a fight and the fastest for a trip, the split
// of the team over the machines that the player reckons most likely to win (the face-down
// machine imagined in every suit, as strong as the machines the player can see), the story
// before side trips, troops bought when the camp runs short, the best tool replicated.
// Only the days and hours of play differ between the sensible styles.
class SensiblePolicy : public BalancePolicy {
public:
    struct Schedule {
        std::vector<double> hours;  // local start hours of each day's sessions
        int awayFromDay = 0;        // days awayFromDay..awayToDay are not played (0: never away)
        int awayToDay = 0;
    };

    SensiblePolicy(std::string name, std::string description, Schedule schedule);

    std::string name() const override { return _name; }
    std::string description() const override { return _description; }
    std::vector<double> SessionHours(int day) const override;

    std::shared_ptr<InstanceCard> PickLeader(const CardList& dealt, const InstanceMission& mission,
                                             PlayerMind& mind) const override;
    CardList PickVolunteers(const CardList& dealt, const InstanceCard& leader, int count,
                            const InstanceMission& mission, PlayerMind& mind) const override;
    std::vector<int> CombatOrders(const CombatSight& sight, PlayerMind& mind) const override;
    std::shared_ptr<InstanceMission> ChooseLaunch(const LaunchSight& sight, PlayerMind& mind) const override;
    const TroopStoreOffer* ChoosePurchase(const StoreSight& sight, PlayerMind& mind) const override;
    std::string ChooseSchematic(const std::vector<std::string>& owned, PlayerMind& mind) const override;

    // The troop count below which the player recruits from the store.
    static constexpr int kWantedTroops = 10;

private:
    std::string _name;
    std::string _description;
    Schedule _schedule;
};

} // namespace korvane
