#pragma once
// Whole-file reads and writes for tests that look at what the game left on disk.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvane::test_files {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

} // namespace korvane::test_files
