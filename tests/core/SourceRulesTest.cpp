#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& p) {
    auto ext = p.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".in";
}

// Calls visit(relative path, line number, line) for every line of every source under the given
// folders of the tree (folders that do not exist yet are skipped).
template <class Visit>
void ForEachSourceLine(const std::vector<std::string>& folders, Visit visit) {
    for (const std::string& folder : folders) {
        fs::path root = fs::path(KORVANE_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            std::ifstream in(entry.path());
            std::string line;
            int n = 0;
            std::string rel = fs::relative(entry.path(), KORVANE_SOURCE_DIR).string();
            while (std::getline(in, line)) visit(rel, ++n, line);
        }
    }
}

} // namespace

// The game model runs and is tested without a window: it never includes SDL or the
// presentation. Inside the model the folders build on one another in one direction,
// core <- content <- state <- rules <- backend <- sim (the balance simulator plays the whole
// model); a file never includes a folder after its own.
TEST(SourceRules, ModelFoldersIncludeOnlyTheirOwnAndLowerFolders) {
    const std::vector<std::string> model = {"core", "content", "state", "rules", "backend", "sim"};
    const std::set<std::string> presentation = {"platform", "ui", "screens", "tutorial", "audio", "shell", "app"};
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> offenders;
    for (size_t level = 0; level < model.size(); ++level) {
        ForEachSourceLine({"src/" + model[level]}, [&](const std::string& file, int n, const std::string& line) {
            std::smatch m;
            if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) return;
            const std::string target = m[2];
            const std::string top = target.substr(0, target.find('/'));
            std::string why;
            if (target.rfind("SDL", 0) == 0) why = "SDL";
            else if (m[1] == "\"" && target.find('/') != std::string::npos && presentation.count(top))
                why = "a presentation folder";
            else if (m[1] == "\"" && target.find('/') != std::string::npos) {
                auto at = std::find(model.begin(), model.end(), top);
                if (at != model.end() && size_t(at - model.begin()) > level) why = "a higher model folder";
            }
            if (!why.empty()) offenders.push_back(file + ":" + std::to_string(n) + ": " + why + ": " + line);
        });
    }
    std::ostringstream all;
    for (auto& o : offenders) all << o << "\n";
    EXPECT_TRUE(offenders.empty()) << all.str();
}

// Every reading of the wall clock and every random draw goes through the one clock and the
// one generator, so that tests can control them. This keeps strays from creeping in.
TEST(SourceRules, TimeAndRandomnessOnlyThroughTheirOwners) {
    const std::regex forbidden(
        R"((system_clock::now|steady_clock::now|high_resolution_clock::now|\bs?rand\s*\(|\btime\s*\(\s*(nullptr|NULL|0)\s*\)|random_device|SDL_GetTicks|gettimeofday|clock_gettime|mt19937|default_random_engine|minstd_rand|ranlux|knuth_b|\bd?rand48\s*\())");
    // A second generator would draw outside the seeded one and break replayed tests.
    const std::set<std::string> owners = {"Clock.cpp", "Random.cpp", "Random.h"};
    const char* const kWords[] = {"now", "rand", "time", "SDL_GetTicks", "gettimeofday", "clock_gettime",
                                  "mt19937", "minstd", "ranlux", "knuth"};
    std::vector<std::string> offenders;
    ForEachSourceLine({"src", "tools"}, [&](const std::string& file, int n, const std::string& line) {
        fs::path path(file);
        if (owners.count(path.filename().string()) && path.parent_path().filename() == "core") return;
        // The regular expression is slow under the sanitizers: only lines holding one of its
        // words are worth searching.
        bool candidate = false;
        for (const char* word : kWords)
            if (line.find(word) != std::string::npos) candidate = true;
        if (candidate && std::regex_search(line, forbidden)) offenders.push_back(file + ":" + std::to_string(n) + ": " + line);
    });
    std::ostringstream all;
    for (auto& o : offenders) all << o << "\n";
    EXPECT_TRUE(offenders.empty()) << all.str();
}

// Deployment values are settings with shipping defaults (core/DeploymentSettings); the only
// other environment the game reads is the platform's own folders (core/Paths).
TEST(SourceRules, TheEnvironmentIsReadOnlyThroughTheDeploymentSettings) {
    // Passing the environment on to a child (xdg-open) reads no setting.
    const std::regex read(R"(\b(getenv|secure_getenv)\s*\()");
    const std::set<std::string> readers = {"src/core/DeploymentSettings.cpp", "src/core/Paths.cpp"};
    std::vector<std::string> offenders;
    ForEachSourceLine({"src", "tools"}, [&](const std::string& file, int n, const std::string& line) {
        if (readers.count(file) || line.find("getenv") == std::string::npos) return;
        if (std::regex_search(line, read)) offenders.push_back(file + ":" + std::to_string(n) + ": " + line);
    });
    std::ostringstream all;
    for (auto& o : offenders) all << o << "\n";
    EXPECT_TRUE(offenders.empty()) << all.str();
}
