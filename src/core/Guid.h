#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvane {

// A 128-bit identifier, written as 36 lower-case characters in 8-4-4-4-12 groups.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    bool IsInvalid() const;
    std::string ToString() const;
    // Accepts 32 hex digits, with or without the hyphens of the usual grouping,
    // optionally inside braces or parentheses.
    static std::optional<Guid> Parse(const std::string& text);

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

} // namespace korvane

template <>
struct std::hash<korvane::Guid> {
    size_t operator()(const korvane::Guid& g) const noexcept {
        uint64_t a = 0, b = 0;
        for (int i = 0; i < 8; ++i) a = (a << 8) | g.bytes[size_t(i)];
        for (int i = 8; i < 16; ++i) b = (b << 8) | g.bytes[size_t(i)];
        return size_t(a ^ (b * 0x9E3779B97F4A7C15ULL));
    }
};
