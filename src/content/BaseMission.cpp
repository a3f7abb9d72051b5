/*
 * Builds catalogue missions: the constructor gives a fresh unique key, and the factory then
 * overwrites it and fills the record from its arguments.
 */
#include "content/BaseMission.h"

#include "core/Utility.h"

namespace korvane {

BaseMission::BaseMission() : _key(Utility::GetNewUIDString()) {}

std::shared_ptr<BaseMission> BaseMission::CreateBaseMission(
    const std::string& key, MissionType type, const std::string& campaign, const std::string& title,
    const std::string& graphic, const std::string& description, int requiredSupplies, TimeSpan travelTime,
    float distance, float encounterChance, const std::string& combatTableKey, int combatHiddenCount,
    const std::string& rewardTableKey, const std::vector<std::string>& successUnlocks,
    const std::vector<std::string>& failureUnlocks) {
    // The factory doesn't set the troop count or the offer time, so each mission made here keeps
    // the header's defaults, 5 troops among them.
    auto m = std::make_shared<BaseMission>();
    m->_key = key;
    m->_missionType = type;
    m->_campaign = campaign;
    m->_title = title;
    m->_missionGraphic = graphic;
    m->_longDescription = description;
    m->_requiredSupplies = requiredSupplies;
    m->_baseTravelTime = travelTime;
    m->_distance = distance;
    m->_encounterChance = encounterChance;
    m->_combatTableKey = combatTableKey;
    m->_combatTableHiddenCount = combatHiddenCount;
    m->_rewardTableKey = rewardTableKey;
    // Entries are appended in the given order; duplicates stay, and an empty list leaves the
    // mission with no unlocks.
    for (const auto& k : successUnlocks) m->_successUnlocks.push_back(Utility::FixForStraySpaces(k));
    for (const auto& k : failureUnlocks) m->_failureUnlocks.push_back(Utility::FixForStraySpaces(k));
    return m;
}

} // namespace korvane
