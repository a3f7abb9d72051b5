#pragma once
#include <optional>
#include <string>

namespace korvane {

// Reads the length of an Ogg Vorbis file from its headers and its last page, without
// decoding, so the silent backend can let a clip "finish" when a real one would.
class OggInfo {
public:
    // A long file (music) is read only at its start and its end.
    static std::optional<double> DurationSeconds(const std::string& path);
    static std::optional<double> DurationSecondsOfBytes(const std::string& bytes);
    // The same from the file's first bytes (its first page) and its last ones (ending with
    // its last page), walking none of the pages between.
    static std::optional<double> DurationSecondsOfHeadAndTail(const std::string& head, const std::string& tail);
};

} // namespace korvane
