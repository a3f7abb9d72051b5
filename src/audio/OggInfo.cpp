#include "audio/OggInfo.h"

#include <cstdint>
#include <fstream>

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

// Files up to this size are read whole; longer ones only this much at each end.
constexpr size_t kEndBytes = 64 * 1024;

// First page: "OggS", 27-byte header, segment table, then the Vorbis identification
// packet "\x01vorbis" whose sample rate sits 12 bytes after the packet start.
std::optional<uint32_t> SampleRate(const std::string& bytes) {
    if (bytes.size() < 28 || bytes.compare(0, 4, "OggS") != 0) return std::nullopt;
    size_t segments = uint8_t(bytes[26]);
    size_t packet = 27 + segments;
    if (bytes.size() < packet + 16 || bytes.compare(packet, 7, "\x01vorbis") != 0) return std::nullopt;
    uint32_t rate = ReadLE32(bytes, packet + 12);
    if (rate == 0) return std::nullopt;
    return rate;
}

// Where the page that starts at `at` ends, or 0 when no whole page header is there.
size_t PageEnd(const std::string& b, size_t at) {
    if (at + 27 > b.size() || b.compare(at, 4, "OggS") != 0) return 0;
    size_t count = uint8_t(b[at + 26]);
    if (at + 27 + count > b.size()) return 0;
    size_t body = 0;
    for (size_t i = 0; i < count; ++i) body += uint8_t(b[at + 27 + i]);
    return at + 27 + count + body;
}
} // namespace

std::optional<double> OggInfo::DurationSecondsOfHeadAndTail(const std::string& head, const std::string& tail) {
    auto rate = SampleRate(head);
    if (!rate) return std::nullopt;
    // The last page is the one that ends exactly where the file does; a capture pattern met
    // inside a packet's data does not.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 : 0;; --at) {
        if (PageEnd(tail, at) == tail.size()) {
            uint64_t g = ReadLE64(tail, at + 6);
            if (g == ~uint64_t(0)) return std::nullopt;
            return double(g) / double(*rate);
        }
        if (at == 0) return std::nullopt;
    }
}

std::optional<double> OggInfo::DurationSecondsOfBytes(const std::string& bytes) {
    auto sampleRate = SampleRate(bytes);
    if (!sampleRate) return std::nullopt;
    uint32_t rate = *sampleRate;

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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    auto read = [&](std::streamoff from, size_t count) {
        std::string bytes(count, '\0');
        in.seekg(from);
        in.read(bytes.data(), std::streamsize(count));
        bytes.resize(size_t(in.gcount()));
        return bytes;
    };
    if (size_t(size) <= 2 * kEndBytes) return DurationSecondsOfBytes(read(0, size_t(size)));
    std::string head = read(0, kEndBytes);
    std::string tail = read(size - std::streamoff(kEndBytes), kEndBytes);
    return DurationSecondsOfHeadAndTail(head, tail);
}

} // namespace korvane
