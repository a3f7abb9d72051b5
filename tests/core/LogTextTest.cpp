/*
 * Checks how foreign text is prepared for a log line: control bytes and malformed UTF-8 become
 * visible escapes, readable UTF-8 stays, and long text is cut with its full length noted. Quoted
 * adds quotation marks and escapes inner quotes and backslashes, which Escaped leaves alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LogText.h"

using namespace korvane;

namespace {

bool HasRawControl(const std::string& s) {
    // The bytes are taken as unsigned, because a signed char of 0x80 or more is negative and would
    // count as below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

} // namespace

TEST(LogTextTest, QuotesEscapeWhatCouldBreakTheLineOrDriveTheTerminal) {
    struct Case {
        const char* label;
        std::string text;
        std::string quoted;
    };
    // Some literals are split because a hex escape would swallow the digits after it, and the NUL
    // case passes its length because the literal would otherwise end there.
    const std::vector<Case> cases = {
        {"plain", "key_player_Supplies", "\"key_player_Supplies\""},
        {"line ends and tabs", "a\nb\r\tc", "\"a\\nb\\r\\tc\""},
        {"terminal colour", "\x1b[31mred\x1b[0m", "\"\\x1b[31mred\\x1b[0m\""},
        {"bell and delete", std::string("\a\x7f"), "\"\\x07\\x7f\""},
        {"NUL inside", std::string("a\0b", 3), "\"a\\x00b\""},
        {"quote and backslash", "say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"UTF-8 kept", "Zo\xc3\xab \xe2\x82\xac", "\"Zo\xc3\xab \xe2\x82\xac\""},
        {"C1 control sequence introducer", "\xc2\x9b" "31m", "\"\\xc2\\x9b31m\""},
        {"8-bit CSI byte", "\x9b" "2J", "\"\\x9b2J\""},
        {"cut UTF-8", "\xe2\x82", "\"\\xe2\\x82\""},
        {"overlong slash", "\xc0\xaf", "\"\\xc0\\xaf\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LogText::Quoted(c.text), c.quoted);
        EXPECT_FALSE(HasRawControl(LogText::Escaped(c.text)));
    }
}

TEST(LogTextTest, LongTextsAreCutWithTheirLength) {
    std::string text(500, 'x');
    text[130] = '\x1b';
    EXPECT_EQ(LogText::Quoted(text, 4), "\"xxxx\"... (500 bytes)");
    // A character is never cut in half: the bytes of a cut sequence are escaped one by one.
    EXPECT_EQ(LogText::Quoted("ab\xe2\x82\xac", 3), "\"ab\\xe2\"... (5 bytes)");
    EXPECT_EQ(LogText::Escaped("a \\n\n"), "a \\n\\n") << "our own backslashes are left as they are";
}
