/*
 * Checks two rules that read the game's state and give one answer from several possible ones.
 * LaunchPrerequisites compares a mission's needs with the stock and the troops at home and reports
 * a single shortage with its size. TutorialProgress goes through the store's flags in a fixed
 * order and returns the first step still needed.
 */
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "rules/LaunchPrerequisites.h"
#include "rules/TutorialProgress.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class LaunchAndTutorialRulesTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        // The last argument makes the mission cost 25 supplies, which the first test counts
        // against.
        LoadMissionCatalogue({MissionLine("m25", 10, "none", "", "", 25)});
    }
};

TEST_F(LaunchAndTutorialRulesTest, SuppliesAreNamedFirstThenThePersonnel) {
    using S = LaunchPrerequisites::eShortage;
    struct Case {
        const char* name;
        int64_t supplies;
        int troopsAtHome;
        int troopsAway;
        S shortage;
        int64_t shortBy;
    };
    // The mission needs 25 supplies and five troops: 25 - 10 = 15 short, then 5 - 3 = 2 short,
    // then 5 - 2 = 3 short with the four away left out. In the first case personnel are short as
    // well, but the supplies alone are named.
    const std::vector<Case> cases = {
        {"both short: supplies first", 10, 3, 0, S::eSupplies, 15},
        {"supplies enough, three at home", 40, 3, 0, S::ePersonnel, 2},
        {"troops away do not count", 40, 2, 4, S::ePersonnel, 3},
        {"exactly enough", 25, 5, 0, S::eNone, 0},
    };
    auto mission = MissionDB::FakeCreateAPossibleOfferedMission("m25");
    std::vector<std::shared_ptr<InstanceCard>> everyone;
    for (const auto& c : cases) {
        // Troops of the previous case would still count as at home, so they are demolished first.
        for (const auto& t : everyone) t->DemolishCard();
        everyone.clear();
        for (int i = 0; i < c.troopsAtHome + c.troopsAway; ++i) everyone.push_back(GiveAlive("brawler", 3));
        for (int i = 0; i < c.troopsAway; ++i) everyone[size_t(i)]->SetOccupied(true);
        Player::Current().setSupplies(c.supplies);
        auto check = LaunchPrerequisites::ForMission(*mission);
        EXPECT_EQ(check.shortage, c.shortage) << c.name;
        EXPECT_EQ(check.shortBy, c.shortBy) << c.name;
    }
}

TEST_F(LaunchAndTutorialRulesTest, TheFirstTutorialStepStillNeededComesFirst) {
    // The fixture bypasses the tutorial: every step is done.
    EXPECT_EQ(TutorialProgress::FirstStepNeeded(store()), eTutorialStep::eNone);
    store().setFtue_needs_enterFirstTroops(true);
    EXPECT_EQ(TutorialProgress::FirstStepNeeded(store()), eTutorialStep::eFirstTroops);
    store().setFtue_needs_enterFirstTools(true);
    // Troops are still needed too; a flag set later wins if its step stands earlier in the order.
    EXPECT_EQ(TutorialProgress::FirstStepNeeded(store()), eTutorialStep::eFirstTools) << "tools before troops";
    store().setFtue_needs_enterFirstCombat(true);
    store().setFtue_needs_enterFirstSupplies(true);
    EXPECT_EQ(TutorialProgress::FirstStepNeeded(store()), eTutorialStep::eFirstCombat);
    store().setFtue_needs_introAndFirstMissionLaunch(true);
    EXPECT_EQ(TutorialProgress::FirstStepNeeded(store()), eTutorialStep::eIntroAndFirstMissionLaunch);
    store().setFtue_needs_introAndFirstMissionLaunch(false);
    store().setFtue_needs_enterFirstCombat(false);
    store().setFtue_needs_enterFirstTools(false);
    // With the first three flags cleared again, supplies and troops are both left, and supplies
    // come first.
    EXPECT_EQ(TutorialProgress::FirstStepNeeded(store()), eTutorialStep::eFirstSupplies);
}

} // namespace
