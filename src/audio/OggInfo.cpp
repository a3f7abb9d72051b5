#include "audio/OggInfo.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace korvane {

namespace {
uint32_t ReadLE32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}
uint64_t ReadLE64(const std::string& b, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}
} // namespace

std::optional<double> OggInfo::DurationSecondsOfBytes(const std::string& bytes) {
    // First page: "OggS", 27-byte header, segment table, then the Vorbis identification
    // packet "\x01vorbis" whose sample rate sits 12 bytes after the packet start.
    if (bytes.size() < 28 || bytes.compare(0, 4, "OggS") != 0) return std::nullopt;
    size_t segments = uint8_t(bytes[26]);
    size_t packet = 27 + segments;
    if (bytes.size() < packet + 16 || bytes.compare(packet, 7, "\x01vorbis") != 0) return std::nullopt;
    uint32_t rate = ReadLE32(bytes, packet + 12);
    if (rate == 0) return std::nullopt;

    // Walk the pages; the last page's granule position is the number of samples per channel.
    uint64_t granule = 0;
    bool any = false;
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        size_t count = uint8_t(bytes[at + 26]);
        if (at + 27 + count > bytes.size()) break;
        size_t body = 0;
        for (size_t i = 0; i < count; ++i) body += uint8_t(bytes[at + 27 + i]);
        uint64_t g = ReadLE64(bytes, at + 6);
        if (g != ~uint64_t(0)) {
            granule = g;
            any = true;
        }
        at += 27 + count + body;
    }
    if (!any) return std::nullopt;
    return double(granule) / double(rate);
}

std::optional<double> OggInfo::DurationSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DurationSecondsOfBytes(bytes);
}

} // namespace korvane
