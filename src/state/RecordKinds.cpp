#include "state/RecordKinds.h"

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

std::string RecordKinds::WriteStringArray(const std::vector<std::string>& texts) {
    size_t total = 2;
    for (const auto& t : texts) total += t.size() + 8;
    std::string out;
    out.reserve(total);
    out.push_back('[');
    bool first = true;
    for (const auto& t : texts) {
        if (!first) out.push_back(',');
        first = false;
        out += Utility_JSON::WriteJSONString(t);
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
