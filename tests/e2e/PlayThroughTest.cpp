// End-to-end play-throughs: every script of tests/e2e/ played by the real game, headless.
//
// A story is one script NAME.kvs, or several parts NAME.1.kvs, NAME.2.kvs, ... played one after
// the other on the same data directory (a quit or a kill and a relaunch between them). The
// first lines of a part that start with "#!" give the game's command line for that part. A
// folder NAME.data beside the story holds files put in the data directory before it starts
// (a save from elsewhere, a damaged one).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(KORVANE_SOURCE_DIR) / "tests" / "e2e";

struct Story {
    std::string name;
    std::vector<fs::path> parts;
};

// Shown by name in the test's listing.
void PrintTo(const Story& story, std::ostream* os) { *os << story.name; }

std::vector<Story> Stories() {
    std::map<std::string, std::vector<fs::path>> byName;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kScripts, ec)) {
        if (e.path().extension() != ".kvs") continue;
        std::string stem = e.path().stem().string();
        // "NAME.2" is part 2 of NAME.
        auto dot = stem.rfind('.');
        std::string name = dot == std::string::npos ? stem : stem.substr(0, dot);
        byName[name].push_back(e.path());
    }
    std::vector<Story> out;
    for (auto& [name, parts] : byName) {
        // By part number: NAME.10 plays after NAME.9.
        auto number = [](const fs::path& p) {
            std::string stem = p.stem().string();
            auto dot = stem.rfind('.');
            return dot == std::string::npos ? 0L : std::strtol(stem.c_str() + dot + 1, nullptr, 10);
        };
        std::sort(parts.begin(), parts.end(),
                  [&](const fs::path& a, const fs::path& b) { return number(a) < number(b); });
        out.push_back({name, parts});
    }
    return out;
}

std::vector<std::string> ArgsOf(const fs::path& script) {
    std::ifstream in(script);
    std::string line;
    std::vector<std::string> args;
    while (std::getline(in, line) && line.rfind("#!", 0) == 0) {
        std::istringstream words(line.substr(2));
        for (std::string word; words >> word;) args.push_back(word);
    }
    return args;
}

struct Played {
    int exitCode = -1;
    std::string output;
};

Played Play(const fs::path& script, const fs::path& dataDir, const fs::path& artifacts) {
    // From the source folder, as a developer plays one: a story's paths (a content folder of
    // its own) are written from there.
    korvane::test_support::ChildCommand command;
    command.argv = {
        "/bin/sh",       "-c",         "cd \"$0\" && exec \"$@\"", KORVANE_SOURCE_DIR, KORVANE_APP_PATH,  "--script",
        script.string(), "--data-dir", dataDir.string(),           "--artifacts",      artifacts.string()};
    for (const std::string& arg : ArgsOf(script)) command.argv.push_back(arg);
    command.mergeStderr = true;
    command.timeout = std::chrono::minutes(5);
    korvane::test_support::ChildResult run = korvane::test_support::RunChild(command);
    return Played{run.exitCode, run.out};
}

class PlayThrough : public ::testing::TestWithParam<Story> {};

TEST_P(PlayThrough, PlaysToTheEnd) {
    const Story& story = GetParam();
    korvane::test_files::ScopedTempDir work("e2e");
    fs::create_directories(work / "data");
    if (fs::path fixture = kScripts / (story.name + ".data"); fs::is_directory(fixture))
        fs::copy(fixture, work / "data", fs::copy_options::recursive);
    for (const auto& part : story.parts) {
        Played r = Play(part, work / "data", fs::path(KORVANE_BINARY_DIR) / "e2e-artifacts");
        ASSERT_EQ(r.exitCode, 0) << part.filename().string() << " did not play to its end:\n" << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, PlayThrough, ::testing::ValuesIn(Stories()),
                         [](const ::testing::TestParamInfo<Story>& param) {
                             std::string n;
                             for (char c : param.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PlayThrough);

} // namespace
