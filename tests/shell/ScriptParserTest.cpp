/*
 * Turns script text into commands and checks the result without running any of them. Parsing
 * yields two lists, commands and errors, each tied to a line of the script, and a bad line does
 * not stop the lines after it from being read. Durations have a parser of their own, tested first
 * because waits, timeouts, clock changes and drags use the same notation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shell/driver/ScriptParser.h"

namespace korvane {
namespace {

// Units may be joined only from larger to smaller and once each, so 1m1h and 2m2m are refused. A
// bare number means seconds. For 1d2h5m3s the sum is 86400 + 7200 + 300 + 3 = 93903.
TEST(ScriptParserTest, DurationsReadAsPlayersWriteThem) {
    struct Case {
        const char* text;
        double seconds; // < 0: not a duration
    } cases[] = {
        {"90s", 90},         {"2m", 120},    {"1h30m", 5400}, {"2d", 172800}, {"1.5", 1.5}, {"0", 0},
        {"1d2h5m3s", 93903}, {"500ms", 0.5}, {"0.25s", 0.25}, {"", -1},       {"1x", -1},   {"m", -1},
        {"-3", -1},          {"1m1h", -1},   {"2m2m", -1},    {"1h 30m", -1}, {"inf", -1},
    };
    for (const auto& c : cases) {
        auto d = ScriptParser::ParseDuration(c.text);
        if (c.seconds < 0) {
            EXPECT_FALSE(d.has_value()) << c.text;
        } else {
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_NEAR(*d, c.seconds, 1e-9) << c.text;
        }
    }
}

TEST(ScriptParserTest, ReadsEveryCommandWithItsArguments) {
    auto r = ScriptParser::Parse(R"(# a player's story
wait 1.5
wait-until modal eNewMission_Details 10s
wait-until text "Select Team Leader"
wait-until text READY 2m
wait-until no-modal
tap LeaderSelected 2   # the second leader
tap MemberSelected -1
tap-text Select Team
tap-at 360 1100
type Ann "the" Wall
key Return
clock +25h
clock -90s
background 24h1s
expect store key_player_Supplies 40
expect no-text "Supply Shortage"
drag 360 900 0 -400 0.5s
screenshot shots/details.png
quit
wait-until ftue eMissionTeamSelect2 2s
)");
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(r.ok()) << r.errors.front();
    ASSERT_EQ(r.commands.size(), 20u);
    const auto& c = r.commands;
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].what, "modal");
    EXPECT_EQ(c[1].args[0], "eNewMission_Details");
    EXPECT_DOUBLE_EQ(c[1].seconds, 10);
    EXPECT_EQ(c[2].args[0], "Select Team Leader");
    EXPECT_DOUBLE_EQ(c[2].seconds, 60) << "the default timeout";
    EXPECT_EQ(c[3].args[0], "READY");
    // The last word, 2m, reads as a duration and becomes the timeout instead of part of the text.
    EXPECT_DOUBLE_EQ(c[3].seconds, 120);
    // The remark after the # on that line is dropped, leaving 2 as the index.
    EXPECT_EQ(c[5].index, 2);
    EXPECT_EQ(c[6].index, -1);
    EXPECT_EQ(c[7].args[0], "Select Team");
    EXPECT_EQ(c[8].x, 360);
    // Quotes are removed and the words joined by single spaces.
    EXPECT_EQ(c[9].args[0], "Ann the Wall");
    EXPECT_DOUBLE_EQ(c[11].seconds, 25 * 3600);
    EXPECT_DOUBLE_EQ(c[12].seconds, -90);
    EXPECT_DOUBLE_EQ(c[13].seconds, 24 * 3600 + 1);
    EXPECT_EQ(c[14].args[0], "key_player_Supplies");
    EXPECT_EQ(c[14].args[1], "40");
    EXPECT_EQ(c[15].args[0], "Supply Shortage");
    EXPECT_EQ(c[16].dy, -400);
    EXPECT_DOUBLE_EQ(c[16].seconds, 0.5);
    EXPECT_EQ(c[17].verb, "screenshot");
    EXPECT_EQ(c[17].args[0], "shots/details.png");
    EXPECT_EQ(c[18].verb, "quit");
    EXPECT_EQ(c[19].what, "ftue");
    EXPECT_EQ(c[19].args[0], "eMissionTeamSelect2");
    EXPECT_DOUBLE_EQ(c[19].seconds, 2);
}

TEST(ScriptParserTest, EveryBadLineIsReportedWithItsNumberBeforeAnythingRuns) {
    auto r = ScriptParser::Parse(R"(wait
wait 3 4
fly away
wait-until modal eNoSuchScreen
wait-until tab eKitchen
tap
tap SelectAccept 0
key Space
clock 5m
type "unclosed
expect store key_only
wait-until tab
tap-at 10
expect ftue eMainBase9
wait 2s
)");
    ASSERT_EQ(r.errors.size(), 14u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(r.errors[size_t(i)].rfind(std::to_string(i + 1) + ":", 0), 0u) << r.errors[size_t(i)];
    EXPECT_NE(r.errors[2].find("unknown command"), std::string::npos);
    EXPECT_NE(r.errors[3].find("not a screen name"), std::string::npos);
    EXPECT_NE(r.errors[13].find("not a tutorial overlay name"), std::string::npos);
    ASSERT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(r.commands[0].line, 15);
}

TEST(ScriptParserTest, SoundChecksNameOneSoundAndOnlyLook) {
    auto r = ScriptParser::Parse(R"(expect sound button_team
expect sound Korvane_FTUE_wrong
expect sound
expect sound button_team button_base
wait-until sound button_team 2s
)");
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].what, "sound");
    EXPECT_EQ(r.commands[0].args, std::vector<std::string>{"button_team"});
    EXPECT_EQ(r.commands[1].args, std::vector<std::string>{"Korvane_FTUE_wrong"});
    // Only expect looks for a sound: it started during the previous command, or it did not.
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0].rfind("3:", 0), 0u) << r.errors[0];
    EXPECT_EQ(r.errors[1].rfind("4:", 0), 0u) << r.errors[1];
    EXPECT_NE(r.errors[2].find("not something wait-until can look for"), std::string::npos) << r.errors[2];
}

} // namespace
} // namespace korvane
