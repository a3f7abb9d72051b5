#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/EnumNames.h"
#include "core/Guid.h"

namespace korvane {

// How deep a record's JSON text sits where it is read: inside how many JSON strings (a record
// in a collection is one, the time range inside such a record two), and whether the store's
// separator escaping has doubled every backslash on top.
struct TextLevel {
    int jsonStrings = 0;
    bool doubled = false;

    TextLevel Deeper() const { return TextLevel{jsonStrings + 1, doubled}; }
    friend bool operator==(TextLevel, TextLevel) = default;
};

// A piece of a record's JSON text as the game writes it (`{"key":"`, `","rank":`, ...), with
// its form at every level a record is read at made once.
class FixedOrderLiteral {
public:
    static constexpr int kMaxJsonStrings = 2;
    explicit FixedOrderLiteral(std::string_view plain);
    std::string_view At(TextLevel level) const;

private:
    std::string _forms[kMaxJsonStrings + 1][2];
};

// Reads a record's JSON text field by field, in the order and the very form the game writes
// it, straight from where it stands (plain, or nested in JSON strings and the store's escaping,
// with no copy and no tree). Anything else (white space, another order, an escape inside a
// text, a number form the game never writes) makes the reader fail, and the caller reads the
// record with the general reader instead; what this reader accepts, that one reads the same.
class FixedOrderReader {
public:
    FixedOrderReader(const char* begin, const char* end, TextLevel level) : _p(begin), _end(end), _level(level) {}
    FixedOrderReader(std::string_view text, TextLevel level)
        : FixedOrderReader(text.data(), text.data() + text.size(), level) {}

    bool ok() const { return _ok; }
    bool AtEnd() const { return _ok && _p == _end; }
    const char* position() const { return _p; }
    TextLevel level() const { return _level; }
    void Fail() { _ok = false; }

    FixedOrderReader& Literal(const FixedOrderLiteral& literal);
    // A character that no level escapes (",", "[", "]", "{", "}").
    FixedOrderReader& Char(char c);
    // An identifier's 36 characters (lower-case hex in 8-4-4-4-12 groups), without quotes.
    FixedOrderReader& GuidChars(Guid& out);
    // The characters of a text up to its closing quote, which is left for the next literal:
    // printable ASCII only, no quote or backslash (the game writes those as escapes), and
    // under the store's escaping none of the separators' triples.
    FixedOrderReader& TextChars(std::string& out);
    // "0", or an optional minus and digits without a leading zero, within 32 bits.
    FixedOrderReader& Integer(int32_t& out);
    FixedOrderReader& Boolean(bool& out);
    // A member name, exactly as the game writes it, without quotes.
    template <class E>
    FixedOrderReader& EnumName(E& out) {
        const char* start = _p;
        while (_ok && _p < _end && IsNameChar(*_p)) ++_p;
        if (!_ok || _p == start) return Fail(), *this;
        auto e = EnumFromName<E>(std::string_view(start, size_t(_p - start)));
        if (!e) return Fail(), *this;
        out = *e;
        return *this;
    }
    // [ "id", ... ] with each identifier quoted at this level.
    FixedOrderReader& QuotedGuidArray(std::vector<Guid>& out, bool allowEmptyIdentifier = true);
    template <class E>
    FixedOrderReader& QuotedEnumArray(std::vector<E>& out) {
        out.clear();
        return Array([this, &out] {
            E e{};
            Quote().EnumName(e).Quote();
            out.push_back(e);
        });
    }
    FixedOrderReader& IntegerArray(std::vector<int32_t>& out);
    // A date-time exactly in our general form, "3/7/2026 4:05:09 PM", marked `kind`.
    FixedOrderReader& GeneralDateTime(DateTime& out, DateTimeKind kind);

    // A reader one JSON string deeper, from here; Resume takes its position and outcome back.
    FixedOrderReader Deeper() const {
        FixedOrderReader r(_p, _end, _level.Deeper());
        r._ok = _ok;
        return r;
    }
    void Resume(const FixedOrderReader& deeper) {
        _p = deeper._p;
        _ok = _ok && deeper._ok;
    }

private:
    // [ element, ... ], each read by `readOne`.
    template <class ReadOne>
    FixedOrderReader& Array(ReadOne readOne) {
        Char('[');
        if (_ok && _p < _end && *_p == ']') return ++_p, *this;
        while (_ok) {
            readOne();
            if (_ok && _p < _end && *_p == ',') {
                ++_p;
                continue;
            }
            Char(']');
            break;
        }
        return *this;
    }
    static bool IsNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    FixedOrderReader& Quote();

    const char* _p;
    const char* _end;
    TextLevel _level;
    bool _ok = true;
};

} // namespace korvane
