#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "state/GuidDictionary.h"

namespace korvane {

// A stored record kind: the type name written into the store's text form, and how a value
// of that kind is read from and written to its value text. The game's records register
// their kinds once at start (the store knows no record class); tests register small fakes.
struct RecordKind {
    // Outcome of reading one value text.
    struct ReadResult {
        std::shared_ptr<void> object;  // null: no value
        // Set when the text must not be trusted (the whole load fails and the file is kept).
        std::string damage;
        // Set when the value read leaves out something the text held (a record that does not
        // read, a collection text that is not JSON): the load goes on, and the file is copied aside.
        std::string loss;
    };

    std::string typeName;
    const void* cppType = nullptr;  // RecordKinds::TypeTag<T>() of the stored object type
    std::function<ReadResult(const std::string& valueText, int sourceVersion)> read;
    std::function<std::string(const void* object)> write;
    // A deep copy, so a save can write it on a worker while play goes on changing the
    // original. Empty when the kind cannot be copied (then it is written on the main thread).
    std::function<std::shared_ptr<void>(const void* object)> clone;
};

class RecordKinds {
public:
    // Type names of the game's stored kinds.
    static constexpr const char* kDaysPlayedTypeName = "DaysPlayed";
    static constexpr const char* kReplicatorListTypeName = "System.Collections.Generic.List`1[Replicator]";
    static constexpr const char* kCardDictionaryTypeName =
        "System.Collections.Generic.Dictionary`2[System.Guid,InstanceCard]";
    static constexpr const char* kMissionDictionaryTypeName =
        "System.Collections.Generic.Dictionary`2[System.Guid,InstanceMission]";
    static constexpr const char* kCardPackListTypeName = "System.Collections.Generic.List`1[CardPack]";

    // A unique address per C++ type; works with forward-declared types.
    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }

    // A later registration under the same type name replaces the earlier one.
    static void Register(RecordKind kind);
    static const RecordKind* FindByTypeName(const std::string& typeName);
    static const RecordKind* FindByType(const void* cppType);
    template <class T>
    static const RecordKind* FindByType() { return FindByType(TypeTag<T>()); }

    // One record as its own JSON text: T::ToJSON() and T::FromJSON(text, sourceVersion).
    // A text that gives no record leaves the key without a value, with a warning.
    template <class T>
    static void RegisterRecord(const std::string& typeName) {
        RecordKind k;
        k.typeName = typeName;
        k.cppType = TypeTag<T>();
        k.read = [typeName](const std::string& text, int sourceVersion) {
            RecordKind::ReadResult r;
            r.object = T::FromJSON(text, sourceVersion);
            if (!r.object) {
                WarnRecordUnreadable(typeName, text);
                r.loss = "a stored " + typeName + " does not read";
            }
            return r;
        };
        k.write = [](const void* object) { return static_cast<const T*>(object)->ToJSON(); };
        if constexpr (std::is_copy_constructible_v<T>)
            k.clone = [](const void* object) -> std::shared_ptr<void> {
                return std::make_shared<T>(*static_cast<const T*>(object));
            };
        Register(std::move(k));
    }

    // A RecordList<T>: a JSON array of the records' JSON texts, in list order.
    // `nonArrayIsDamage`: JSON that is not an array fails the load instead of giving an empty list.
    template <class T>
    static void RegisterList(const std::string& typeName, bool nonArrayIsDamage) {
        RecordKind k;
        k.typeName = typeName;
        k.cppType = TypeTag<RecordList<T>>();
        k.read = [typeName, nonArrayIsDamage](const std::string& text, int sourceVersion) {
            RecordKind::ReadResult r;
            auto list = std::make_shared<RecordList<T>>();
            std::vector<std::string> elements;
            r.damage = ReadArrayElements(typeName, text, nonArrayIsDamage, elements, &r.loss);
            if (!r.damage.empty()) return r;
            list->reserve(elements.size());
            for (const auto& e : elements) {
                if (auto rec = T::FromJSON(e, sourceVersion)) {
                    list->push_back(std::move(rec));
                } else {
                    WarnRecordUnreadable(typeName, e);
                    if (r.loss.empty()) r.loss = "a record in " + typeName + " does not read";
                }
            }
            r.object = std::move(list);
            return r;
        };
        k.write = [](const void* object) {
            const auto& list = *static_cast<const RecordList<T>*>(object);
            return WriteRecordArray(list, [](const std::shared_ptr<T>& rec) { return rec.get(); }, list.size() * 256);
        };
        if constexpr (std::is_copy_constructible_v<T>)
            k.clone = [](const void* object) -> std::shared_ptr<void> {
                const auto& list = *static_cast<const RecordList<T>*>(object);
                auto copy = std::make_shared<RecordList<T>>();
                copy->reserve(list.size());
                for (const auto& rec : list)
                    if (rec) copy->push_back(std::make_shared<T>(*rec));
                return copy;
            };
        Register(std::move(k));
    }

    // A GuidDictionary<T>: a JSON array of the records' JSON texts in the dictionary's order;
    // each record read back goes in under its own key().
    template <class T>
    static void RegisterDictionary(const std::string& typeName, bool nonArrayIsDamage) {
        RecordKind k;
        k.typeName = typeName;
        k.cppType = TypeTag<GuidDictionary<T>>();
        k.read = [typeName, nonArrayIsDamage](const std::string& text, int sourceVersion) {
            RecordKind::ReadResult r;
            auto dict = std::make_shared<GuidDictionary<T>>();
            std::vector<std::string> elements;
            r.damage = ReadArrayElements(typeName, text, nonArrayIsDamage, elements, &r.loss);
            if (!r.damage.empty()) return r;
            for (const auto& e : elements) {
                auto rec = T::FromJSON(e, sourceVersion);
                if (!rec) {
                    WarnRecordUnreadable(typeName, e);
                    if (r.loss.empty()) r.loss = "a record in " + typeName + " does not read";
                    continue;
                }
                Guid key = rec->key();
                if (!dict->Add(key, std::move(rec))) {
                    WarnDuplicateRecord(typeName, key);
                    if (r.loss.empty()) r.loss = "a record in " + typeName + " repeats a key";
                }
            }
            r.object = std::move(dict);
            return r;
        };
        k.write = [](const void* object) {
            const auto& dict = *static_cast<const GuidDictionary<T>*>(object);
            return WriteRecordArray(dict, [](const auto& e) { return e.second.get(); }, dict.size() * 256);
        };
        if constexpr (std::is_copy_constructible_v<T>)
            k.clone = [](const void* object) -> std::shared_ptr<void> {
                const auto& dict = *static_cast<const GuidDictionary<T>*>(object);
                auto copy = std::make_shared<GuidDictionary<T>>();
                for (const auto& e : dict)
                    if (e.second) copy->Add(e.first, std::make_shared<T>(*e.second));
                return copy;
            };
        Register(std::move(k));
    }

    // "[" + the texts as JSON strings (the save's escaping) separated by "," + "]".
    static std::string WriteStringArray(const std::vector<std::string>& texts);
    // One text as a JSON string, exactly as Utility_JSON::WriteJSONString writes it.
    static void AppendJSONString(std::string& out, const std::string& text);
    // The same array, written record by record without a list of texts in between.
    template <class Range, class ToText>
    static std::string WriteRecordArray(const Range& records, ToText toText, size_t sizeHint) {
        std::string out;
        out.reserve(2 + sizeHint);
        out.push_back('[');
        bool first = true;
        for (const auto& rec : records) {
            const auto* r = toText(rec);
            if (r == nullptr) continue;
            if (!first) out.push_back(',');
            first = false;
            AppendJSONString(out, r->ToJSON());
        }
        out.push_back(']');
        return out;
    }
    // The string elements of a JSON array text (other elements are skipped with a warning).
    // Text that is not JSON gives no elements (with a warning). JSON that is not an array gives
    // no elements, or, when `nonArrayIsDamage`, a damage reason (the returned text). `loss`
    // tells what was left out, if anything; a bare type name for a value (older saves wrote
    // an empty collection so) leaves nothing out.
    static std::string ReadArrayElements(const std::string& typeName, const std::string& text,
                                         bool nonArrayIsDamage, std::vector<std::string>& elements,
                                         std::string* loss = nullptr);

    // The fast reader of arrays of JSON strings on its own: false when the text is anything else.
    static bool ReadPlainStringArrayForTests(const std::string& text, std::vector<std::string>& out);

    static void WarnRecordUnreadable(const std::string& typeName, const std::string& text);
    static void WarnDuplicateRecord(const std::string& typeName, const Guid& key);

    // Forgets every registration (tests).
    static void ClearForTests();
};

} // namespace korvane
