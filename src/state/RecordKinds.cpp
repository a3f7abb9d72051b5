/*
 * Keeps the registry of record kinds, found by type name or by C++ type, and does the text work
 * for stored records. Writing turns strings into JSON strings and arrays of them. Reading splits a
 * stored collection into its element texts, with a fast reader for plain string arrays first and
 * the general JSON parser only when that one refuses. ScanStoredElement reads a single element
 * from the form with escaped separators. Both hand-written readers share ReadEscape, each feeding
 * it characters through its own `next`.
 */
#include "state/RecordKinds.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>

#include "core/LogText.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"

namespace korvane {

namespace {
struct Registry {
    // Kinds are never freed: stored values point at their kind for the whole run.
    std::deque<RecordKind> kinds;
    std::map<std::string, const RecordKind*> byName;
    std::map<const void*, const RecordKind*> byType;
};
Registry& TheRegistry() {
    static Registry r;
    return r;
}

// Bytes from a save, as a warning quotes them.
std::string Shortened(const std::string& text) { return LogText::Quoted(text); }
} // namespace

void RecordKinds::Register(RecordKind kind) {
    auto& r = TheRegistry();
    // Adding at the end of a deque leaves the existing elements where they are, so the pointers in
    // both maps stay good. A vector would move them as it grows.
    r.kinds.push_back(std::move(kind));
    const RecordKind* k = &r.kinds.back();
    // Registering a name or type again points its map entry at the newer kind; the older one stays
    // in the deque for values that already refer to it.
    r.byName[k->typeName] = k;
    r.byType[k->cppType] = k;
}

const RecordKind* RecordKinds::FindByTypeName(const std::string& typeName) {
    auto& r = TheRegistry();
    auto it = r.byName.find(typeName);
    return it == r.byName.end() ? nullptr : it->second;
}

const RecordKind* RecordKinds::FindByType(const void* cppType) {
    auto& r = TheRegistry();
    auto it = r.byType.find(cppType);
    return it == r.byType.end() ? nullptr : it->second;
}

// Only the lookups are emptied. The kinds stay in the deque, since stored values may still point
// at them.
void RecordKinds::ClearForTests() {
    auto& r = TheRegistry();
    r.byName.clear();
    r.byType.clear();
}

// The save's JSON string form, written straight into `out`. Runs of plain characters are
// copied whole; from the first byte above 126 on, the shared writer does the rest, so that
// every text comes out exactly as Utility_JSON::WriteJSONString writes it.
void RecordKinds::AppendJSONString(std::string& out, const std::string& text) {
    out.push_back('"');
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* run = p;
        while (p < end) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c < 32 || c > 126 || c == '"' || c == '\\') break;
            ++p;
        }
        out.append(run, size_t(p - run));
        if (p >= end) break;
        unsigned char c = static_cast<unsigned char>(*p);
        if (c > 126) {
            // Takes everything from this byte to the end, not just the one character, so the loop
            // is finished afterwards.
            std::string rest = Utility_JSON::WriteJSONString(std::string(p, end));
            // The shared writer returns its text with quotes around it; starting at 1 and taking
            // two fewer characters leaves them out, as this function adds its own.
            out.append(rest, 1, rest.size() - 2);
            break;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case 8: out += "\\b"; break;
            case 9: out += "\\t"; break;
            case 10: out += "\\n"; break;
            case 12: out += "\\f"; break;
            case 13: out += "\\r"; break;
            default: {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                out += buf;
            }
        }
        ++p;
    }
    out.push_back('"');
}

std::string RecordKinds::WriteStringArray(const std::vector<std::string>& texts) {
    // An estimate to avoid regrowing: 2 for the brackets, then per text its size, an eighth more
    // for escapes, and 3 for quotes and comma. A text of 80 characters counts 80 + 10 + 3 = 93.
    // Texts with more escapes still work, as the string grows.
    size_t total = 2;
    for (const auto& t : texts) total += t.size() + t.size() / 8 + 3;
    std::string out;
    out.reserve(total);
    out.push_back('[');
    bool first = true;
    for (const auto& t : texts) {
        if (!first) out.push_back(',');
        first = false;
        AppendJSONString(out, t);
    }
    out.push_back(']');
    return out;
}

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}


// Expects a code point up to 0x10FFFF that is not a surrogate, which ReadEscape makes sure of. For
// example, 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// One JSON string escape, its backslash already read, with `next(c)` giving the characters
// that follow; appended to `s`. False for an escape JSON does not have.
template <class Next>
bool ReadEscape(Next& next, std::string& s) {
    auto hex4 = [&next](uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char h;
            if (!next(h)) return false;
            int v = HexValue(h);
            if (v < 0) return false;
            out = out << 4 | uint32_t(v);
        }
        return true;
    };
    char e;
    if (!next(e)) return false;
    switch (e) {
        case '"': s.push_back('"'); return true;
        case '\\': s.push_back('\\'); return true;
        case '/': s.push_back('/'); return true;
        case 'b': s.push_back('\b'); return true;
        case 'f': s.push_back('\f'); return true;
        case 'n': s.push_back('\n'); return true;
        case 'r': s.push_back('\r'); return true;
        case 't': s.push_back('\t'); return true;
        case 'u': {
            uint32_t cp = 0;
            // The second half of a surrogate pair can't come first, so it is refused here.
            if (!hex4(cp) || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                char b, u;
                uint32_t low = 0;
                // A first half must be followed at once by an escaped second half; alone it stands
                // for no character.
                if (!next(b) || b != '\\' || !next(u) || u != 'u' || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(s, cp);
            return true;
        }
        default: return false;
    }
}

// The common case of a stored collection, read without building a JSON tree: an array of
// JSON strings. False for anything else (the general reader then decides).
bool ReadPlainStringArray(const std::string& text, std::vector<std::string>& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    auto skip = [&] {
        while (p < end && IsJsonSpace(*p)) ++p;
    };
    skip();
    if (p >= end || *p != '[') return false;
    ++p;
    skip();
    // The empty array is settled here because the loop below demands a string after every comma or
    // opening bracket, which is also what refuses a trailing comma as in ["a",].
    if (p < end && *p == ']') {
        ++p;
        skip();
        return p == end;
    }
    // Shares `p` by reference, so whatever ReadEscape consumes is already skipped when the loop
    // goes on.
    auto next = [&p, end](char& c) {
        if (p >= end) return false;
        c = *p++;
        return true;
    };
    while (true) {
        if (p >= end || *p != '"') return false;
        ++p;
        std::string s;
        while (true) {
            // Plain characters are copied as a run; only a quote, a backslash, a raw control
            // character or the end of the text stops it.
            const char* run = p;
            while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
            s.append(run, size_t(p - run));
            // The text ended inside the string, or holds a raw control character, which JSON
            // allows only as an escape.
            if (p >= end || static_cast<unsigned char>(*p) < 0x20) return false;
            if (*p == '"') {
                ++p;
                break;
            }
            ++p;  // the backslash
            if (!ReadEscape(next, s)) return false;
        }
        // Strings read before a later failure stay in `out`, so a caller that gets false has to
        // clear it.
        out.push_back(std::move(s));
        skip();
        if (p < end && *p == ',') {
            ++p;
            skip();
            continue;
        }
        if (p < end && *p == ']') {
            ++p;
            skip();
            return p == end;
        }
        return false;
    }
}

} // namespace

// Expects `p` at the opening quote. Works on a copy and moves `p` past the closing quote only on
// success, so after false the caller is still where it began, though `element` may hold part of
// the text.
bool RecordKinds::ScanStoredElement(const char*& p, const char* end, std::string& element) {
    element.clear();
    const char* q = p;
    if (q >= end || *q != '"') return false;
    ++q;
    // The separators' escaping undone one character at a time: "\\" is one backslash and a
    // backslash before a triple stands for nothing.
    int pending = 0;
    char pendingChar = 0;
    // Undoes the outer layer of escaping, so the loop below and ReadEscape see ordinary JSON. Two
    // stored backslashes followed by n come out as one backslash and n, which ReadEscape then
    // turns into a newline.
    auto next = [&](char& c) {
        if (pending > 0) {
            --pending;
            c = pendingChar;
            return true;
        }
        if (q >= end) return false;
        if (*q == '\\') {
            if (end - q >= 2 && q[1] == '\\') {
                c = '\\';
                q += 2;
                return true;
            }
            // A backslash and three semicolons give the first semicolon now and leave two pending
            // for the next calls. Colons work the same way.
            if (end - q >= 4 && (q[1] == ';' || q[1] == ':') && q[2] == q[1] && q[3] == q[1]) {
                c = pendingChar = q[1];
                pending = 2;
                q += 4;
                return true;
            }
        }
        // A backslash that starts neither form is passed on as it is, and the JSON layer decides
        // what it means.
        c = *q++;
        return true;
    };
    char c;
    while (true) {
        if (!next(c)) return false;
        if (c == '"') break;
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (c != '\\') {
            element.push_back(c);
            continue;
        }
        if (!ReadEscape(next, element)) return false;
    }
    p = q;
    return true;
}

// Builds the stored form anew from the record's current JSON and compares it with the kept text. A
// difference is only reported; the kept text is not replaced here.
void RecordKinds::CheckStoredText(const StoredText& text, const std::string& recordJson) {
    std::string expected;
    StoredText::AppendStoredElement(expected, recordJson);
    if (text.view() != expected)
        StoredText::ReportOutOfDate("a record changed without forgetting its stored text : " +
                                    LogText::Quoted(recordJson));
}

bool RecordKinds::ReadPlainStringArrayForTests(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    return ReadPlainStringArray(text, out);
}

// The returned string describes damage and is empty otherwise, even when something was dropped.
// Dropped content is told through `loss`, which may be null, so a caller that cares has to look at
// both.
std::string RecordKinds::ReadArrayElements(const std::string& typeName, const std::string& text,
                                           bool nonArrayIsDamage, std::vector<std::string>& elements,
                                           std::string* loss) {
    auto lost = [loss](std::string what) {
        // Only the first loss is kept; later ones still appear as warnings.
        if (loss && loss->empty()) *loss = std::move(what);
    };
    elements.clear();
    if (ReadPlainStringArray(text, elements)) return {};
    // The fast reader may have added strings before it gave up, and the general reader starts over
    // from the beginning.
    elements.clear();
    Json parsed = Utility_JSON::ParseOrDiscarded(text);
    if (parsed.is_discarded()) {
        Utility::DebugWarning("UserData", "stored " + typeName + " is not JSON; loading it empty : " + Shortened(text));
        // A text that is nothing but the type name holds no records, so it loads empty with the
        // warning but does not count as a loss.
        if (Utility_JSON::Trimmed(text) != typeName) lost("stored " + typeName + " is not JSON");
        return {};
    }
    if (!parsed.is_array()) {
        // Here the caller gets the description back instead of a warning and an empty load.
        if (nonArrayIsDamage) return "stored " + typeName + " is JSON but not an array";
        Utility::DebugWarning("UserData", "stored " + typeName + " is not an array; loading it empty");
        lost("stored " + typeName + " is not an array");
        return {};
    }
    elements.reserve(parsed.size());
    for (auto& e : parsed) {
        if (e.is_string()) {
            // Moves the text out of the parsed tree, which is not used again, to spare a copy of
            // each record.
            elements.push_back(std::move(e.get_ref<std::string&>()));
        } else {
            Utility::DebugWarning("UserData", "stored " + typeName + " holds a non-text element; skipped");
            lost("stored " + typeName + " holds a non-text element");
        }
    }
    return {};
}

void RecordKinds::WarnRecordUnreadable(const std::string& typeName, const std::string& text) {
    Utility::DebugWarning("UserData", "a record in " + typeName + " could not be read and is left out : " +
                                          Shortened(text));
}

void RecordKinds::WarnDuplicateRecord(const std::string& typeName, const Guid& key) {
    Utility::DebugWarning("UserData", "a record in " + typeName + " repeats the key " + key.ToString() +
                                          "; the first one is kept");
}

} // namespace korvane
