/*
 * Rewrites arbitrary bytes as printable text in one pass. Printable ASCII and accepted UTF-8
 * sequences are copied, newline, carriage return and tab get their short escapes, and each
 * remaining byte becomes a \xNN escape. Both public functions share that loop and differ in the
 * length limit, the surrounding quotes and whether quotes and backslashes are escaped.
 */
#include "core/LogText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace korvane {

namespace {

// The length of the well-formed UTF-8 sequence at `p` (shortest form, no surrogates, at most
// U+10FFFF), or 0.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    unsigned char c = p[0];
    size_t need = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        need = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // `need` leaves out the lead byte, so need + 1 bytes must remain; a three-byte character with
    // two bytes left is refused.
    if (size_t(end - p) <= need) return 0;
    for (size_t k = 1; k <= need; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (p[k] & 0x3F);
    }
    // Indexed by `need`: the smallest code point that requires so many continuation bytes. The
    // bytes C0 AF decode to 0x2F, below 0x80, so this overlong form is refused.
    static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // The C1 controls (U+0080 to U+009F) start escape sequences on some terminals.
    if (cp < 0xA0) return 0;
    return need + 1;
}

void AppendHex(std::string& out, unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", unsigned(c));
    out += buf;
}

void AppendEscaped(std::string& out, const std::string& text, size_t maxBytes, bool quoteMarks) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // `end` is where the output is cut and `all` is where the text really ends. A sequence is
    // judged against the whole text and copied only if it also fits before the cut: E2 82 AC with
    // a limit of 2 is written as \xe2\x82, never as half a character.
    const auto* end = p + std::min(text.size(), maxBytes);
    const auto* all = reinterpret_cast<const unsigned char*>(text.data()) + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c >= 0x20 && c < 0x7F) {
            if (quoteMarks && (c == '"' || c == '\\')) out.push_back('\\');
            out.push_back(char(c));
            ++p;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; ++p; continue;
            case '\r': out += "\\r"; ++p; continue;
            case '\t': out += "\\t"; ++p; continue;
            default: break;
        }
        size_t n = c >= 0x80 ? Utf8SequenceLength(p, all) : 0;
        if (n == 0 || size_t(end - p) < n) {
            AppendHex(out, c);
            // Moves on by one byte only, so a valid character right after a stray byte is still
            // recognised.
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
    }
}

} // namespace

// The limit counts bytes of the source, not of the result: one byte can grow to the four
// characters of \x1b.
std::string LogText::Quoted(const std::string& text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    out.push_back('"');
    AppendEscaped(out, text, maxBytes, true);
    out.push_back('"');
    if (text.size() > maxBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string LogText::Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Backslashes pass unchanged here, so escapes already in the text are not escaped a second
    // time.
    AppendEscaped(out, text, text.size(), false);
    return out;
}

} // namespace korvane
