/*
 * Tests how leaders, volunteers and tools are picked for a mission team. Each test gives the
 * player alive cards, marks some occupied to stand for cards away on a mission, and then reads
 * what the rules return or put into the mission's slots. Where the rules deal a hand, the result
 * may differ from call to call, so those checks mostly repeat the deal and test its size, its
 * members and that no card comes twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MissionTestSupport.h"
#include "rules/TeamSelectionRules.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class TeamSelectionRulesTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        // One mission is enough here: the tool test asks for it by its name, and the other tests
        // need only the cards.
        LoadMissionCatalogue({MissionLine("calm", 30, "none")});
    }

    // Cards come back in the order of the ranks given, so a test can pick one by index:
    // Troops("brawler", {1, 2, 3, 4, 5})[2] is the troop of rank 3.
    std::vector<std::shared_ptr<InstanceCard>> Troops(const std::string& base, const std::vector<int>& ranks) {
        std::vector<std::shared_ptr<InstanceCard>> out;
        for (int r : ranks) out.push_back(GiveAlive(base, r));
        return out;
    }

    // A multiset ignores the order of the cards but still counts equal ranks separately.
    static std::multiset<int> Ranks(const std::vector<std::shared_ptr<InstanceCard>>& cards) {
        std::multiset<int> out;
        for (const auto& c : cards) out.insert(c->rank());
        return out;
    }
};

TEST_F(TeamSelectionRulesTest, WithoutLeadersTheUpperHalfByRankMayLead) {
    struct Case {
        std::vector<int> ranks;
        std::multiset<int> candidates;
    };
    const std::vector<Case> cases = {
        {{5, 12, 0, 10, 3, 9, 2}, {12, 10, 9, 5}},  // seven: the four highest, the odd one included
        {{4, 7, 1}, {7, 4}},                        // three: two
        {{3, 8}, {3, 8}},                           // two or fewer: all of them
    };
    std::vector<std::shared_ptr<InstanceCard>> earlier;
    for (const auto& c : cases) {
        // The troops of the cases before are away on a mission.
        for (const auto& t : earlier) t->SetOccupied(true);
        // Had the earlier troops stayed free, the second case would find the first one's rank 12
        // above its own 7.
        earlier = Troops("brawler", c.ranks);
        EXPECT_EQ(Ranks(TeamSelectionRules::LeaderCandidates()), c.candidates) << c.ranks.size() << " troops";
        for (int deal = 0; deal < 20; ++deal) {
            auto dealt = TeamSelectionRules::DealLeaders();
            // Two to four leaders are dealt, capped by the candidates: with two candidates the
            // deal must be exactly two, with four it may be two, three or four.
            EXPECT_GE(dealt.size(), std::min<size_t>(2, c.candidates.size()));
            EXPECT_LE(dealt.size(), std::min<size_t>(4, c.candidates.size()));
            std::set<InstanceCard*> distinct;
            for (const auto& d : dealt) {
                distinct.insert(d.get());
                // Ranks are unique within a case, so a rank is enough to tell which troop was
                // dealt.
                EXPECT_TRUE(c.candidates.count(d->rank())) << "rank " << d->rank() << " was dealt";
            }
            EXPECT_EQ(distinct.size(), dealt.size());
        }
    }
}

TEST_F(TeamSelectionRulesTest, OnlyFreeLeadersAreCandidatesWhenThereAreAny) {
    Troops("brawler", {12, 11, 10});
    // The sergeants' rank 3 is far below the brawlers', so a choice by rank alone would fail here.
    auto leaders = Troops("sergeant", {3, 3});
    leaders[0]->SetOccupied(true);
    auto candidates = TeamSelectionRules::LeaderCandidates();
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0], leaders[1]);
    // One candidate leaves nothing to chance, so the deal can be compared exactly.
    EXPECT_EQ(TeamSelectionRules::DealLeaders(), candidates);
}

TEST_F(TeamSelectionRulesTest, VolunteersAreOtherFreeTroopsSixToEightOfThem) {
    auto five = Troops("brawler", {1, 2, 3, 4, 5});
    auto volunteers = TeamSelectionRules::DealVolunteers(*five[2]);
    EXPECT_EQ(Ranks(volunteers), (std::multiset<int>{1, 2, 4, 5})) << "five troops: the other four, all of them";

    // Seven of these eight medics are free; with the four other brawlers that makes eleven
    // possible volunteers, more than the largest hand of eight.
    auto more = Troops("medic", {6, 7, 8, 9, 10, 11, 12, 0});
    more[0]->SetOccupied(true);
    std::set<size_t> sizes;
    for (int deal = 0; deal < 60; ++deal) {
        auto v = TeamSelectionRules::DealVolunteers(*five[0]);
        sizes.insert(v.size());
        std::set<InstanceCard*> distinct;
        for (const auto& c : v) {
            distinct.insert(c.get());
            EXPECT_NE(c, five[0]) << "the leader is never a volunteer";
            EXPECT_FALSE(c->occupied());
        }
        EXPECT_EQ(distinct.size(), v.size());
    }
    // Over the sixty deals each of the three sizes must turn up, and no other.
    EXPECT_EQ(sizes, (std::set<size_t>{6, 7, 8}));
}

TEST_F(TeamSelectionRulesTest, ToolsGoToTheFirstSlotsOfAFullTeamOnly) {
    auto m = MissionDB::FakeCreateAPossibleOfferedMission("calm");
    auto team = Troops("brawler", {1, 2, 3, 4});
    for (const auto& t : team) m->AssignTroopToMission(t);
    std::vector<std::shared_ptr<InstanceCard>> tools = {GiveAlive("pipe"), GiveAlive("pipe"), GiveAlive("pipe"),
                                                        GiveAlive("pipe")};
    tools[3]->SetOccupied(true);  // on another mission
    TeamSelectionRules::HandOutTools(*m);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(m->GetToolBySlot(s), nullptr) << "four troops: no tools yet";

    // The fifth troop completes the team, which is what the tools were waiting for.
    m->AssignTroopToMission(GiveAlive("medic", 5));
    ASSERT_TRUE(m->missionFullyStaffed());
    TeamSelectionRules::HandOutTools(*m);
    std::set<InstanceCard*> handed;
    for (int s = 0; s < 3; ++s) {
        ASSERT_NE(m->GetToolBySlot(s), nullptr) << "slot " << s;
        handed.insert(m->GetToolBySlot(s).get());
    }
    // Comparing cards by pointer shows that no pipe was put into two slots.
    EXPECT_EQ(handed.size(), 3u);
    EXPECT_FALSE(handed.count(tools[3].get())) << "a tool on another mission stays there";
    EXPECT_EQ(m->GetToolBySlot(3), nullptr);
    EXPECT_EQ(m->GetToolBySlot(4), nullptr);
}

} // namespace
