// The presentation folders stack: platform under ui and audio, those under shell. An include
// that points up the stack would tie a lower folder to everything above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

TEST(Layering, PresentationFoldersIncludeOnlyDownward) {
    const std::map<std::string, std::set<std::string>> forbidden = {
        {"platform", {"ui", "audio", "shell", "screens", "tutorial"}},
        {"ui", {"shell", "screens", "tutorial"}},
        {"audio", {"ui", "shell", "screens", "tutorial"}},
    };
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/)re");
    std::string offenders;
    for (const auto& [folder, above] : forbidden) {
        fs::path dir = fs::path(KORVANE_SOURCE_DIR) / "src" / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (std::regex_search(line, m, include) && above.count(m[1].str()))
                    offenders += fs::relative(entry.path(), KORVANE_SOURCE_DIR).string() + ":" + std::to_string(n) +
                                 ": " + line + "\n";
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << offenders;
}
