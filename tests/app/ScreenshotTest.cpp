// The game binary itself, as `make play` and the screenshot mode run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunGame(const std::vector<std::string>& args) {
    korvane::test_support::ChildCommand command;
    command.argv = {KORVANE_APP_PATH};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.environment["SDL_AUDIODRIVER"] = "dummy";
    command.mergeStderr = true;
    auto result = korvane::test_support::RunChild(command);
    return {result.exitCode, result.out};
}

// Width and height from a PNG's header, or zeros when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(kSig, kSig + 8, head)) return {0, 0};
    auto be = [&](int at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]; };
    return {be(16), be(20)};
}

class GameBinary : public ::testing::Test {
protected:
    korvane::test_files::ScopedTempDir dir{"app"};
};

} // namespace

TEST_F(GameBinary, ScreenshotModeWritesTheFrameAndLeavesTheSaveBehindInItsDataDir) {
    const fs::path shot = dir / "shot.png";
    const fs::path data = dir / "data";
    RunResult r = RunGame({"--screenshot", shot.string(), "--after", "1.5", "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(PngSize(shot.string()), std::make_pair(720u, 1280u));
    // The first run granted the first pack, and that was saved.
    EXPECT_TRUE(fs::exists(data / "AdvancedPlayerPrefs.txt")) << r.output;
}

// The timing run of the launch benchmark: the README's headless window, a few frames, a quit.
TEST_F(GameBinary, ATimedRunSaysWhenItsFirstFrameIsPresentedAndQuitsCleanly) {
    const fs::path data = dir / "data";
    // Enough frames for the launch to load the save and make the first grant.
    RunResult r = RunGame({"--bypass-splash", "--frames", "120", "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t at = r.output.find("first frame presented\n");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("first frame presented", at + 1), std::string::npos) << "said once";
    EXPECT_TRUE(fs::exists(data / "AdvancedPlayerPrefs.txt")) << r.output;
}

TEST_F(GameBinary, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    } cases[] = {
        {{"--version"}, true},
        {{"--content-dir", (dir / "missing").string()}, false},
        {{"--after", "-3", "--screenshot", (dir / "x.png").string()}, false},
        {{"--no-such-flag"}, false},
        {{"--frames", "0"}, false},
    };
    for (const auto& c : cases) {
        RunResult r = RunGame(c.args);
        EXPECT_EQ(r.exitCode == 0, c.accepted) << ::testing::PrintToString(c.args) << "\n" << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    EXPECT_NE(RunGame({"--version"}).output.find("korvane "), std::string::npos);
}
