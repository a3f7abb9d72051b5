/*
 * Runs the tool's combat command as a child process, with a fight as JSON on stdin, and checks the
 * exit code and what comes back. Fights that can be played go through Fight, which expects exit
 * code 0 and one JSON line; the failing ones call Run directly. Orders are pairs of troop slot and
 * machine slot, carried out in sequence. In the answer, killed, retreated and survived hold troop
 * slots, refused holds positions in the order list, and hitPoints is indexed by machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

using Json = nlohmann::ordered_json;

namespace {

using CombatRun = korvane::test_support::ChildResult;

class CombatTool : public ::testing::Test {
protected:
    CombatRun Run(const std::string& input) {
        korvane::test_support::ChildCommand command;
        command.argv = {KORVANE_TOOL_PATH, "combat"};
        command.stdinText = input;
        return korvane::test_support::RunChild(command);
    }

    // Runs a fight that must succeed and gives its outcome.
    Json Fight(const Json& input) {
        // The checks here are EXPECT because gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns Json.
        CombatRun r = Run(input.dump());
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        // With exceptions off, unreadable output becomes a discarded value, which fails the
        // is_object check below and shows the output.
        Json out = Json::parse(r.out, nullptr, false);
        EXPECT_TRUE(out.is_object()) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one object, one line";
        return out;
    }
};

Json Troop(const char* suit, int rank, int tool = -1) {
    Json t = {{"suit", suit}, {"rank", rank}};
    // A negative tool leaves the key out altogether; 0 is written as a real tool number.
    if (tool >= 0) t["tool"] = tool;
    return t;
}

// The keys stand in the order the tool prints them: ordered_json compares objects as sequences, so
// another order would make equal strikes differ.
Json Strike(int phase, int troop, int machine, int damage, int after) {
    return {{"phase", phase}, {"troop", troop}, {"machine", machine}, {"damage", damage}, {"hitPointsAfter", after}};
}

TEST_F(CombatTool, OneMachineKeepsTwoHitPointsAndKillsItsThreeAttackers) {
    // The extra braces matter: nlohmann turns a list of pairs that start with a string into an
    // object, so one more level is needed for an array holding one machine. The order pairs start
    // with a number and stay arrays.
    Json out = Fight({{"machines", {{{"suit", "Tank"}, {"rank", 3}}}},
                      {"troops",
                       {Troop("Melee", 8), Troop("Ranged", 12, 4), Troop("Support", 11), Troop("Tank", 0),
                        Troop("Melee", 0)}},
                      {"orders", {{0, 0}, {1, 0}, {2, 0}}},
                      {"hidden", 0}});
    // The strikes take the machine from 40 to 35, 22 and 2, so it stands and its three attackers
    // die. Troops 3 and 4 got no order and retreat. The absent second machine is reported with 0
    // hit points. Json::array() is spelled out because bare braces would not make an empty array.
    Json expected = {{"result", "eLost"},
                     {"hitPoints", {2, 0}},
                     {"killed", {0, 1, 2}},
                     {"retreated", {3, 4}},
                     {"survived", Json::array()},
                     {"korvanesKilled", 0},
                     {"refused", Json::array()},
                     {"strikes", {Strike(1, 0, 0, 5, 35), Strike(1, 1, 0, 13, 22), Strike(1, 2, 0, 20, 2)}}};
    EXPECT_EQ(out, expected) << out.dump();
}

TEST_F(CombatTool, TwoMachinesWonInPhaseTwoWithRefusedAndRedecidedOrders) {
    // Troop 1 is sent to machine 1 and then to machine 0, and the later order counts. Machine slot
    // 5 does not exist, so only the order at position 1 is refused.
    Json out = Fight({{"machines", {{{"suit", "Melee"}, {"rank", 0}}, {{"suit", "Support"}, {"rank", 2}}}},
                      {"troops",
                       {Troop("Tank", 3), Troop("Ranged", 2), Troop("Melee", 7), Troop("Support", 0),
                        Troop("Support", 1)}},
                      // order 1 names no machine, order 3 sends troop 3 back, order 4 re-decides troop 1.
                      {"orders", {{0, 0}, {3, 5}, {2, 1}, {3, -1}, {1, 1}, {1, 0}}},
                      {"hidden", 1}});
    EXPECT_EQ(out["result"], "eWon");
    EXPECT_EQ(out["hitPoints"], Json({0, 0}));
    EXPECT_EQ(out["killed"], Json({2}));
    EXPECT_EQ(out["retreated"], Json({3, 4}));
    EXPECT_EQ(out["survived"], Json({0, 1}));
    EXPECT_EQ(out["korvanesKilled"], 2);
    EXPECT_EQ(out["refused"], Json({1}));
    // Damage beyond what is left stops at 0: troop 1 deals 8 to a machine with 6. Troops 0 and 1,
    // having destroyed machine 0, strike machine 1 in phase 2 and take it from 14 to 12 to 0.
    // Troop 2 had attacked it in phase 1 while it still stood, and is the one killed.
    EXPECT_EQ(out["strikes"], Json({Strike(1, 0, 0, 10, 6), Strike(1, 1, 0, 8, 0), Strike(1, 2, 1, 18, 14),
                                    Strike(2, 0, 1, 2, 12), Strike(2, 1, 1, 12, 0)}));
}

TEST_F(CombatTool, AFifthTroopOnOneOfTwoMachinesIsRefusedAndGoesBackToTheHand) {
    // The order at position 4 is refused because machine 0 already has four troops, yet troop 4
    // stays free for the next order, which sends it to machine 1. The machines are alike, so 108
    // and 111 fit four hits of 1 against a single one, from 112.
    Json out = Fight({{"machines", {{{"suit", "Tank"}, {"rank", 12}}, {{"suit", "Tank"}, {"rank", 12}}}},
                      {"troops",
                       {Troop("Melee", 0), Troop("Melee", 0), Troop("Melee", 0), Troop("Melee", 0),
                        Troop("Melee", 0)}},
                      {"orders", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}}}});
    EXPECT_EQ(out["refused"], Json({4}));
    EXPECT_EQ(out["result"], "eLost");
    EXPECT_EQ(out["killed"], Json({0, 1, 2, 3, 4}));
    EXPECT_EQ(out["hitPoints"], Json({108, 111}));
}

TEST_F(CombatTool, AFightThatCannotStartIsAnError) {
    struct Case {
        const char* name;
        Json input;
    };
    // These inputs are well formed but leave a machine without an attacker, send nobody, or have
    // nothing to fight.
    const std::vector<Case> cases = {
        {"machine without attacker",
         {{"machines", {{{"suit", "Tank"}, {"rank", 3}}, {{"suit", "Melee"}, {"rank", 3}}}},
          {"troops", {Troop("Melee", 8), Troop("Melee", 8)}},
          {"orders", {{0, 0}, {1, 0}}}}},
        {"all in the hand", {{"machines", {{{"suit", "Tank"}, {"rank", 3}}}}, {"troops", {Troop("Melee", 8)}}}},
        {"no machines", {{"machines", Json::array()}, {"troops", {Troop("Melee", 8)}}, {"orders", {{0, 0}}}}},
    };
    for (const auto& c : cases) {
        // Such a fight exits with 2 like malformed input, but its reason is a JSON object on
        // stdout.
        CombatRun r = Run(c.input.dump());
        EXPECT_EQ(r.exitCode, 2) << c.name;
        Json out = Json::parse(r.out, nullptr, false);
        ASSERT_TRUE(out.is_object()) << c.name << " : " << r.out;
        EXPECT_TRUE(out.contains("error")) << c.name;
        EXPECT_FALSE(out.contains("result")) << c.name;
    }
}

TEST_F(CombatTool, MalformedInputExitsTwoWithOneLineReason) {
    struct Case {
        const char* name;
        std::string input;
        // A piece of text the reason on stderr must contain, so that a case cannot pass by failing
        // over something else.
        const char* mentions;
    };
    // A bare key and value without outer braces, so each case can splice it into its own object.
    const std::string troops = R"("troops":[{"suit":"Melee","rank":8}])";
    // Rank 13 is just past 12, which the fights above accept. The \n inside the raw string is a
    // JSON escape, so the suit really holds a line break once parsed, and the reason must still
    // fit one line. 18446744073709551615 is the largest unsigned 64-bit number; squeezed into a
    // signed one it would turn into -1, the slot that sends a troop back to the hand.
    const std::vector<Case> cases = {
        {"not JSON", "{machines", "not JSON"},
        {"not an object", "[1]", "object"},
        {"no machines", "{" + troops + "}", "machines"},
        {"unknown suit", R"({"machines":[{"suit":"Tonk","rank":3}],)" + troops + "}", "Tonk"},
        {"rank out of range", R"({"machines":[{"suit":"Tank","rank":13}],)" + troops + "}", "rank"},
        {"rank as text", R"({"machines":[{"suit":"Tank","rank":"3"}],)" + troops + "}", "rank"},
        {"three machines",
         R"({"machines":[{"suit":"Tank","rank":3},{"suit":"Tank","rank":3},{"suit":"Tank","rank":3}],)" + troops +
             "}",
         "two"},
        {"six troops",
         R"({"machines":[{"suit":"Tank","rank":3}],"troops":[{"suit":"Melee","rank":8},{"suit":"Melee","rank":8},)"
         R"({"suit":"Melee","rank":8},{"suit":"Melee","rank":8},{"suit":"Melee","rank":8},{"suit":"Melee","rank":8}]})",
         "five"},
        {"bad tool", R"({"machines":[{"suit":"Tank","rank":3}],"troops":[{"suit":"Melee","rank":8,"tool":20}]})",
         "tool"},
        {"order troop slot", R"({"machines":[{"suit":"Tank","rank":3}],)" + troops + R"(,"orders":[[3,0]]})",
         "order 0"},
        {"order shape", R"({"machines":[{"suit":"Tank","rank":3}],)" + troops + R"(,"orders":[[0]]})", "order 0"},
        {"hidden too many", R"({"machines":[{"suit":"Tank","rank":3}],)" + troops + R"(,"hidden":2})", "hidden"},
        {"suit with a line break", R"({"machines":[{"suit":"Ta\nnk","rank":3}],)" + troops + "}", "unknown suit"},
        {"machine slot beyond 64 bits signed",
         R"({"machines":[{"suit":"Tank","rank":3}],)" + troops + R"(,"orders":[[0,18446744073709551615]]})",
         "order 0"},
    };
    for (const auto& c : cases) {
        CombatRun r = Run(c.input);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_TRUE(r.out.empty()) << c.name << " : " << r.out;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << " : " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.name << " : " << r.err;
    }
}

} // namespace
