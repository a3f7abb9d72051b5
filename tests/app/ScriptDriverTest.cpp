// The game played from a script, as the end-to-end tests and the gallery drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Exit code and output of one run, with the error stream merged into the output.
struct Played {
    int exitCode = -1;
    std::string output;
};

class ScriptedGame : public ::testing::Test {
protected:
    korvane::test_files::ScopedTempDir dir{"script"};

    // Writes the script to a file, runs the game on it and waits for the result. The name
    // story.kvs matters: the tests look for it in messages, and for "story" in artifact names.
    Played Play(const std::string& script, const std::vector<std::string>& extra = {}) {
        const fs::path file = dir / "story.kvs";
        korvane::test_files::WriteFile(file, script);
        korvane::test_support::ChildCommand command;
        // A fixed clock gives each run the same starting date.
        command.argv = {KORVANE_APP_PATH, "--script", file.string(), "--clock", "2026-12-24T10:00:00Z", "--artifacts",
                        (dir / "artifacts").string()};
        // Extra arguments go last, after the script, clock and artifacts options.
        command.argv.insert(command.argv.end(), extra.begin(), extra.end());
        // SDL's dummy driver lets the game run on a machine without a sound device.
        command.environment["SDL_AUDIODRIVER"] = "dummy";
        command.mergeStderr = true;
        korvane::test_support::ChildResult run = korvane::test_support::RunChild(command);
        return Played{run.exitCode, run.out};
    }
};

} // namespace

TEST_F(ScriptedGame, AScriptThatRunsToItsEndExitsZeroWithOneClosingLine) {
    // The short launch: the save has loaded and the first grant been made within half a second.
    Played r = Play("wait 0.5\nclock +25h\nbackground 2m\nexpect store key_player_GrantedInitialPack True\nwait 1s\n",
                    {"--bypass-splash"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // At 60 frames a second the waits of 0.5 s and 1 s make 90 of the 91 frames, so the 25 hours
    // and the 2 minutes are not played out frame by frame.
    EXPECT_NE(r.output.find("story.kvs: ok, 91 frames"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("CPU per frame median"), std::string::npos) << r.output;
}

TEST_F(ScriptedGame, AFailingLineSaysWhatWasExpectedAndWhatWasThereAndKeepsAPicture) {
    Played r = Play("wait 0.5\n\n# nothing says this\nexpect text \"The machines have won\"\nwait 1\n");
    // A failed expectation exits with 1, a script that cannot be read with 2.
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("story.kvs:4: expected text \"The machines have won\", found no such text"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("front screen:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("texts shown:"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(dir / "artifacts" / "story-line4.png")) << r.output;
    EXPECT_TRUE(fs::exists(dir / "artifacts" / "story-line4.json")) << r.output;
}

TEST_F(ScriptedGame, ABadScriptExitsTwoBeforeAnythingRuns) {
    const fs::path data = dir / "data";
    Played r = Play("wait 1\nwait-until modal eNoSuchScreen\n", {"--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("story.kvs:2:"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data)) << "nothing of the game may have run";
}
