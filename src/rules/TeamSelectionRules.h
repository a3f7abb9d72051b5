#pragma once
#include <memory>
#include <vector>

namespace korvane {

class InstanceCard;
class InstanceMission;

// The deals of the team selection screen, as rules: who may be offered as leader, how many
// leaders and volunteers are dealt, and the random hand-out of tools when the team is done.
// The screen and the balance simulator both deal through these; the picks are the player's.
class TeamSelectionRules {
public:
    static constexpr int kLeaderPoolSizes[] = {2, 3, 4};
    static constexpr int kVolunteerPoolSizes[] = {6, 7, 8};

    // The available leaders; without any, the upper half by rank of the available troops
    // (the odd one included) when there are more than two, else all of them.
    static std::vector<std::shared_ptr<InstanceCard>> LeaderCandidates();
    // Two to four distinct candidates at random (all of them when fewer exist).
    static std::vector<std::shared_ptr<InstanceCard>> DealLeaders();
    // Six to eight distinct available troops other than the leader, at random.
    static std::vector<std::shared_ptr<InstanceCard>> DealVolunteers(const InstanceCard& leader);
    // The forward button: up to five distinct available tools at random, the k-th to the
    // troop in slot k. Nothing happens unless the mission is fully staffed.
    static void HandOutTools(InstanceMission& mission);
};

} // namespace korvane
