#pragma once
// A whole file read as text (bytes as they are), for the content, strings, scripts and the
// small files the game keeps beside its save.
#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// The file's bytes; nothing when it is not a readable regular file.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

} // namespace korvane
