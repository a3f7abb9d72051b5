/*
 * Launches one mission for a script: finds the offer, checks that it can be launched, picks the
 * troops, then hands the team over and accepts the mission. Each check that fails fills why and
 * returns before the mission's team is touched. After the last check nothing can refuse any more.
 */
#include "shell/driver/ScriptStaging.h"

#include <algorithm>

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/LaunchPrerequisites.h"
#include "rules/TeamSelectionRules.h"

namespace korvane {

bool ScriptStaging::LaunchMission(const std::string& key, const std::vector<std::string>& troopCards,
                                  std::string& why) {
    std::shared_ptr<InstanceMission> mission;
    for (auto& m : MissionDB::GetOfferedMissions())
        if (m->connectedBaseMission() == key) {
            mission = m;
            break;
        }
    if (!mission) {
        why = "no offer of mission " + key;
        return false;
    }
    auto check = LaunchPrerequisites::ForMission(*mission);
    if (check.shortage != LaunchPrerequisites::eShortage::eNone) {
        why = std::string(check.shortage == LaunchPrerequisites::eShortage::eSupplies ? "supplies" : "troops") +
              " short by " + std::to_string(check.shortBy);
        return false;
    }
    if (int(troopCards.size()) != mission->requiredTroopsOnMission()) {
        why = "mission " + key + " takes " + std::to_string(mission->requiredTroopsOnMission()) + " troops";
        return false;
    }
    // The team is gathered aside, so a missing third troop ends the call with the offer's own team
    // still in place.
    std::vector<std::shared_ptr<InstanceCard>> team;
    auto free = CardDB::GetAvailableTroops();
    for (const std::string& card : troopCards) {
        auto it = std::find_if(free.begin(), free.end(), [&](const std::shared_ptr<InstanceCard>& t) {
            // The second test keeps one troop out of two slots: a card listed twice needs two free
            // troops with that key.
            return t->basecardkey() == card && std::find(team.begin(), team.end(), t) == team.end();
        });
        if (it == free.end()) {
            why = "no free troop " + card;
            return false;
        }
        team.push_back(*it);
    }
    mission->ClearTeamMembers();
    for (auto& t : team) mission->AssignTroopToMission(t);
    TeamSelectionRules::HandOutTools(*mission);
    MissionDB::AcceptMission(mission);
    return true;
}

} // namespace korvane
