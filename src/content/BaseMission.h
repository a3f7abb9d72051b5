#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/EnumNames.h"

namespace korvane {

class InstanceMission;

// The kind of a mission; carried for the debug log, no rule depends on it.
enum class MissionType { INVALID = 0, Combat = 1, Supplies = 2, Loot = 3, Troop = 4, Recon = 5, Hunt = 6 };
KORVANE_ENUM_NAMES(MissionType, KORVANE_ENUM_ENTRY(MissionType, INVALID), KORVANE_ENUM_ENTRY(MissionType, Combat),
                   KORVANE_ENUM_ENTRY(MissionType, Supplies), KORVANE_ENUM_ENTRY(MissionType, Loot),
                   KORVANE_ENUM_ENTRY(MissionType, Troop), KORVANE_ENUM_ENTRY(MissionType, Recon),
                   KORVANE_ENUM_ENTRY(MissionType, Hunt))

// One mission of the catalogue, set once when it is made.
class BaseMission {
public:
    BaseMission();

    const std::string& key() const { return _key; }
    MissionType missionType() const { return _missionType; }
    const std::string& campaign() const { return _campaign; }
    const std::string& title() const { return _title; }
    const std::string& missionGraphicKey() const { return _missionGraphic; }
    const std::string& longDescription() const { return _longDescription; }
    int requiredTroopsOnMission() const { return _requiredTroopsOnMission; }
    int requiredSupplies() const { return _requiredSupplies; }
    TimeSpan offerTime() const { return _offerTime; }
    TimeSpan baseTravelTime() const { return _baseTravelTime; }
    float distance() const { return _distance; }
    float randomEncounterChance() const { return _encounterChance; }
    const std::string& combatPackConfigKey() const { return _combatTableKey; }
    int combatHiddenCount() const { return _combatTableHiddenCount; }
    const std::string& rewardPackConfigKey() const { return _rewardTableKey; }
    const std::vector<std::string>& successUnlocks() const { return _successUnlocks; }
    const std::vector<std::string>& failureUnlocks() const { return _failureUnlocks; }

    // The Ashgrid machines a mission meets at most; a combat recipe's further cards are drawn
    // but never met.
    static constexpr int kMaxAshgridMet = 2;

    // Unlock entries are copied with their stray blanks removed.
    static std::shared_ptr<BaseMission> CreateBaseMission(
        const std::string& key, MissionType type, const std::string& campaign, const std::string& title,
        const std::string& graphic, const std::string& description, int requiredSupplies, TimeSpan travelTime,
        float distance, float encounterChance, const std::string& combatTableKey, int combatHiddenCount,
        const std::string& rewardTableKey, const std::vector<std::string>& successUnlocks,
        const std::vector<std::string>& failureUnlocks);

    // A new player mission of this record. Defined with the missions (src/rules).
    std::shared_ptr<InstanceMission> CreateMissionInstance() const;

private:
    std::string _key;
    MissionType _missionType = MissionType::INVALID;
    std::string _campaign;
    std::string _title;
    std::string _missionGraphic;
    std::string _longDescription;
    int _requiredTroopsOnMission = 5;
    int _requiredSupplies = 5;
    TimeSpan _offerTime;
    TimeSpan _baseTravelTime = TimeSpan(kTicksPerHour);
    float _distance = 0.0f;
    float _encounterChance = 0.0f;
    std::string _combatTableKey;
    int _combatTableHiddenCount = 0;
    std::string _rewardTableKey;
    std::vector<std::string> _successUnlocks;
    std::vector<std::string> _failureUnlocks;
};

} // namespace korvane
