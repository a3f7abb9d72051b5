#pragma once
#include <memory>
#include <string>

#include "core/Guid.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "state/RecordKinds.h"

namespace korvane::test {

// A small stored record with the shape of the game's records: a key, a text, a number, and the
// save version it was read from.
struct FakeRecord {
    Guid _key;
    std::string name;
    int number = 0;
    int readFromVersion = -1;

    Guid key() const { return _key; }

    static std::shared_ptr<FakeRecord> Make(const std::string& name, int number) {
        auto r = std::make_shared<FakeRecord>();
        r->_key = Utility::GetNewUID();
        r->name = name;
        r->number = number;
        return r;
    }

    std::string ToJSON() const {
        Json j;
        j["key"] = _key.ToString();
        j["name"] = name;
        j["number"] = number;
        return j.dump();
    }

    // None when a field is missing or unusable, like the game's records.
    static std::shared_ptr<FakeRecord> FromJSON(const std::string& instr, int sourceVersion) {
        Json j = Utility_JSON::ParseOrDiscarded(instr);
        if (!j.is_object()) return nullptr;
        auto key = j.contains("key") && j["key"].is_string() ? Guid::Parse(j["key"].get<std::string>()) : std::nullopt;
        if (!key || !j.contains("name") || !j["name"].is_string() || !j.contains("number") ||
            !j["number"].is_number_integer())
            return nullptr;
        auto r = std::make_shared<FakeRecord>();
        r->_key = *key;
        r->name = j["name"].get<std::string>();
        r->number = j["number"].get<int>();
        r->readFromVersion = sourceVersion;
        return r;
    }
};

constexpr const char* kFakeRecordType = "FakeRecord";
constexpr const char* kFakeListType = "System.Collections.Generic.List`1[FakeRecord]";
constexpr const char* kFakeDictType = "System.Collections.Generic.Dictionary`2[System.Guid,FakeRecord]";
// A list kind that, like the replicator list, loads non-array JSON as an empty list.
struct FakeLenientRecord : FakeRecord {
    static std::shared_ptr<FakeLenientRecord> FromJSON(const std::string& instr, int sourceVersion) {
        auto base = FakeRecord::FromJSON(instr, sourceVersion);
        if (!base) return nullptr;
        auto r = std::make_shared<FakeLenientRecord>();
        static_cast<FakeRecord&>(*r) = *base;
        return r;
    }
};
constexpr const char* kFakeLenientListType = "System.Collections.Generic.List`1[FakeLenientRecord]";

inline void RegisterFakeKinds() {
    RecordKinds::RegisterRecord<FakeRecord>(kFakeRecordType);
    RecordKinds::RegisterList<FakeRecord>(kFakeListType, /*nonArrayIsDamage=*/true);
    RecordKinds::RegisterDictionary<FakeRecord>(kFakeDictType, /*nonArrayIsDamage=*/true);
    RecordKinds::RegisterList<FakeLenientRecord>(kFakeLenientListType, /*nonArrayIsDamage=*/false);
}

} // namespace korvane::test
