/*
 * Copies a content tree into a temporary directory and reads and rewrites the files there, so that
 * a test can spoil its data while the fixture stays as it is.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TestFiles.h"

namespace korvane::testing {

// A throw-away copy of a content tree (content/ and art/) that a test may break.
class FixtureCopy {
public:
    explicit FixtureCopy(const std::filesystem::path& source) {
        std::filesystem::copy(source, _root.path(), std::filesystem::copy_options::recursive);
    }
    std::string content() const { return (_root / "content").string(); }
    std::string art() const { return (_root / "art").string(); }

    // The ordered type keeps the keys as they stand in the file; expected warnings that quote a
    // whole entry rely on that order.
    nlohmann::ordered_json Read(const std::string& file) const {
        return nlohmann::ordered_json::parse(test_files::ReadFile(_root / "content" / file));
    }
    void Write(const std::string& file, const nlohmann::ordered_json& j) const { WriteText(file, j.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) const {
        test_files::WriteFile(_root / "content" / file, text);
    }
    // Parses the file first, so it throws on text that is not JSON.
    void Edit(const std::string& file, const std::function<void(nlohmann::ordered_json&)>& change) const {
        auto j = Read(file);
        change(j);
        Write(file, j);
    }

private:
    test_files::ScopedTempDir _root{"fixture"};
};

} // namespace korvane::testing
