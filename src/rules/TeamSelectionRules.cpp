/*
 * Chooses at random which cards a player is offered for a mission and which tools the finished
 * team carries. Leaders are dealt first, from LeaderCandidates; DealVolunteers then needs the
 * chosen leader so as to leave that card out. Each deal draws a pool size and caps it at the
 * number of cards there are. HandOutTools comes last, since it needs a full team.
 */
#include "rules/TeamSelectionRules.h"

#include <algorithm>

#include "content/CardDB.h"
#include "core/Utility.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"

namespace korvane {

namespace {

int DrawPoolSize(const int (&sizes)[3]) { return sizes[Utility::RandomChoice(3)]; }

} // namespace

std::vector<std::shared_ptr<InstanceCard>> TeamSelectionRules::LeaderCandidates() {
    auto leaders = CardDB::GetAvailableTroopLeaders();
    if (!leaders.empty()) return leaders;
    auto troops = CardDB::GetAvailableTroops();
    // Two or fewer are returned whole, as halving two would leave no choice.
    if (troops.size() <= 2) return troops;
    // Equal ranks keep the collection's order, so a replayed seed deals the same cards.
    std::stable_sort(troops.begin(), troops.end(),
                     [](const auto& a, const auto& b) { return a->rank() > b->rank(); });
    // Rounds up after the sort, highest rank first: five troops leave three, and six also leave
    // three.
    troops.resize((troops.size() + 1) / 2);
    return troops;
}

std::vector<std::shared_ptr<InstanceCard>> TeamSelectionRules::DealLeaders() {
    auto candidates = LeaderCandidates();
    // With two candidates and a drawn size of four, two are dealt.
    int size = std::min(int(candidates.size()), DrawPoolSize(kLeaderPoolSizes));
    return Utility::RandomListEntries(candidates, size);
}

std::vector<std::shared_ptr<InstanceCard>> TeamSelectionRules::DealVolunteers(const InstanceCard& leader) {
    std::vector<std::shared_ptr<InstanceCard>> volunteers;
    // Compares keys rather than pointers, so the leader is left out even if it is a different
    // object for the same card.
    for (auto& troop : CardDB::GetAvailableTroops())
        if (troop->key() != leader.key()) volunteers.push_back(troop);
    int size = std::min(int(volunteers.size()), DrawPoolSize(kVolunteerPoolSizes));
    return Utility::RandomListEntries(volunteers, size);
}

void TeamSelectionRules::HandOutTools(InstanceMission& mission) {
    if (!mission.missionFullyStaffed()) return;
    auto tools = Utility::RandomListEntries(CardDB::GetAvailableTools(), mission.requiredTroopsOnMission());
    // Stops at the shorter of the two: with three tools for five troops, slots 0 to 2 get one and
    // the rest go without.
    for (int k = 0; k < mission.requiredTroopsOnMission() && k < int(tools.size()); ++k)
        mission.AssignToolToTroop(tools[size_t(k)], mission.GetTroopBySlot(k));
}

} // namespace korvane
