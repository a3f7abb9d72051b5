#pragma once
#include <cstddef>
#include <string>

namespace korvane {

// Text from outside the game (a damaged save, a file name) made safe for one log line or a
// tool's message: control characters, terminal escape sequences and bytes that are not
// UTF-8 are written as escapes, so they can neither break the line nor drive the terminal.
class LogText {
public:
    static constexpr size_t kDefaultQuoteBytes = 120;

    // In double quotes, with backslash and quote escaped as well, so the quoted text reads
    // back unambiguously. Longer texts are cut after `maxBytes` bytes of the original, with
    // "..." and the full length after the closing quote.
    static std::string Quoted(const std::string& text, size_t maxBytes = kDefaultQuoteBytes);
    // Only control characters and bytes that are not UTF-8 escaped; for texts that are
    // already one of our own lines (a reason that quotes bytes itself, a key, a type name).
    static std::string Escaped(const std::string& text);
};

} // namespace korvane
