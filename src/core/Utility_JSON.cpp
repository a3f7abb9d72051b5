/*
 * Converts loosely typed JSON values to C++ values, writes text as ASCII JSON and parses text with
 * a limit on nesting. A value reader tells success through `valid`; the keyed readers look the key
 * up, call the value reader and log a warning when either step fails. Warnings quote the offending
 * value through helpers that bound both depth and length, so a huge value cannot flood the log.
 * Two of Utility's key tests are defined at the end.
 */
#include "core/Utility_JSON.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Utility.h"

namespace korvane {

namespace {

std::string NumberText(double d) {
    // Shortest text that reads back to the same number, as an ordinary decimal where it fits.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
        // Below 1e15 the text is at most fifteen digits and a sign, so it fits. Without this
        // branch 100000 would come out as 1e+05, which is the shorter form.
        char buf[32];
        int n = std::snprintf(buf, sizeof buf, "%.0f", d);
        return std::string(buf, size_t(n));
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

bool JsonNumberToDouble(const Json& v, double& out) {
    if (v.is_number_integer()) {
        // Unsigned values are read as such, since one above the int64_t range would turn negative.
        // Integers beyond 2^53 may be rounded in a double.
        out = v.is_number_unsigned() ? double(v.get<uint64_t>()) : double(v.get<int64_t>());
        return true;
    }
    if (v.is_number_float()) {
        out = v.get<double>();
        return true;
    }
    return false;
}

// Booleans count as 1 and 0 and text goes through ParseDecimalReal; null, arrays and objects have
// no real value.
bool ToRealValue(const Json& v, double& out) {
    if (JsonNumberToDouble(v, out)) return true;
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1.0 : 0.0;
        return true;
    }
    if (v.is_string()) return Utility_JSON::ParseDecimalReal(v.get_ref<const std::string&>(), out);
    return false;
}


} // namespace

// Inner white space is kept, unlike in FixForStraySpaces, so "1 2" does not pass for a number.
std::string Utility_JSON::Trimmed(const std::string& s) {
    static const char* kWhite = " \t\r\n\v\f";
    size_t a = s.find_first_not_of(kWhite);
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(kWhite);
    return s.substr(a, b - a + 1);
}

bool Utility_JSON::ParseDecimalReal(const std::string& s, double& out) {
    std::string t = Trimmed(s);
    if (t.empty()) return false;
    const char* first = t.data();
    // One sign at most: "+5" reads as 5, "+-5" is no number.
    if (*first == '+' && t.size() > 1 && t[1] != '-') ++first;
    auto res = std::from_chars(first, t.data() + t.size(), out, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so only reaching the end rejects
    // "12abc". It also accepts "inf" and "nan", which isfinite turns away. `out` may have been
    // written by then, so it counts only when the result is true.
    return res.ec == std::errc() && res.ptr == t.data() + t.size() && std::isfinite(out);
}

bool Utility_JSON::ParseDecimalInteger(const std::string& s, long long& out) {
    std::string t = Trimmed(s);
    if (t.empty()) return false;
    const char* first = t.data();
    if (*first == '+' && t.size() > 1 && t[1] != '-') ++first;
    auto res = std::from_chars(first, t.data() + t.size(), out);
    // "12.0" fails here because reading stops at the point, and a number too large for long long
    // fails through the error code.
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

namespace {

constexpr const char* kCutMark = "...";

// Appends a string as JSON text, at most `budget` characters of it.
void AppendJSONString(const std::string& text, size_t budget, std::string& out) {
    // A cut through a UTF-8 sequence is shown as a replacement character.
    Json cut = text.size() > budget ? Json(text.substr(0, budget)) : Json(text);
    // The quotes and escapes come on top of the budget, so the final length is left to
    // CutToQuoteLength. With the replace handler a broken sequence does not throw.
    out += cut.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Recursion is bounded by kQuoteMaxDepth; the walk stops once the text is long enough.
void AppendQuoted(const Json& value, int depth, std::string& out) {
    const size_t limit = Utility_JSON::kQuoteMaxLength;
    if (out.size() > limit) return;
    if (value.is_string()) {
        // The extra 1 lets the text run past the limit, which is how CutToQuoteLength knows that
        // something is missing.
        AppendJSONString(value.get_ref<const std::string&>(), limit - out.size() + 1, out);
    } else if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        // Tested before the depth, so an empty container at the depth limit shows as {} or [], not
        // as cut.
        if (value.empty()) {
            out += object ? "{}" : "[]";
        } else if (depth >= Utility_JSON::kQuoteMaxDepth) {
            out += object ? "{...}" : "[...]";
        } else {
            out += object ? '{' : '[';
            bool first = true;
            for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
                if (!first) out += ',';
                first = false;
                if (object) {
                    // The comma may have taken `out` to limit + 1; the unsigned sum then wraps
                    // round to exactly 0, a budget for no characters.
                    AppendJSONString(it.key(), limit - out.size() + 1, out);
                    out += ':';
                }
                AppendQuoted(*it, depth + 1, out);
            }
            out += object ? '}' : ']';
        }
    } else {
        out += value.dump();  // a number, a boolean, null or a discarded value: never nested
    }
}

// A cut text is kQuoteMaxLength long plus the three characters of the mark.
std::string CutToQuoteLength(std::string text) {
    if (text.size() > Utility_JSON::kQuoteMaxLength) {
        text.resize(Utility_JSON::kQuoteMaxLength);
        text += kCutMark;
    }
    return text;
}

} // namespace

std::string Utility_JSON::QuoteForWarning(const Json& value) {
    std::string out;
    AppendQuoted(value, 0, out);
    return CutToQuoteLength(std::move(out));
}

std::string Utility_JSON::ValueText(const Json& value) {
    // Text is shown bare, without the quotes and escapes QuoteForWarning would add.
    if (value.is_string()) return CutToQuoteLength(value.get<std::string>());
    return QuoteForWarning(value);
}

// Levels count containers from the outside in: [[1]] has two, so it is deeper than 1 but not
// deeper than 2.
bool Utility_JSON::NestedDeeperThan(const Json& value, int levels) {
    // An empty container is still one level, while a plain value is none.
    if (!value.is_structured() || value.empty()) return levels < (value.is_structured() ? 1 : 0);
    // Tested before going down, so the recursion never runs more than `levels` calls below the
    // first, however deep the value is.
    if (levels <= 0) return true;
    for (const Json& child : value)
        if (NestedDeeperThan(child, levels - 1)) return true;
    return false;
}

std::string Utility_JSON::ParseObjectToString(const Json& v, bool& valid) {
    valid = false;
    if (v.is_string()) {
        valid = true;
        return v.get<std::string>();
    }
    double d;
    if (v.is_boolean()) {
        valid = true;
        return v.get<bool>() ? "1" : "0";
    }
    // Numbers take NumberText's form, so 5.0 becomes "5".
    if (JsonNumberToDouble(v, d)) {
        valid = true;
        return NumberText(d);
    }
    return std::string();
}

int Utility_JSON::ParseObjectToInt(const Json& v, bool& valid) {
    valid = false;
    double d;
    if (!ToRealValue(v, d)) return 0;
    d = std::trunc(d);
    // The fraction is dropped before the range test, so 2147483647.9 still fits and "-3.7" gives
    // -3. The test must come before the cast, which is undefined for a value that does not fit.
    if (d < double(std::numeric_limits<int32_t>::min()) || d > double(std::numeric_limits<int32_t>::max())) return 0;
    valid = true;
    return int(d);
}

float Utility_JSON::ParseObjectToFloat(const Json& v, bool& valid) {
    valid = false;
    double d;
    if (!ToRealValue(v, d)) return 0.0f;
    // Beyond the single-precision range the value would become infinite: unusable, like an
    // integer that does not fit.
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) return 0.0f;
    valid = true;
    return float(d);
}

bool Utility_JSON::ParseObjectToBool(const Json& v, bool& valid) {
    valid = true;
    if (v.is_boolean()) return v.get<bool>();
    // Null and the empty text are valid readings of false here, while the number readers refuse
    // both.
    if (v.is_null()) return false;
    double d;
    if (JsonNumberToDouble(v, d)) return d != 0.0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.empty()) return false;
        std::string t = Trimmed(s);
        if (EqualsIgnoreCase(t, "true")) return true;
        if (EqualsIgnoreCase(t, "false")) return false;
    }
    // Any other text ends here, "1" and "yes" included, and so does one of blanks only, since the
    // empty test above looks at the untrimmed text.
    valid = false;
    return false;
}

Guid Utility_JSON::ParseObjectToGuid(const Json& v, bool& valid) {
    if (!v.is_string()) {
        // Not a text at all: the empty identifier, and the caller checks for it.
        valid = true;
        return Utility::kINVALID_UID;
    }
    if (auto g = Guid::Parse(v.get_ref<const std::string&>())) {
        valid = true;
        return *g;
    }
    valid = false;
    return Utility::kINVALID_UID;
}

Gender ParseObjectToGender(const Json& v, bool& valid) {
    // The enum reader goes first; the short codes are tried only when it finds nothing.
    Gender g = Utility_JSON::ParseObjectToEnum<Gender>(v, valid);
    if (valid) return g;
    bool textValid = false;
    std::string code = Utility_JSON::ParseObjectToString(v, textValid);
    // Raised ahead of the code tests so that each match can return at once, and lowered again when
    // none fits. The Female returned then is only a filler.
    valid = true;
    if (code == "F" || code == "f") return Gender::Female;
    if (code == "M" || code == "m") return Gender::Male;
    if (code == "U" || code == "u") return Gender::Unisex;
    if (code == "DM" || code == "dm" || code == "dM" || code == "Dm") return Gender::DogMale;
    if (code == "DF" || code == "df" || code == "Df" || code == "dF") return Gender::DogFemale;
    valid = false;
    return Gender::Female;
}

const Json* Utility_JSON::LookUpKey(const Json& dict, const std::string& key, const std::string& optionalFailMsg) {
    if (!dict.is_object()) {
        Utility::DebugWarning("-- Parse Failed -- : (null) oneObjectDict passed : " + key + " : " + optionalFailMsg);
        return nullptr;
    }
    auto it = dict.find(key);
    if (it == dict.end()) {
        Utility::DebugWarning("-- Parse Failed -- : oneObjectDict passed missing key : " + key + " : " +
                              optionalFailMsg);
        return nullptr;
    }
    // Points into `dict`, so it must not be kept past a change to `dict` or its end. A key that
    // holds null is found like any other, and the reader decides what null means.
    return &*it;
}

void Utility_JSON::WarnConversionFailed(const std::string& key, const Json& value, const std::string& optionalFailMsg) {
    Utility::DebugWarning("-- Parse Failed -- : conversion failed for key : " + key + ", data : " + ValueText(value) +
                          " - " + optionalFailMsg);
}

// Defines the keyed form of a reader; inside it, Name(*value, valid) picks the overload that takes
// a bare value. LookUpKey has already warned about a missing key, so a failure is logged once.
#define KORVANE_KEYED_READER(Type, Name, Default)                                                          \
    Type Utility_JSON::Name(const Json& dict, const std::string& key, bool& valid,                          \
                            const std::string& optionalFailMsg) {                                           \
        valid = false;                                                                                       \
        const Json* value = LookUpKey(dict, key, optionalFailMsg);                                           \
        if (value == nullptr) return Default;                                                                \
        Type result = Name(*value, valid);                                                                   \
        if (!valid) WarnConversionFailed(key, *value, optionalFailMsg);                                      \
        return result;                                                                                       \
    }

// For a key holding null, the bool and Guid readers succeed quietly, while the string, int and
// float readers warn and return their defaults.
KORVANE_KEYED_READER(std::string, ParseObjectToString, std::string())
KORVANE_KEYED_READER(int, ParseObjectToInt, 0)
KORVANE_KEYED_READER(float, ParseObjectToFloat, 0.0f)
KORVANE_KEYED_READER(bool, ParseObjectToBool, false)
KORVANE_KEYED_READER(Guid, ParseObjectToGuid, Utility::kINVALID_UID)
#undef KORVANE_KEYED_READER

std::string Utility_JSON::WriteJSONString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    auto hex4 = [&out](uint32_t unit) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", unit & 0xFFFF);
        out += buf;
    };
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case 8: out += "\\b"; break;
                case 9: out += "\\t"; break;
                case 10: out += "\\n"; break;
                case 12: out += "\\f"; break;
                case 13: out += "\\r"; break;
                default:
                    // Control characters without a short escape go out in hex, as does 127, so the
                    // result is printable ASCII only.
                    if (c < 32 || c > 126) hex4(c);
                    else out.push_back(char(c));
            }
            ++i;
            continue;
        }
        // Decode one UTF-8 sequence. A byte that starts no well-formed sequence stands for
        // itself as U+FFFD and the next byte is read afresh, so no character after it is lost.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        // The lead byte tells how many bytes follow: 0xC3 one, 0xE2 two, 0xF0 three. A stray
        // continuation byte gives 0 and stays U+FFFD.
        size_t need = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        if (need > 0 && i + need < text.size()) {
            uint32_t v = c & (need == 1 ? 0x1Fu : need == 2 ? 0x0Fu : 0x07u);
            bool ok = true;
            for (size_t k = 1; k <= need; ++k) {
                unsigned char cc = static_cast<unsigned char>(text[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xC0 |
                // 0x29 = 0xE9.
                v = (v << 6) | (cc & 0x3Fu);
            }
            static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
            // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum of 0x80),
            // surrogates and values past the last code point. On refusal len stays 1, so only the
            // lead byte is used up.
            if (ok && v >= kMinimum[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
                len = need + 1;
            }
        }
        if (cp >= 0x10000) {
            // JSON escapes hold 16 bits, so larger code points become a surrogate pair: U+1F600
            // leaves 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            hex4(0xD800 + (cp >> 10));
            hex4(0xDC00 + (cp & 0x3FF));
        } else {
            hex4(cp);
        }
        i += len;
    }
    out.push_back('"');
    return out;
}

namespace {
// Whether brackets outside strings nest deeper than `limit`; one pass, nothing parsed.
bool NestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 1, the second bracket of [[1]] brings the depth to 2 and settles the
            // answer.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the depth below zero; the parser rejects such text
            // in any case.
            --depth;
        }
    }
    return false;
}
} // namespace

Json Utility_JSON::ParseOrDiscarded(const std::string& text) {
    if (!NestsDeeperThan(text, kMaxParseDepth)) return Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // The parser itself keeps its place without recursing; told to skip a container, it
    // never builds it.
    Json::parser_callback_t cutDeepLevels = [](int depth, Json::parse_event_t event, Json&) {
        bool opens = event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start;
        // The outermost container arrives with depth 0, so depths 0 to kMaxParseDepth - 1 are
        // kept, the same number of levels NestsDeeperThan lets through.
        return !(opens && depth >= kMaxParseDepth);
    };
    Json parsed = Json::parse(text, cutDeepLevels, /*allow_exceptions=*/false);
    // Malformed text comes back discarded and without a warning, so the caller has to test for it.
    if (!parsed.is_discarded())
        Utility::DebugWarning("JSON nested deeper than " + std::to_string(kMaxParseDepth) +
                              " levels : the deeper levels are left out");
    return parsed;
}

bool Utility::ContainsNonEmptyValueForKey(const Json& dictionary, const std::string& key) {
    if (!dictionary.is_object()) return false;
    auto it = dictionary.find(key);
    // find returns an entry even when it holds null, so null needs its own test.
    if (it == dictionary.end() || it->is_null()) return false;
    if (it->is_string() && it->get_ref<const std::string&>().empty()) return false;
    return true;
}

bool Utility::ContainsOnlyBlanksForKey(const Json& dictionary, const std::string& key) {
    if (!dictionary.is_object()) return false;
    auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_string()) return false;
    const std::string& text = it->get_ref<const std::string&>();
    // The clean-up leaves nothing of a blank text, but nothing of an empty one either, hence the
    // first test: "  " gives true, "" false.
    return !text.empty() && FixForStraySpaces(text).empty();
}

} // namespace korvane
