#include "state/RecordKinds.h"

#include <cstdio>
#include <deque>
#include <map>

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

std::string Shortened(const std::string& text) {
    constexpr size_t kMax = 120;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}
} // namespace

void RecordKinds::Register(RecordKind kind) {
    auto& r = TheRegistry();
    r.kinds.push_back(std::move(kind));
    const RecordKind* k = &r.kinds.back();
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
            std::string rest = Utility_JSON::WriteJSONString(std::string(p, end));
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

std::string RecordKinds::ReadArrayElements(const std::string& typeName, const std::string& text,
                                           bool nonArrayIsDamage, std::vector<std::string>& elements) {
    elements.clear();
    Json parsed = Utility_JSON::ParseOrDiscarded(text);
    if (parsed.is_discarded()) {
        Utility::DebugWarning("UserData", "stored " + typeName + " is not JSON; loading it empty : " + Shortened(text));
        return {};
    }
    if (!parsed.is_array()) {
        if (nonArrayIsDamage) return "stored " + typeName + " is JSON but not an array";
        Utility::DebugWarning("UserData", "stored " + typeName + " is not an array; loading it empty");
        return {};
    }
    elements.reserve(parsed.size());
    for (auto& e : parsed) {
        if (e.is_string()) elements.push_back(std::move(e.get_ref<std::string&>()));
        else Utility::DebugWarning("UserData", "stored " + typeName + " holds a non-text element; skipped");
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
