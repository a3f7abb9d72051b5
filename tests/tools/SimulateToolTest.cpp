/*
 * Runs the tool's simulate command as a child process and checks its two kinds of output, JSON
 * tables and the trace of a single run, as well as its refusals. Run() builds the command line and
 * returns the exit code and both streams. The expectations are lower bounds, fixed words or a
 * comparison of two runs, so they leave room for the simulated numbers to change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class SimulateTool : public ::testing::Test {
protected:
    // `korvane-tool simulate` with the arguments, split at blanks, and `extra` as they are.
    ToolRun Run(const std::string& arguments, const std::vector<std::string>& extra = {}) {
        korvane::test_support::ChildCommand command;
        command.argv = {KORVANE_TOOL_PATH, "simulate"};
        std::istringstream words(arguments);
        // Splitting knows no quotes, so an argument with a blank in it, such as a path under _dir,
        // has to go through `extra`.
        for (std::string word; words >> word;) command.argv.push_back(word);
        command.argv.insert(command.argv.end(), extra.begin(), extra.end());
        korvane::test_support::ChildResult run = korvane::test_support::RunChild(command);
        return ToolRun{run.exitCode, run.out, run.err};
    }

    korvane::test_files::ScopedTempDir _dir{"simulate tool"};
};

TEST_F(SimulateTool, JsonTablesOfTheChosenStylesAndDays) {
    ToolRun r = Run("--seeds 2 --days 3 --style daily --style careless --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json out = Json::parse(r.out, nullptr, false);
    ASSERT_TRUE(out.is_object()) << r.out;
    EXPECT_EQ(out["seeds"], 2);
    EXPECT_EQ(out["days"], 3);
    // Checked before indexing; the styles must come back in the order they were asked for.
    ASSERT_EQ(out["styles"].size(), 2u);
    EXPECT_EQ(out["styles"][0]["style"], "daily");
    EXPECT_EQ(out["styles"][1]["style"], "careless");
    for (const auto& s : out["styles"]) {
        EXPECT_EQ(s["runs"], 2);
        ASSERT_EQ(s["days"].size(), 3u);
        EXPECT_GE(s["days"][2]["troops"]["median"].get<double>(), 5.0);
        bool firstMission = false;
        // The entry for mission "1" must count at least 2 launches, as many as there are seeds. A
        // list without that entry leaves the flag false and fails too.
        for (const auto& m : s["missions"])
            if (m["mission"] == "1") firstMission = m["launched"].get<int>() >= 2;
        EXPECT_TRUE(firstMission) << s.dump();
    }
    EXPECT_FALSE(out.contains("missedTargets")) << "judged only with --check";
}

TEST_F(SimulateTool, BadArgumentsAndContentAreRefused) {
    EXPECT_NE(Run("--style reckless").exitCode, 0);
    EXPECT_NE(Run("--days 0").exitCode, 0);
    // The directory is named but never created, so the run must stop at the missing manifest, with
    // exit code 2 in particular.
    ToolRun missing = Run("--seeds 1", {(_dir / "no_content").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("content manifest not found"), std::string::npos) << missing.err;
}

TEST_F(SimulateTool, ATraceTellsOneRunAndNothingElse) {
    ToolRun r = Run("--trace 4 --days 1 --style daily");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind from position 0 can match only at the very start, so nothing may be printed before
    // this heading.
    EXPECT_EQ(r.out.rfind("== daily, seed 4\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("launches 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fight 1:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("supplies median"), std::string::npos) << "no tables with a trace";
    EXPECT_EQ(r.out, Run("--trace 4 --days 1 --style daily").out) << "a seed replays";
}

} // namespace
