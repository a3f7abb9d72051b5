/*
 * Plays simulated campaigns and judges the results against the balance targets, first for the
 * shipped content and then for a tiny campaign built to miss them. A simulator loads a content
 * folder, RunOne or RunMany produces run records, BalanceReport sums them up by style, and
 * BalanceTargets returns one line for each target missed. The policy that gives combat orders is
 * also tried alone, by playing its orders out in the real combat rules. A simulator has to report
 * ready before it is used to run anything.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "rules/MissionCombat.h"
#include "sim/BalancePolicy.h"
#include "sim/BalanceReport.h"
#include "sim/BalanceSimulator.h"
#include "sim/BalanceTargets.h"
#include "support/TestFiles.h"

using namespace korvane;

namespace {

std::string ShippedContent() { return std::string(KORVANE_SOURCE_DIR) + "/assets/content"; }

// Used for failure messages, so that a failed check prints each problem on a line of its own.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The shipped campaign keeps its balance: a few seeds of every style, every target judged.
// A content change that loses a target fails here with the tables that show why.
TEST(BalanceSimulator, TheShippedContentMeetsTheBalanceTargets) {
    BalanceSimulator simulator(ShippedContent());
    // Stops here if the content did not load, as the runs and the content check below would have
    // nothing to judge.
    ASSERT_TRUE(simulator.ready()) << Lines(simulator.problems());
    SimulationOptions options;
    options.seeds = 16;
    options.workers = 4;
    std::vector<RunRecord> runs;
    std::string failure;
    ASSERT_TRUE(simulator.RunMany(options, runs, failure)) << failure;
    // No styles are named in the options, so all four are played: 4 styles with 16 seeds each make
    // 64 runs.
    ASSERT_EQ(runs.size(), 4u * 16u);
    BalanceReport report = BalanceReport::Summarise(runs, options);
    auto missed = BalanceTargets::CheckRuns(report);
    // CheckContent takes no argument because it judges the content currently loaded, here by the
    // simulator above. Its misses join those of the runs, so a single failure lists both.
    for (auto& m : BalanceTargets::CheckContent()) missed.push_back(m);
    EXPECT_TRUE(missed.empty()) << Lines(missed) << report.Text();
    for (const auto& s : report.styles) EXPECT_EQ(s.modelWarnings, 0) << s.style << ": the model warned";
}

TEST(BalanceSimulator, ARunReplaysForItsSeedInAnyWorker) {
    BalanceSimulator simulator(ShippedContent());
    ASSERT_TRUE(simulator.ready()) << Lines(simulator.problems());
    // Comparing the JSON text compares everything a record writes out, not just a few chosen
    // results.
    std::string first = simulator.RunOne("careless", 7, 5, 15.0).ToJSON();
    EXPECT_EQ(simulator.RunOne("careless", 7, 5, 15.0).ToJSON(), first);
    // Guards against a seed that is ignored, with which the repeat above would pass just as well.
    EXPECT_NE(simulator.RunOne("careless", 8, 5, 15.0).ToJSON(), first);

    SimulationOptions options;
    options.days = 4;
    options.seeds = 3;
    options.styles = {"three-a-day", "careless"};
    std::vector<RunRecord> here, spread;
    std::string failure;
    options.workers = 1;
    ASSERT_TRUE(simulator.RunMany(options, here, failure)) << failure;
    // The same runs again, now shared among three workers. Neither a run's outcome nor its place
    // in the list may depend on which worker finishes first.
    options.workers = 3;
    ASSERT_TRUE(simulator.RunMany(options, spread, failure)) << failure;
    ASSERT_EQ(here.size(), 6u);
    ASSERT_EQ(spread.size(), 6u);
    for (size_t i = 0; i < here.size(); ++i) EXPECT_EQ(spread[i].ToJSON(), here[i].ToJSON()) << "run " << i;
    // Runs are ordered by style, then by seed from 1. Three seeds of three-a-day fill places 0 to
    // 2, so place 3 is the first careless run.
    EXPECT_EQ(here[3].style, "careless");
    EXPECT_EQ(here[3].seed, 1u);
}

TEST(BalanceSimulator, AnUnknownStyleOrContentIsRefused) {
    {
        BalanceSimulator simulator(ShippedContent());
        SimulationOptions options;
        options.styles = {"reckless"};
        std::vector<RunRecord> runs;
        std::string failure;
        // A style that is not known must fail the whole call and be named in the message, not be
        // skipped.
        EXPECT_FALSE(simulator.RunMany(options, runs, failure));
        EXPECT_NE(failure.find("reckless"), std::string::npos) << failure;
    }
    // Making a simulator on a folder that does not exist must not fail by itself. It shows in
    // ready().
    BalanceSimulator nowhere("/nonexistent/content");
    EXPECT_FALSE(nowhere.ready());
}

// The sensible player's orders, tried against the fights they are for.
TEST(BalanceSimulator, TheSensiblePlayerSplitsTheTeamToWin) {
    // One fight as the player sees it, with what the orders should lead to. Winnable means that
    // the policy's own orders win, not merely that some orders could.
    struct Case {
        const char* name;
        std::vector<CombatSight::Troop> troops;
        std::vector<CombatSight::Machine> machines;
        bool tutorial;
        int expectedAttackers;  // -1: any number
        bool winnable;
    };
    using T = CombatSight::Troop;
    using M = CombatSight::Machine;
    const std::vector<Case> cases = {
        // Rangers shred the Support machine, the Support troops the Tank: only the split wins.
        {"split",
         {T{true, Suit::Ranged, 6, -1}, T{true, Suit::Support, 8, -1}, T{true, Suit::Support, 8, -1},
          T{true, Suit::Support, 6, -1}, T{true, Suit::Ranged, 0, -1}},
         {M{false, Suit::Support, 1}, M{false, Suit::Tank, 3}},
         false, 5, true},
        {"first combat",
         {T{true, Suit::Melee, 3, -1}, T{true, Suit::Ranged, 5, 2}, T{true, Suit::Tank, 2, -1},
          T{true, Suit::Support, 1, -1}, T{true, Suit::Melee, 0, -1}},
         {M{false, Suit::Support, 0}},
         true, 3, true},
        // An ace machine against a team of twos: one troop goes, the others stay in the hand.
        {"hopeless",
         {T{true, Suit::Melee, 0, -1}, T{true, Suit::Melee, 0, -1}, T{true, Suit::Melee, 1, -1},
          T{true, Suit::Melee, 0, -1}, T{true, Suit::Melee, 0, -1}},
         {M{false, Suit::Tank, 12}},
         false, 1, false},
    };
    auto policy = BalancePolicy::Create("daily");
    ASSERT_NE(policy, nullptr);
    for (const auto& c : cases) {
        CombatSight sight{c.troops, c.machines, c.tutorial};
        PlayerMind mind;
        auto orders = policy->CombatOrders(sight, mind);
        // There is one order for each troop, in the same sequence, which lets the loop below use
        // the index as the troop's slot.
        ASSERT_EQ(orders.size(), c.troops.size()) << c.name;
        std::vector<MissionCombat::Troop> troops;
        for (const auto& t : c.troops) troops.push_back({Guid(), t.suit, t.rank, t.toolRank});
        std::vector<MissionCombat::Machine> machines;
        for (const auto& m : c.machines) machines.push_back({m.suit, m.rank});
        MissionCombat fight(troops, machines, 0, c.tutorial);
        // The intro is finished before any troop is chosen.
        fight.FinishIntro();
        for (size_t s = 0; s < orders.size(); ++s) {
            // A negative order keeps the troop in the hand. Any other value is the index of the
            // machine it attacks.
            if (orders[s] < 0) continue;
            // The troop is picked first and its target second, so the two calls must stay in this
            // order for each pair.
            fight.ChooseCombatant(int(s));
            fight.ChooseKorvane(orders[s]);
        }
        // Counted before the fight is started, while the choices are still as they were ordered.
        if (c.expectedAttackers >= 0) {
            EXPECT_EQ(fight.CountTotalAttackers(), c.expectedAttackers) << c.name;
        }
        ASSERT_TRUE(fight.SelectCombat()) << c.name << ": the orders must start the fight";
        EXPECT_EQ(fight.result() == MissionTeamResult::eWon, c.winnable) << c.name;
    }
    // A face-down machine is never read: the orders are the same whatever it is.
    CombatSight hidden{cases[0].troops, {M{false, Suit::Support, 1}, M{true, Suit::Melee, 0}}, false};
    // Both sights match except for the second machine, which is face down in each: a Melee 0 in
    // one and a Tank 12 in the other. Orders that differ would mean the policy had looked at it.
    CombatSight other = hidden;
    other.machines[1] = M{true, Suit::Tank, 12};
    PlayerMind mind;
    EXPECT_EQ(policy->CombatOrders(hidden, mind), policy->CombatOrders(other, mind));
}

// A small campaign that misses the content targets, and reports that miss the run targets.
class BalanceTargetsTest : public ::testing::Test {
protected:
    // The folder name joins the process id with a counter, so neither side-by-side processes nor
    // two tests in one process share files.
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("korvane_targets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(_dir);
        using test_files::WriteFile;
        WriteFile(_dir / "manifest.json",
                  R"({"names":["names.json"],"cards":["cards.json"],"packs":["packs.json"],"missions":["missions.json"]})");
        WriteFile(_dir / "names.json", R"([{"First":"Ada","Gender":"Female"},{"Middle":"Q"},{"Last":"Stone"}])");
        // The two schematics for the same club differ in Low Value: 5 is quick enough to miss the
        // target, while 90 passes. The later check expects only club_plans to be reported.
        WriteFile(_dir / "cards.json", R"([
          {"ID":"medic","CardType":"Troop","Asset":"a","Suit":"Support","Low Value":5,"High Value":9,"Gender":"Female","Leader":true},
          {"ID":"hound","CardType":"Ashgrid","Asset":"a","Suit":"Melee","Low Value":2,"High Value":3,"BaseName":"Hound"},
          {"ID":"club","CardType":"Tool","Asset":"a","Low Value":3},
          {"ID":"club_plans","CardType":"Schematic","Asset":"a","Low Value":5,"LinkedObject":"club","ReplicationCost":1},
          {"ID":"slow_plans","CardType":"Schematic","Asset":"a","Low Value":90,"LinkedObject":"club","ReplicationCost":1},
          {"ID":"mre_crate","CardType":"Supplies","Asset":"a","Low Value":20,"High Value":30}])");
        // Each of the draws 1 to 6 lists medic as its one candidate, so the starting troops are
        // not left to chance. The comma ending each piece joins it to the text added after the
        // loop.
        std::string packs = "[";
        for (int d = 1; d <= 6; ++d)
            packs += R"({"packname":"initial_player_1","draw":)" + std::to_string(d) + R"(,"id":"medic","weight":1},)";
        packs += R"({"packname":"combat_hound","draw":1,"id":"hound","weight":1},
                    {"packname":"reward","draw":1,"id":"mre_crate","weight":1}])";
        WriteFile(_dir / "packs.json", packs);
        // Fills in the fields that matter here, the fight, the supply cost and what a loss
        // unlocks, and keeps the others fixed. Nothing is escaped, so the arguments must not
        // contain quotes.
        auto mission = [](const std::string& id, const std::string& combat, int cost, const std::string& onLoss) {
            return R"({"id":")" + id + R"(","title":"t","campaign":"c","type":"Combat","graphic":"g","description":"d",)" +
                   R"("supply_requirements":)" + std::to_string(cost) +
                   R"(,"travel_time":1,"distance":1,"encounter_chance":0,"combat_table":")" + combat +
                   R"(","combat_hidden_count":0,"rewards":"reward","mission_unlock_success":"","mission_unlock_failure":")" +
                   onLoss + R"("})";
        };
        // Mission 3 unlocks both 2b and 4 on a loss. One usable way back is enough, so it passes
        // although mission 4 is itself a miss.
        WriteFile(_dir / "missions.json", "[" + mission("1", "combat_hound", 5, "1") + "," +
                                              mission("2", "combat_hound", 10, "2b") + "," +
                                              mission("3", "combat_hound", 10, "2b, 4") + "," +
                                              mission("4", "combat_hound", 4, "2b") + "," +
                                              mission("2b", "none", 5, "") + "]");
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::filesystem::path _dir;
};

TEST_F(BalanceTargetsTest, ContentWithoutAWayBackOrWithQuickSchematicsMissesTheTargets) {
    BalanceSimulator simulator(_dir.string());
    ASSERT_TRUE(simulator.ready()) << Lines(simulator.problems());
    auto missed = BalanceTargets::CheckContent();
    // Mission 1 only leads back into its own fight; 2 and 3 have 2b; 4 costs less than 2b.
    ASSERT_EQ(missed.size(), 3u) << Lines(missed);
    // The space after the number keeps mission 1 from matching a longer id that begins with 1.
    EXPECT_NE(missed[0].find("mission 1 "), std::string::npos) << missed[0];
    EXPECT_NE(missed[1].find("mission 4 "), std::string::npos) << missed[1];
    EXPECT_NE(missed[2].find("club_plans"), std::string::npos) << missed[2];

    // The simulator plays this campaign too.
    RunRecord run = simulator.RunOne("daily", 3, 2, 15.0);
    // At least one launch of mission 1 shows that the small campaign was really played and not
    // merely loaded.
    EXPECT_GE(run.missions["1"].launched, 1);
    // The run lasts two days, and supplies are noted once for each.
    EXPECT_EQ(run.suppliesByDay.size(), 2u);
}

TEST_F(BalanceTargetsTest, ReportsThatMissTheRunTargetsSayWhich) {
    BalanceSimulator simulator(_dir.string());
    ASSERT_TRUE(simulator.ready()) << Lines(simulator.problems());
    BalanceReport good;
    good.options.days = 14;
    StyleSummary daily;
    daily.style = "daily";
    daily.reachedMissionFiveByDayTwo = 0.97;
    daily.supplyChoiceDays = 0.2;
    // The figures are launches, wins and losses: 20 of 30 is 66.7%, which passes.
    daily.missions["1"] = {30, 20, 10};
    daily.missions["2b"] = {30, 0, 30};  // no fight: not judged
    StyleSummary careless;
    careless.style = "careless";
    // A streak of one is still accepted. The bad report raises it to two, which is a miss.
    careless.longestUnableStreak = 1;
    careless.missions["1"] = {30, 1, 29};  // careless teams are not judged
    good.styles = {daily, careless};
    EXPECT_TRUE(BalanceTargets::CheckRuns(good).empty()) << Lines(BalanceTargets::CheckRuns(good));

    // Starts as a copy of the passing report, so each miss can come only from a value changed
    // below.
    BalanceReport bad = good;
    bad.styles[0].reachedMissionFiveByDayTwo = 0.9;
    bad.styles[0].supplyChoiceDays = 0.0;
    // Here 11 of 30 launches are won, 36.67%, which the message rounds to 36.7%.
    bad.styles[0].missions["1"] = {30, 11, 19};
    bad.styles[0].means[size_t(eRunCount::eDaysShortOfSupplies)] = 2.0;
    bad.styles[1].longestUnableStreak = 2;
    auto missed = BalanceTargets::CheckRuns(bad);
    // Must stop the test on a mismatch, because the loop below uses the same index for the five
    // expected texts.
    ASSERT_EQ(missed.size(), 5u) << Lines(missed);
    // Listed in the order the misses are reported, not in the order the values were changed.
    const char* expected[] = {"mission 5 by the end of day 2", "supplies do not matter", "mission 1 is won 36.7%",
                              "for want of supplies", "careless player"};
    for (size_t i = 0; i < missed.size(); ++i)
        EXPECT_NE(missed[i].find(expected[i]), std::string::npos) << missed[i];
}

} // namespace
