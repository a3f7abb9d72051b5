/*
 * Takes missions from arrival through debrief and checks which reward pack is collected. Arrived
 * offers, staffs, launches and lands a mission; each test then resolves it, completes the debrief
 * and calls CollectRewardPack. A win queues the pack among the pending ones, a loss gives null,
 * and an unknown recipe falls back to a fixed pack.
 */
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "core/LogCapture.h"
#include "rules/CardPack.h"
#include "rules/DebriefRewards.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class DebriefRewardsTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        std::string unknownReward = MissionLine("lost_reward", 10, "none");
        // The count 12 is the length of reward_small, which MissionLine writes into each mission.
        // If that name changed there, find would fail and replace would throw.
        unknownReward.replace(unknownReward.find("reward_small"), 12, "no_such_reward");
        LoadMissionCatalogue({MissionLine("calm", 10, "none"), MissionLine("fight", 10, "combat_one"), unknownReward});
    }

    std::shared_ptr<InstanceMission> Arrived(const std::string& key) {
        auto m = MissionDB::FakeCreateAPossibleOfferedMission(key);
        StaffDefault(*m);
        MissionDB::AcceptMission(m);
        Arrive(*m);
        // Reading the state is more than a check: it moves the stored state on from travelling.
        EXPECT_EQ(m->missionState(), MissionState::eReadyForAction);
        return m;
    }
};

TEST_F(DebriefRewardsTest, AWonMissionQueuesItsRewardPack) {
    auto m = Arrived("calm");
    m->UpdateForNoCombat();
    m->UpdateForCompletedDebrief();
    auto pack = DebriefRewards::CollectRewardPack(*m);
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(CardDB::pendingRewardPacks()->size(), 1u);
    EXPECT_EQ(CardDB::pendingRewardPacks()->front(), pack);
    ASSERT_EQ(pack->cardsRemainingInPack.size(), 1u);
    EXPECT_EQ(CardDB::GetInstanceCard(pack->cardsRemainingInPack[0])->basecardkey(), "pipe");
}

TEST_F(DebriefRewardsTest, ALostMissionGivesNothing) {
    auto m = Arrived("fight");
    // The one machine keeps 5 hit points, and the team has lost.
    m->UpdateForCompletedCombat({}, {}, {5}, MissionTeamResult::eLost);
    m->UpdateForCompletedDebrief();
    EXPECT_EQ(DebriefRewards::CollectRewardPack(*m), nullptr);
    EXPECT_TRUE(CardDB::pendingRewardPacks()->empty());
}

TEST_F(DebriefRewardsTest, AnUnknownRewardRecipeGivesTheThreeMixedPack) {
    auto m = Arrived("lost_reward");
    m->UpdateForNoCombat();
    m->UpdateForCompletedDebrief();
    LogCapture log;
    auto pack = DebriefRewards::CollectRewardPack(*m);
    ASSERT_NE(pack, nullptr);
    // The unknown name is logged, so a misspelt recipe in the content can be traced although the
    // player still gets a pack.
    EXPECT_TRUE(log.HasWarningContaining("no_such_reward"));
    ASSERT_EQ(pack->cardsRemainingInPack.size(), 3u) << "two troops and a crate";
    // The crate comes first in the pack, ahead of the troops.
    EXPECT_EQ(CardDB::GetInstanceCard(pack->cardsRemainingInPack[0])->cardtype(), CardType::Supplies);
    EXPECT_EQ(CardDB::GetInstanceCard(pack->cardsRemainingInPack[1])->cardtype(), CardType::Troop);
    EXPECT_EQ(CardDB::pendingRewardPacks()->size(), 1u);
}

} // namespace
