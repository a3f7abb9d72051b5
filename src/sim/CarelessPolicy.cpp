/*
 * Draws the leader, volunteers, combat orders and schematic at random, while launches, purchases
 * and session hours stay with SensiblePolicy. The mission, the leader and the player's mind are
 * ignored, so nothing met earlier changes a pick.
 */
#include "sim/CarelessPolicy.h"

#include <algorithm>

#include "core/Utility.h"
#include "rules/InstanceCard.h"

namespace korvane {

namespace {

// Gives 0 without a draw when n is 1 or less, so callers must rule out an empty list before
// indexing.
int Roll(int n) { return n <= 1 ? 0 : Utility::RandomChoice(n); }

} // namespace

CarelessPolicy::CarelessPolicy()
    : SensiblePolicy("careless", "once a day at 19:00; a random team, every troop at a random machine",
                     Schedule{{19.0}, 0, 0}) {}

std::shared_ptr<InstanceCard> CarelessPolicy::PickLeader(const CardList& dealt, const InstanceMission&,
                                                         PlayerMind&) const {
    if (dealt.empty()) return nullptr;
    return dealt[size_t(Roll(int(dealt.size())))];
}

CardList CarelessPolicy::PickVolunteers(const CardList& dealt, const InstanceCard&, int count, const InstanceMission&,
                                        PlayerMind&) const {
    return Utility::RandomListEntries(dealt, count);
}

std::vector<int> CarelessPolicy::CombatOrders(const CombatSight& sight, PlayerMind&) const {
    std::vector<int> orders(sight.troops.size(), -1);
    // Orders are thus 0 or 1, and -1 keeps a troop out; with two machines, all may land on one.
    int machines = std::min(2, int(sight.machines.size()));
    if (machines == 0) return orders;
    for (size_t s = 0; s < sight.troops.size(); ++s)
        if (sight.troops[s].present) orders[s] = Roll(machines);
    return orders;
}

std::string CarelessPolicy::ChooseSchematic(const std::vector<std::string>& owned, PlayerMind&) const {
    if (owned.empty()) return "";
    return owned[size_t(Roll(int(owned.size())))];
}

} // namespace korvane
