/*
 * Turns a won mission into a pending reward pack, trying the mission's own recipe first and the
 * fallback recipe second.
 */
#include "rules/DebriefRewards.h"

#include "content/CardDB.h"
#include "core/Utility.h"
#include "rules/CardPack.h"
#include "rules/InstanceMission.h"

namespace korvane {

std::shared_ptr<CardPack> DebriefRewards::CollectRewardPack(const InstanceMission& mission) {
    if (mission.missionTeamResult() != MissionTeamResult::eWon) return nullptr;
    auto pack = CardPack::AssembleCardPack(mission.rewardPackConfigKey());
    if (!pack) {
        Utility::DebugWarning("Reward pack missing for mission " + mission.connectedBaseMission() + " : '" +
                              mission.rewardPackConfigKey() + "' ; using " + kFallbackRewardPackKey);
        pack = CardPack::AssembleCardPack(std::string(kFallbackRewardPackKey));
    }
    // The pack returned is the same object that was queued, so the caller must not queue it again.
    if (pack) CardDB::AddToPendingPacks(pack);
    return pack;
}

} // namespace korvane
