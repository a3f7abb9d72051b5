#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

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
    for (const char* top : {"src", "tools"}) {
        fs::path root = fs::path(KORVANE_SOURCE_DIR) / top;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            auto ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".hpp") continue;
            if (owners.count(entry.path().filename().string()) && entry.path().parent_path().filename() == "core")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            int n = 0;
            while (std::getline(in, line)) {
                ++n;
                // The regular expression is slow under the sanitizers: only lines holding one of
                // its words are worth searching.
                bool candidate = false;
                for (const char* word : kWords)
                    if (line.find(word) != std::string::npos) candidate = true;
                if (candidate && std::regex_search(line, forbidden))
                    offenders.push_back(fs::relative(entry.path(), KORVANE_SOURCE_DIR).string() + ":" +
                                        std::to_string(n) + ": " + line);
            }
        }
    }
    std::ostringstream all;
    for (auto& o : offenders) all << o << "\n";
    EXPECT_TRUE(offenders.empty()) << all.str();
}
