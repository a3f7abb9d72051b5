// The combat screen played as a player plays it, on the real game: the fight it shows is the
// one the combat rules (and the designers' calculator) decide.
#include "MissionFixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/KorvaneUtility.h"
#include "platform/CanvasGroup.h"
#include "ui/widgets/LocationTarget.h"

using namespace korvane;
using namespace korvane::testing;
using Json = nlohmann::ordered_json;

namespace {

const char* SuitName(Suit s) {
    switch (s) {
    case Suit::Melee: return "Melee";
    case Suit::Tank: return "Tank";
    case Suit::Support: return "Support";
    case Suit::Ranged: return "Ranged";
    }
    return "?";
}

// `korvane-tool combat` on an encounter; its outcome.
Json CalculatorFight(const Json& encounter, const std::string& scratch) {
    std::filesystem::create_directories(scratch);
    const std::string in = scratch + "/encounter.json", out = scratch + "/outcome.json";
    std::ofstream(in) << encounter.dump();
    std::string command = std::string(KORVANE_TOOL_PATH) + " combat < '" + in + "' > '" + out + "'";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << encounter.dump();
    std::ifstream r(out);
    std::stringstream s;
    s << r.rdbuf();
    return Json::parse(s.str(), nullptr, false);
}

class MissionCombatTest : public MissionFixture {
protected:
    // The mission as the calculator reads it, with the orders given.
    Json Encounter(const InstanceMission& m, const std::vector<std::pair<int, int>>& orders) {
        Json e = {{"machines", Json::array()}, {"troops", Json::array()}, {"orders", Json::array()},
                  {"hidden", m.combatHiddenCount()}};
        for (int i = 0; i < m.ashgridCount(); ++i) {
            auto card = m.GetAshgridBySlot(i);
            e["machines"].push_back({{"suit", SuitName(card->suit())}, {"rank", card->rank()}});
        }
        for (int s = 0; s < 5; ++s) {
            auto troop = m.GetTroopBySlot(s);
            Json t = {{"suit", SuitName(troop->suit())}, {"rank", troop->rank()}};
            if (auto tool = m.GetToolBySlot(s)) t["tool"] = tool->rank();
            e["troops"].push_back(t);
        }
        for (auto [t, k] : orders) e["orders"].push_back({t, k});
        return e;
    }
    std::string Scratch() { return dataDir + "/calculator"; }
};

const std::vector<MissionFixture::Member> kTeam = {{"troop_melee_corporal", 6, 4},
                                                   {"troop_ranged_squad_lead", 5, 2},
                                                   {"troop_tank_shieldbearer", 4, 0},
                                                   {"troop_support_medic", 3},
                                                   {"troop_melee_brawler", 2}};

struct Case {
    const char* name;
    const char* mission;
    std::vector<std::pair<int, int>> orders;  // [troop, machine]; -1 returns it to the hand
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One machine and two; won, lost and won with casualties; a hidden machine; orders taken
// back and given again.
const Case kCases[] = {
    {"EveryTroopOnThePod", "1", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
    {"OneTroopAloneOnThePod", "1", {{3, 0}}},
    {"TwoOnEachMachine", "5b", {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"FourOnOneAndOneOnTheOther", "5b", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
    {"AnOrderTakenBackMovesTheOthersUp", "4", {{0, 0}, {1, 0}, {2, 1}, {0, -1}, {3, 1}, {0, 0}}},
    {"TheHiddenMachineAlone", "4", {{4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
};

class ScreenAgainstCalculator : public MissionCombatTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreenAgainstCalculator, TheScreenRecordsTheCalculatorsFight) {
    const Case& c = GetParam();
    OpenGame();
    auto mission = ReadyMission(c.mission, kTeam);
    ASSERT_TRUE(mission);
    ASSERT_GT(mission->ashgridCount(), 0);
    Json expected = CalculatorFight(Encounter(*mission, c.orders), Scratch());
    ASSERT_TRUE(expected.is_object() && expected.contains("result")) << expected.dump();
    ASSERT_TRUE(expected["refused"].empty()) << "every order of the case is one the rules take";
    const int64_t killsBefore = Kills(), completedBefore = Completed();

    OpenCombat(mission);
    for (auto [t, m] : c.orders) Order(t, m);
    Fight();

    EXPECT_EQ(EnumNameString(mission->missionTeamResult()), expected["result"].get<std::string>());
    std::vector<int> killed, retreated, survived;
    for (int s = 0; s < 5; ++s) {
        switch (mission->missionIndividualResults()[size_t(s)]) {
        case MissionIndividualResult::eKilled: killed.push_back(s); break;
        case MissionIndividualResult::eRetreated: retreated.push_back(s); break;
        case MissionIndividualResult::eSurvived: survived.push_back(s); break;
        }
    }
    EXPECT_EQ(Json(killed), expected["killed"]);
    EXPECT_EQ(Json(retreated), expected["retreated"]);
    EXPECT_EQ(Json(survived), expected["survived"]);
    for (int i = 0; i < mission->ashgridCount(); ++i)
        EXPECT_EQ(mission->missionAshgridResults()[size_t(i)], expected["hitPoints"][size_t(i)].get<int>()) << i;
    EXPECT_EQ(Kills() - killsBefore, expected["korvanesKilled"].get<int>());
    EXPECT_EQ(Completed() - completedBefore, 1);
    EXPECT_EQ(mission->storedMissionState(), MissionState::eReadyForDebrief);
    // What the machines' plates show at the end is what they have left.
    for (int i = 0; i < mission->ashgridCount(); ++i) {
        int left = expected["hitPoints"][size_t(i)].get<int>();
        EXPECT_EQ(combat()->korvaneViews()[size_t(i)]->hitPointsText->text(),
                  left > 0 ? std::to_string(left) : std::string("dead"));
    }
    // And the outcome panel says who won.
    EXPECT_EQ(TextOf("Result"), expected["result"] == "eWon" ? "SURVIVED" : "TERMINATED");
}

INSTANTIATE_TEST_SUITE_P(Encounters, ScreenAgainstCalculator, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

} // namespace
