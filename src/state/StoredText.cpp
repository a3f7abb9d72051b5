/*
 * Converts record texts to and from the escaped form they have in a save, and drops a record's
 * kept text when the record changes. AppendStoredElement makes a JSON string first and escapes the
 * separators second, so reading has to undo the two in the opposite order.
 */
#include "state/StoredText.h"

#include <cstdlib>

#include "core/Utility.h"
#include "state/RecordChangeLog.h"
#include "state/RecordKinds.h"

namespace korvane {

// With the text cleared, RecordKinds::CurrentText writes the record anew at the next snapshot.
void StoredTextHolder::ForgetStoredText(const Guid& key) {
    _storedText.Clear();
    RecordChangeLog::Note(key);
}

void StoredText::ReportOutOfDate(const std::string& what) {
    Utility::DebugWarning("SaveSnapshot", what);
    std::abort();
}

void StoredText::AppendSeparatorEscaped(std::string& out, std::string_view text) {
    // Backslashes are doubled first and neither separator holds one, so one left-to-right
    // scan matches the three replacements exactly.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '\\' && *p != ';' && *p != ':') ++p;
        out.append(run, size_t(p - run));
        if (p >= end) break;
        char c = *p;
        if (c == '\\') {
            out += "\\\\";
            ++p;
        } else if (end - p >= 3 && p[1] == c && p[2] == c) {
            // Four semicolons come out as a backslash and four semicolons: the triple is taken
            // whole, the last one passes alone.
            out.push_back('\\');
            out.append(p, 3);
            p += 3;
        } else {
            out.push_back(c);
            ++p;
        }
    }
}

void StoredText::AppendSeparatorDeEscaped(std::string& out, std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '\\') ++p;
        out.append(run, size_t(p - run));
        if (p >= end) break;
        if (end - p >= 2 && p[1] == '\\') {
            out.push_back('\\');
            p += 2;
        } else if (end - p >= 4 && (p[1] == ';' || p[1] == ':') && p[2] == p[1] && p[3] == p[1]) {
            out.append(p + 1, 3);
            p += 4;
        } else {
            // A backslash that starts neither form is kept as it stands.
            out.push_back('\\');
            ++p;
        }
    }
}

void StoredText::AppendStoredElement(std::string& out, const std::string& recordJson) {
    std::string json;
    json.reserve(recordJson.size() + recordJson.size() / 8 + 2);
    RecordKinds::AppendJSONString(json, recordJson);
    AppendSeparatorEscaped(out, json);
}

} // namespace korvane
