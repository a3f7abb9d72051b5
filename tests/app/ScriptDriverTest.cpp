// The game played from a script, as the end-to-end tests and the gallery drive it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Played {
    int exitCode = -1;
    std::string output;
};

class ScriptedGame : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("korvane-script-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Played Play(const std::string& script, const std::string& extra = "") {
        const fs::path file = dir / "story.kvs";
        std::ofstream(file) << script;
        std::string cmd = std::string("SDL_AUDIODRIVER=dummy \"") + KORVANE_APP_PATH + "\" --script \"" + file.string() +
                          "\" --clock 2026-12-24T10:00:00Z --artifacts \"" + (dir / "artifacts").string() + "\" " +
                          extra + " 2>&1";
        Played r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::array<char, 512> buf{};
        while (fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
        int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};

} // namespace

TEST_F(ScriptedGame, AScriptThatRunsToItsEndExitsZeroWithOneClosingLine) {
    // The short launch: the save has loaded and the first grant been made within half a second.
    Played r = Play("wait 0.5\nclock +25h\nbackground 2m\nexpect store key_player_GrantedInitialPack True\nwait 1s\n",
                    "--bypass-splash");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("story.kvs: ok, 91 frames"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("CPU per frame median"), std::string::npos) << r.output;
}

TEST_F(ScriptedGame, AFailingLineSaysWhatWasExpectedAndWhatWasThereAndKeepsAPicture) {
    Played r = Play("wait 0.5\n\n# nothing says this\nexpect text \"The machines have won\"\nwait 1\n");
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
    Played r = Play("wait 1\nwait-until modal eNoSuchScreen\n", "--data-dir \"" + data.string() + "\"");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("story.kvs:2:"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data)) << "nothing of the game may have run";
}
