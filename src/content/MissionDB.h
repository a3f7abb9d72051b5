#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/BaseMission.h"
#include "core/Utility.h"

namespace korvane {

template <class T>
class GuidDictionary;

// The mission catalogue and (runtime side) the player's missions and offers.
class MissionDB {
public:
    // --- Mission catalogue ---
    static Utility::ConditionalDebug DEBUG_MISSIONS;
    static Utility::ConditionalDebug DEBUG_MISSIONDB_JSON;

    static constexpr const char* inblock_Missions = "Missions";
    static constexpr const char* inkey_Key = "id";
    static constexpr const char* inkey_Title = "title";
    static constexpr const char* inkey_Campaign = "campaign";
    static constexpr const char* inkey_Type = "type";
    static constexpr const char* inkey_Graphic = "graphic";
    static constexpr const char* inkey_Description = "description";
    static constexpr const char* inkey_RequiredSupplies = "supply_requirements";
    static constexpr const char* inkey_TravelTime = "travel_time";
    static constexpr const char* inkey_Distance = "distance";
    static constexpr const char* inkey_EncounterChance = "encounter_chance";
    static constexpr const char* inkey_CombatTableKey = "combat_table";
    static constexpr const char* inkey_CombatTableHiddenCount = "combat_hidden_count";
    static constexpr const char* inkey_RewardTableKey = "rewards";
    static constexpr const char* inkey_successUnlock = "mission_unlock_success";
    static constexpr const char* inkey_failureUnlock = "mission_unlock_failure";

    static const std::vector<std::string> keysRequiredAll;
    static std::map<std::string, std::shared_ptr<BaseMission>> allBaseMissions;
    // Keys in the order they were first added (for listings and checks).
    static std::vector<std::string> baseMissionOrder;

    static void InitDB();
    static bool initialized() { return _initialized; }
    static void Add_JSON_To_MissionDB(const std::string& text);
    static std::shared_ptr<BaseMission> ParseJSONObjectListOneLineToMissions(const nlohmann::ordered_json& value);
    static MissionType ParseObjectToMissionType(const nlohmann::ordered_json& value, bool& valid);
    static float ParseObjectToEncounterChance(const nlohmann::ordered_json& value, bool& valid);
    static void UpdateMission(const std::shared_ptr<BaseMission>& mission);
    static bool BaseMissionExists(const std::string& key);
    static const BaseMission* GetBaseMission(const std::string& key);

    // Empties the catalogue and clears the init flag (tests, tools).
    static void ResetCatalogue();

    // --- The player's missions ---
    // (runtime side; defined in src/rules)
    using MissionCollection = GuidDictionary<InstanceMission>;

    // The player's missions, in the store, in the order they were offered.
    static std::shared_ptr<MissionCollection> allInstanceMissions();
    static void allInstanceMissions(const std::shared_ptr<MissionCollection>& value);
    // Creates the collection empty when the store has none (called by InitDB).
    static void InitPlayerMissions();

    // Inserts or replaces (a replaced mission keeps its place).
    static void UpdateMission(const std::shared_ptr<InstanceMission>& mission);
    static bool InstanceMissionExists(const Guid& key);
    static std::shared_ptr<InstanceMission> GetInstanceMission(const Guid& key);
    // State brought up to date, eOffered.
    static std::vector<std::shared_ptr<InstanceMission>> GetOfferedMissions();
    // Stored state travelling, ready for action or ready for debrief.
    static std::vector<std::shared_ptr<InstanceMission>> GetInProgressMissions();
    static void AcceptMission(const std::shared_ptr<InstanceMission>& acceptedMission);
    // A new offered instance of the catalogue mission; null (with a warning) for a key the
    // catalogue lacks.
    static std::shared_ptr<InstanceMission> FakeCreateAPossibleOfferedMission(const std::string& key);
    static std::shared_ptr<InstanceMission> FakeCreateAPossibleOfferedMission();
    static void DebugSkipTravelTime();

private:
    static bool _initialized;
};

} // namespace korvane
