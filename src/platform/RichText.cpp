/*
 * Turns label markup into runs of text that share one style, and counts, cuts and escapes such
 * text. Parse walks the string from left to right, gathering literal characters, and closes a run
 * wherever a recognised tag is about to change the style. VisibleLength counts over the result of
 * Parse, and Escape relies on Parse showing a stray closing noparse tag as text.
 */
#include "platform/RichText.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace korvane {

namespace {
struct StyleFrame {
    enum Kind { eBold, eColor, eSize } kind;
};

bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // strtoul would accept a sign or stop quietly at a bad character, so the digits are checked
    // first.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
    // Eight digits fill the four colour bytes from the highest down: #11223380 gives 0x11, 0x22,
    // 0x33, 0x80.
    if (s.size() == 7) out = Color::Rgb(uint32_t(v));
    else out = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return true;
}
} // namespace

std::vector<RichTextRun> RichText::Parse(const std::string& markup) {
    std::vector<RichTextRun> runs;
    // A depth, not a flag: closing an inner bold tag leaves the outer one in force.
    int bold = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::string current;
    // Closes the gathered text as a run in the style in force now, so a tag must call it before
    // touching bold, colors or sizes. Without text it adds nothing, so an empty tag pair leaves no
    // run.
    auto flush = [&] {
        if (current.empty()) return;
        RichTextRun r;
        r.text = std::move(current);
        current.clear();
        r.bold = bold > 0;
        if (!colors.empty()) {
            r.hasColor = true;
            r.color = colors.back();
        }
        if (!sizes.empty()) r.absoluteSize = sizes.back();
        runs.push_back(std::move(r));
    };
    static const std::string kNoParse = "<noparse>", kNoParseEnd = "</noparse>";
    size_t i = 0;
    while (i < markup.size()) {
        // Tested before the other tags, which would reject it as unknown. The literal text joins
        // the current run without a flush, since the style stays the same.
        if (markup.compare(i, kNoParse.size(), kNoParse) == 0) {
            // Everything up to the closing tag (or the end) is text.
            size_t end = markup.find(kNoParseEnd, i + kNoParse.size());
            size_t stop = end == std::string::npos ? markup.size() : end;
            current += markup.substr(i + kNoParse.size(), stop - i - kNoParse.size());
            i = end == std::string::npos ? markup.size() : end + kNoParseEnd.size();
            continue;
        }
        if (markup[i] == '<') {
            size_t close = markup.find('>', i);
            if (close != std::string::npos) {
                std::string tag = markup.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    if (bold > 0) --bold;
                } else if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    std::string v = tag.substr(6);
                    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
                    if (ParseHexColor(v, c)) {
                        flush();
                        colors.push_back(c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (!colors.empty()) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    long n = std::strtol(tag.c_str() + 5, &end, 10);
                    // The whole value must be a number from 1 to 999: 24 passes, while 24px, 0 and
                    // 1000 leave the tag as visible text.
                    if (end && *end == '\0' && n > 0 && n < 1000) {
                        flush();
                        sizes.push_back(int(n));
                    } else {
                        known = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    if (!sizes.empty()) sizes.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown or unclosed tag only the opening bracket becomes text here, so a real tag
        // starting before the next closing bracket is still found.
        current += markup[i];
        ++i;
    }
    flush();
    return runs;
}

int RichText::CodePoints(const std::string& s) {
    int n = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx): é is C3 A9 and counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

int RichText::VisibleLength(const std::string& markup) {
    int n = 0;
    for (auto& r : Parse(markup)) n += CodePoints(r.text);
    return n;
}

std::string RichText::Escape(const std::string& plain) {
    // A closing tag inside the text ends the literal part, shows itself (outside a literal
    // part it is no tag of ours), and a new literal part goes on.
    static const std::string kEnd = "</noparse>";
    std::string out = "<noparse>";
    size_t from = 0;
    for (size_t at; (at = plain.find(kEnd, from)) != std::string::npos; from = at + kEnd.size())
        out += plain.substr(from, at - from) + kEnd + kEnd + "<noparse>";
    out += plain.substr(from) + kEnd;
    return out;
}

std::vector<RichTextRun> RichText::Plain(const std::string& text) {
    std::vector<RichTextRun> runs;
    if (!text.empty()) runs.push_back(RichTextRun{text});
    return runs;
}

std::string RichText::FirstCodePoints(const std::string& s, int n) {
    if (n <= 0) return {};
    int seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts at the lead byte of character n + 1, so no character is split: for "éa" and n =
            // 1 it stops at index 2.
            if (seen == n) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

} // namespace korvane
