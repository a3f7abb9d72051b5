#pragma once
#include <optional>
#include <string>

namespace korvane {

// Reads the length of an Ogg Vorbis file from its headers and its last page, without
// decoding, so the silent backend can let a clip "finish" when a real one would.
class OggInfo {
public:
    static std::optional<double> DurationSeconds(const std::string& path);
    static std::optional<double> DurationSecondsOfBytes(const std::string& bytes);
};

} // namespace korvane
