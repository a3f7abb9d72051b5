/*
 * Builds the small world in which missions can be offered, staffed, launched and brought to
 * arrival. A test loads a catalogue of its own missions, fills a mission's slots with Staff or
 * StaffDefault, accepts it, and then moves the clock with Arrive. The catalogue texts are joined
 * to the base fixture's cards, so recipes here may name cards that are defined there.
 */
#pragma once
// Set-up shared by the mission and combat tests: the rules fixture plus troops of every
// suit, machines of every suit, combat recipes and a small campaign.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "content/MissionDB.h"
#include "rules/InstanceMission.h"
#include "rules/ReplicatorDB.h"
#include "rules/RulesRecordKinds.h"
#include "state/Player.h"

namespace korvane::test {

// The last schematic links to a tool that this list does not define, while the other links to the
// pipe that recipes and tests use.
inline const char* kMissionCards = R"({"Cards":[
  {"ID":"brawler","CardType":"Troop","Asset":"a","Suit":"Melee","Low Value":2,"High Value":14,"Gender":"Male"},
  {"ID":"bruiser","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":2,"High Value":14,"Gender":"Female"},
  {"ID":"medic","CardType":"Troop","Asset":"a","Suit":"Support","Low Value":2,"High Value":14,"Gender":"Female"},
  {"ID":"stalker","CardType":"Ashgrid","Asset":"a","Suit":"Melee","Low Value":2,"High Value":14,"BaseName":"Stalker"},
  {"ID":"hive","CardType":"Ashgrid","Asset":"a","Suit":"Support","Low Value":2,"High Value":14,"BaseName":"Hive"},
  {"ID":"schem_slow","CardType":"Schematic","Asset":"a","Low Value":90,"LinkedObject":"pipe","ReplicationCost":3,"BaseName":"Slow Plans"},
  {"ID":"schem_lost","CardType":"Schematic","Asset":"a","Low Value":5,"LinkedObject":"no_such_tool","ReplicationCost":3,"BaseName":"Lost Plans"}
]})";

// There is one candidate for each draw, so chance plays no part: combat_three gives three
// crawlers, combat_one gives one, and reward_small gives a pipe.
inline const char* kMissionPacks = R"({"Packs":[
  {"packname":"combat_three","draw":1,"id":"crawler","weight":1},
  {"packname":"combat_three","draw":2,"id":"crawler","weight":1},
  {"packname":"combat_three","draw":3,"id":"crawler","weight":1},
  {"packname":"combat_one","draw":1,"id":"crawler","weight":1},
  {"packname":"reward_small","draw":1,"id":"pipe","weight":1}
]})";

// A mission object of the content files with the given travel minutes, combat recipe and
// unlock lists.
inline std::string MissionLine(const std::string& id, double minutes, const std::string& combat,
                               const std::string& onWin = "", const std::string& onLoss = "", int supplies = 5,
                               int hidden = 0) {
    // Values are joined in without escaping, so ids and lists must not hold quotes or backslashes.
    // Several unlocks go into one string, separated by commas. The reward is fixed to
    // reward_small; a test that wants another has to edit the text.
    return "{\"id\":\"" + id + "\",\"title\":\"Mission " + id +
           "\",\"campaign\":\"test\",\"type\":\"Combat\",\"graphic\":\"g\",\"description\":\"d\","
           "\"supply_requirements\":" +
           std::to_string(supplies) + ",\"travel_time\":" + std::to_string(minutes) +
           ",\"distance\":1,\"encounter_chance\":50,\"combat_table\":\"" + combat +
           "\",\"combat_hidden_count\":" + std::to_string(hidden) +
           ",\"rewards\":\"reward_small\",\"mission_unlock_success\":\"" + onWin +
           "\",\"mission_unlock_failure\":\"" + onLoss + "\"}";
}

class MissionFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ReplicatorDB::InstallRuntimeHooks();
        RulesRecordKinds::Register();
        // Marks the tutorial steps as done, so tests start in the open game; the tutorial test
        // switches single steps back on.
        store().setFtue_BypassAll(true);
    }

    // The rules fixture's cards plus the ones above, the combat recipes and `missions`.
    void LoadMissionCatalogue(const std::vector<std::string>& missions) {
        // The four databases are emptied first, so a second load in one test starts clean.
        NameDB::InitDB();
        CardDB::InitDB();
        MissionDB::InitDB();
        ReplicatorDB::InitDB();
        NameDB::Add_JSON_To_NameDB_AsNames(kTestNames);
        CardDB::Add_JSON_To_CardDB_AsCards(kTestCards);
        CardDB::Add_JSON_To_CardDB_AsCards(kMissionCards);
        // Sent once, after both card lists are in and before the packs, which name those cards by
        // id.
        CardDB::NotifyBaseCardsLoaded();
        CardDB::Add_JSON_To_CardDB_AsPacks(kMissionPacks);
        CardDB::Add_JSON_Packs_To_CardDB_Finalize();
        std::string list = "[";
        // The comma goes before each object but the first, as JSON allows none at the end.
        for (size_t i = 0; i < missions.size(); ++i) list += (i ? "," : "") + missions[i];
        MissionDB::Add_JSON_To_MissionDB(list + "]");
    }

    // Five alive troops of the given catalogue cards and ranks, put on the mission in order.
    std::vector<std::shared_ptr<InstanceCard>> Staff(InstanceMission& mission,
                                                     const std::vector<std::pair<std::string, int>>& troops) {
        // Cards are returned in slot order if the mission was empty, since assignment takes the
        // first free slot. Assignment refuses silently when the team is full, so a sixth card
        // would be in the list but not on the mission.
        std::vector<std::shared_ptr<InstanceCard>> cards;
        for (const auto& [base, rank] : troops) {
            cards.push_back(GiveAlive(base, rank));
            mission.AssignTroopToMission(cards.back());
        }
        return cards;
    }

    std::vector<std::shared_ptr<InstanceCard>> StaffDefault(InstanceMission& mission) {
        // Slot by slot the suits are Tank, Tank, Support, Melee and Ranged. Tests count on this
        // order when they pick a troop by index and on the mix when they check travel time.
        return Staff(mission, {{"sergeant", 3}, {"bruiser", 3}, {"medic", 3}, {"brawler", 3}, {"rifleman", 3}});
    }

    // Goes a second past the full travel time, counted from now. It moves the clock alone: the
    // mission's stored state stays at travelling until something reads missionState(). Call it
    // after the launch, because before that the full time is still the base time.
    void Arrive(InstanceMission& mission) { _clock->Advance(mission.fullAdjustedTravelTime() + TimeSpan(kTicksPerSecond)); }
};

} // namespace korvane::test
