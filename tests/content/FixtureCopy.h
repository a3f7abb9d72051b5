#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace korvane::testing {

// A throw-away copy of a content tree (content/ and art/) that a test may break.
class FixtureCopy {
public:
    explicit FixtureCopy(const std::filesystem::path& source) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _root = std::filesystem::path(::testing::TempDir()) /
                ("korvane_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(++Counter()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        std::filesystem::copy(source, _root, std::filesystem::copy_options::recursive);
    }
    ~FixtureCopy() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    std::string content() const { return (_root / "content").string(); }
    std::string art() const { return (_root / "art").string(); }

    nlohmann::ordered_json Read(const std::string& file) const {
        std::ifstream in(_root / "content" / file);
        std::stringstream ss;
        ss << in.rdbuf();
        return nlohmann::ordered_json::parse(ss.str());
    }
    void Write(const std::string& file, const nlohmann::ordered_json& j) const { WriteText(file, j.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream out(_root / "content" / file, std::ios::trunc);
        out << text;
    }
    void Edit(const std::string& file, const std::function<void(nlohmann::ordered_json&)>& change) const {
        auto j = Read(file);
        change(j);
        Write(file, j);
    }

private:
    static int& Counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path _root;
};

} // namespace korvane::testing
