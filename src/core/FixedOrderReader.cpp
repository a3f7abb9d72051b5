/*
 * Matches text against an expected sequence of literals and values by moving one pointer through a
 * buffer the caller owns, which must outlive the reader. Literals are compared in a form escaped
 * in advance for the reader's level, while values are parsed where they stand. The reading methods
 * return the reader for chaining and share one failure flag: once it is set, later reads consume
 * nothing, so the caller can check once at the end. After a failure the outputs may be partly
 * written and must not be used.
 */
#include "core/FixedOrderReader.h"

#include <cstring>

namespace korvane {

namespace {

// One level of JSON string escaping of a literal's characters (a literal holds no control
// character and nothing outside ASCII).
std::string JsonEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Each further pass also escapes the backslashes of the one before: a quote becomes `\"`
        // after one pass and `\\\"` after two.
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// The store's escaping on top of a finished form: `\"` becomes `\\"`, the quote itself being left
// alone.
std::string Doubled(std::string_view text) {
    std::string out;
    for (char c : text) {
        out.push_back(c);
        if (c == '\\') out.push_back('\\');
    }
    return out;
}

// The value of each lower-case hex digit, -1 for every other byte.
struct HexTable {
    // Signed, so that -1 keeps its high bits when HexPair widens it to int.
    int8_t v[256];
    constexpr HexTable() : v() {
        for (int i = 0; i < 256; ++i) v[i] = -1;
        for (int i = 0; i < 10; ++i) v['0' + i] = int8_t(i);
        for (int i = 0; i < 6; ++i) v['a' + i] = int8_t(10 + i);
    }
};
constexpr HexTable kHex;

// Two hex digits as one byte, or a negative number when either is bad: "3f" gives 3 << 4 | 15 =
// 63, while a bad first digit gives -16, which stays negative whatever is or-ed in.
inline int HexPair(const char* s) {
    return kHex.v[static_cast<unsigned char>(s[0])] << 4 | kHex.v[static_cast<unsigned char>(s[1])];
}

// A function-local static, built on first use, so it is ready even for a call made while other
// statics are being initialised.
const FixedOrderLiteral& QuoteLiteral() {
    static const FixedOrderLiteral kQuote("\"");
    return kQuote;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Feeds the escaped text into the next round, while the doubled form is a side product that is
// never carried forward. For a quote the undoubled forms are `"`, `\"` and `\\\"`.
FixedOrderLiteral::FixedOrderLiteral(std::string_view plain) {
    std::string form(plain);
    for (int depth = 0; depth <= kMaxJsonStrings; ++depth) {
        _forms[depth][0] = form;
        _forms[depth][1] = Doubled(form);
        form = JsonEscaped(form);
    }
}

// A depth out of range gives an empty view, which Literal turns into a failure. The view points
// into this object, so the literal must outlive it.
std::string_view FixedOrderLiteral::At(TextLevel level) const {
    if (level.jsonStrings < 0 || level.jsonStrings > kMaxJsonStrings) return {};
    return _forms[level.jsonStrings][level.doubled ? 1 : 0];
}

FixedOrderReader& FixedOrderReader::Literal(const FixedOrderLiteral& literal) {
    std::string_view form = literal.At(_level);
    // The remaining length is tested before memcmp, so the comparison cannot run past the buffer;
    // on a mismatch the position stays put.
    if (!_ok || form.empty() || size_t(_end - _p) < form.size() || std::memcmp(_p, form.data(), form.size()) != 0)
        return Fail(), *this;
    _p += form.size();
    return *this;
}

FixedOrderReader& FixedOrderReader::Quote() { return Literal(QuoteLiteral()); }

FixedOrderReader& FixedOrderReader::Char(char c) {
    if (!_ok || _p >= _end || *_p != c) return Fail(), *this;
    ++_p;
    return *this;
}

FixedOrderReader& FixedOrderReader::GuidChars(Guid& out) {
    if (!_ok || _end - _p < 36) return Fail(), *this;
    const char* s = _p;
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return Fail(), *this;
    // The text positions of the 16 bytes; a digit that is not lower-case hex makes a pair
    // negative (its -1 spreads to the high bits).
    static constexpr uint8_t kAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    // Collects the sign of all pairs for one test after the loop, so `out` is already overwritten
    // when a bad digit is found.
    int bad = 0;
    for (int b = 0; b < 16; ++b) {
        int v = HexPair(s + kAt[b]);
        bad |= v;
        out.bytes[size_t(b)] = uint8_t(v);
    }
    if (bad < 0) return Fail(), *this;
    _p += 36;
    return *this;
}

FixedOrderReader& FixedOrderReader::TextChars(std::string& out) {
    if (!_ok) return *this;
    const char* start = _p;
    while (_p < _end) {
        unsigned char c = static_cast<unsigned char>(*_p);
        // Inside a JSON string the closing quote itself begins with a backslash, so either
        // character ends the text; the literal read next decides whether it really was the end.
        if (c == '"' || c == '\\') break;
        if (c < 0x20 || c > 0x7E) return Fail(), *this;
        // Under the store's escaping a bare triple would have been written with a backslash.
        if (_level.doubled && (c == ';' || c == ':') && _p - start >= 2 && _p[-1] == char(c) && _p[-2] == char(c))
            return Fail(), *this;
        ++_p;
    }
    out.assign(start, size_t(_p - start));
    return *this;
}

FixedOrderReader& FixedOrderReader::Integer(int32_t& out) {
    if (!_ok || _p >= _end) return Fail(), *this;
    bool negative = *_p == '-';
    const char* d = _p + (negative ? 1 : 0);
    if (d >= _end || !Digit(*d)) return Fail(), *this;
    if (*d == '0') {
        // "0" alone: no leading zeros, and never "-0".
        if (negative) return Fail(), *this;
        _p = d + 1;
        if (_p < _end && Digit(*_p)) return Fail(), *this;
        out = 0;
        return *this;
    }
    // At most eleven digits are summed, which fits 64 bits, so the range test sees the true value;
    // a twelfth digit fails outright. The wide type also lets -2147483648 through, whose magnitude
    // is above INT32_MAX.
    int64_t v = 0;
    const char* q = d;
    while (q < _end && Digit(*q) && q - d < 11) v = v * 10 + (*q++ - '0');
    if (q < _end && Digit(*q)) return Fail(), *this;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return Fail(), *this;
    out = int32_t(v);
    _p = q;
    return *this;
}

FixedOrderReader& FixedOrderReader::Boolean(bool& out) {
    if (!_ok) return *this;
    if (_end - _p >= 4 && std::memcmp(_p, "true", 4) == 0) {
        out = true;
        _p += 4;
    } else if (_end - _p >= 5 && std::memcmp(_p, "false", 5) == 0) {
        out = false;
        _p += 5;
    } else {
        Fail();
    }
    return *this;
}

FixedOrderReader& FixedOrderReader::QuotedGuidArray(std::vector<Guid>& out, bool allowEmptyIdentifier) {
    out.clear();
    return Array([this, &out, allowEmptyIdentifier] {
        Guid g;
        Quote().GuidChars(g).Quote();
        if (!allowEmptyIdentifier && g.IsInvalid()) Fail();
        // A failed element is pushed as well, but Array stops right after it, so the contents
        // count only when ok() still holds.
        out.push_back(g);
    });
}

FixedOrderReader& FixedOrderReader::IntegerArray(std::vector<int32_t>& out) {
    out.clear();
    return Array([this, &out] {
        int32_t v = 0;
        Integer(v);
        out.push_back(v);
    });
}

FixedOrderReader& FixedOrderReader::GeneralDateTime(DateTime& out, DateTimeKind kind) {
    if (!_ok) return *this;
    // M/D/YYYY h:mm:ss AM, as DateTime::ToGeneralString writes it: no leading zeros but in
    // the minutes and seconds, a four-digit year.
    auto number = [this](int minDigits, int maxDigits, bool leadingZeroAllowed, int& v) {
        const char* start = _p;
        v = 0;
        while (_p < _end && Digit(*_p) && _p - start < maxDigits) v = v * 10 + (*_p++ - '0');
        int n = int(_p - start);
        if (n < minDigits || (_p < _end && Digit(*_p))) return false;
        // A lone "0" passes here even where leading zeros are barred; for month, day and hour the
        // range test below refuses it.
        return leadingZeroAllowed || n == 1 || *start != '0';
    };
    auto ch = [this](char c) {
        if (_p >= _end || *_p != c) return false;
        ++_p;
        return true;
    };
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
    if (!number(1, 2, false, mo) || !ch('/') || !number(1, 2, false, d) || !ch('/') || !number(4, 4, true, y) ||
        !ch(' ') || !number(1, 2, false, h) || !ch(':') || !number(2, 2, true, mi) || !ch(':') ||
        !number(2, 2, true, s) || !ch(' '))
        return Fail(), *this;
    if (_end - _p < 2 || _p[1] != 'M' || (_p[0] != 'A' && _p[0] != 'P')) return Fail(), *this;
    const bool pm = _p[0] == 'P';
    _p += 2;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is tested first because it indexes kDays. 2/29/2024 passes, 2/29/2023 does not.
    if (mo < 1 || mo > 12 || d < 1 || d > (mo == 2 && leap ? 29 : kDays[mo - 1]) || h < 1 || h > 12 || mi > 59 ||
        s > 59)
        return Fail(), *this;
    // 12 becomes 0 before the afternoon offset: 12 AM is hour 0, 12 PM is 12 and 4 PM is 16.
    const int hour = h % 12 + (pm ? 12 : 0);
    out = DateTime::FromCivil(y, mo, d, hour, mi, s, kind);
    return *this;
}

} // namespace korvane
