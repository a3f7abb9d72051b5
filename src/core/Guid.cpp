/*
 * Converts 16-byte identifiers to and from text. Bytes are written and read in the order they are
 * stored, with no swapping inside the leading groups, so parsing a written identifier gives the
 * same bytes back. Parsing first reduces the accepted spellings to 32 characters and only then
 * decodes digits.
 */
#include "core/Guid.h"

#include <cctype>

namespace korvane {

// A default-constructed Guid is all zero and therefore counts as invalid.
bool Guid::IsInvalid() const {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

std::string Guid::ToString() const {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, the slots
        // Parse checks.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0xF]);
    }
    return out;
}

std::optional<Guid> Guid::Parse(const std::string& textIn) {
    std::string text = textIn;
    // Surrounding blanks are tolerated, as the usual GUID readers do.
    size_t a = text.find_first_not_of(" \t\r\n");
    size_t b = text.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return std::nullopt;
    text = text.substr(a, b - a + 1);
    // Only one enclosing pair is removed and the inside is not trimmed again, so blanks within the
    // braces make the text fail below.
    if (text.size() >= 2 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, text.size() - 2);
    std::string hex;
    if (text.size() == 36) {
        for (size_t i = 0; i < 36; ++i) {
            bool hyphenSlot = (i == 8 || i == 13 || i == 18 || i == 23);
            if (hyphenSlot) {
                if (text[i] != '-') return std::nullopt;
            } else {
                hex.push_back(text[i]);
            }
        }
    } else if (text.size() == 32) {
        hex = text;
    } else {
        return std::nullopt;
    }
    Guid g;
    for (size_t i = 0; i < 32; ++i) {
        char c = char(std::tolower(static_cast<unsigned char>(hex[i])));
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else return std::nullopt;
        // Two digits pass through each byte, the high one first: "a5" makes it 0x0a, then 0xa5.
        g.bytes[i / 2] = uint8_t((g.bytes[i / 2] << 4) | v);
    }
    return g;
}

} // namespace korvane
