/*
 * Loads a whole regular file in binary mode, so line endings stay as stored.
 */
#include "core/FileText.h"

#include <fstream>
#include <sstream>

namespace korvane {

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets failbit on `ss` only, so the result is an empty string, not nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

} // namespace korvane
