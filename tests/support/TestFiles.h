#pragma once
// Whole-file reads and writes for tests that look at what the game left on disk, and a
// scratch directory of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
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

// The running test's name as one path component: a parameterised test's name holds a '/',
// which would nest a folder inside another that nothing removes.
inline std::string CurrentTestLeaf() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "test";
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// A new, empty directory that no other test (in this run or another one running beside it)
// uses, removed with everything in it when the object goes. Named after the running test.
class ScopedTempDir {
public:
    explicit ScopedTempDir(const std::string& purpose = "test") {
        std::string name = "korvane_" + purpose;
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / (name + "_XXXXXX")).string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScopedTempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& leaf) const { return _path / leaf; }

private:
    std::filesystem::path _path;
};

} // namespace korvane::test_files
