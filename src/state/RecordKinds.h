#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/FixedOrderReader.h"
#include "state/GuidDictionary.h"
#include "state/SaveSnapshot.h"
#include "state/StoredText.h"

namespace korvane {

class SaveSnapshot;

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
    // Optional, for kinds whose records keep their stored text: reads the value as it stands
    // in the store's text (`value`, a piece of `block`, separators still escaped), and lets
    // the records keep their pieces of it. None when the value is not in the form the game
    // writes; it is then de-escaped and read with `read`.
    std::function<std::optional<ReadResult>(std::string_view value, const std::shared_ptr<const std::string>& block,
                                            int sourceVersion)>
        readStored;
    // Optional, for the same kinds: adds the value to a save's snapshot, sharing the stored
    // texts of the records that did not change and writing the others. Without it the value
    // is written with `write` in the frame of the save.
    std::function<void(const void* object, SaveSnapshot& snapshot)> snapshot;
};

// What a record type provides to keep its stored text: the holder's members, and a reader
// of its JSON text in the fixed order it is written.
template <class T>
concept RecordWithStoredText = requires(const T& t, FixedOrderReader& reader, StoredText text) {
    { t.storedText() } -> std::same_as<const StoredText&>;
    t.KeepStoredText(text);
    { T::ReadFixedOrder(reader, 0) } -> std::same_as<std::shared_ptr<T>>;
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
        if constexpr (RecordWithStoredText<T>) {
            k.readStored = [typeName](std::string_view value, const std::shared_ptr<const std::string>& block,
                                      int sourceVersion) -> std::optional<RecordKind::ReadResult> {
                RecordKind::ReadResult r;
                auto list = std::make_shared<RecordList<T>>();
                if (!ReadStoredArray<T>(typeName, value, block, sourceVersion, r.loss,
                                        [&list](std::shared_ptr<T> rec) { list->push_back(std::move(rec)); }))
                    return std::nullopt;
                r.object = std::move(list);
                return r;
            };
            k.snapshot = [](const void* object, SaveSnapshot& snapshot) {
                const auto& list = *static_cast<const RecordList<T>*>(object);
                SnapshotRecordArray(list, [](const std::shared_ptr<T>& rec) { return rec.get(); }, snapshot);
            };
        }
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
        if constexpr (RecordWithStoredText<T>) {
            k.readStored = [typeName](std::string_view value, const std::shared_ptr<const std::string>& block,
                                      int sourceVersion) -> std::optional<RecordKind::ReadResult> {
                RecordKind::ReadResult r;
                auto dict = std::make_shared<GuidDictionary<T>>();
                // About a record per 200 characters: the index is made once at its size.
                dict->Reserve(value.size() / 200);
                auto add = [&dict, &r, &typeName](std::shared_ptr<T> rec) {
                    Guid key = rec->key();
                    const StoredText text = rec->storedText();
                    if (!dict->AddLoaded(key, std::move(rec), text)) {
                        WarnDuplicateRecord(typeName, key);
                        if (r.loss.empty()) r.loss = "a record in " + typeName + " repeats a key";
                    }
                };
                if (!ReadStoredArray<T>(typeName, value, block, sourceVersion, r.loss, add)) return std::nullopt;
                dict->MarkLoaded();
                r.object = std::move(dict);
                return r;
            };
            k.snapshot = [](const void* object, SaveSnapshot& snapshot) {
                const auto& dict = *static_cast<const GuidDictionary<T>*>(object);
                dict.AppendSavedTexts(
                    snapshot, [&snapshot](const T& rec) -> const StoredText& { return CurrentText(rec, snapshot); },
                    [](const T& rec) { return ExpectedText(rec.ToJSON()); });
            };
        }
        Register(std::move(k));
    }

    // The records of a collection value as it stands in the store's text, each read by the
    // fixed-order reader straight from the text and keeping its piece of it; an element that
    // reader does not take is de-escaped and read with T::FromJSON, and keeps the text it
    // would be written as. False (nothing added) when the value is not an array of JSON
    // strings in the form the game writes.
    template <class T, class Add>
    static bool ReadStoredArray(const std::string& typeName, std::string_view value,
                                const std::shared_ptr<const std::string>& block, int sourceVersion, std::string& loss,
                                Add add) {
        std::vector<std::shared_ptr<T>> records;
        std::shared_ptr<std::string> written;  // texts of the records read the general way
        const char* const base = block->data();
        const char* p = value.data();
        const char* const end = p + value.size();
        if (p == end || *p != '[') return false;
        ++p;
        if (p < end && *p == ']') return p + 1 == end;
        std::string element;
        while (true) {
            if (p >= end || *p != '"') return false;
            const char* start = p;
            FixedOrderReader reader(p + 1, end, TextLevel{1, true});
            std::shared_ptr<T> rec = T::ReadFixedOrder(reader, sourceVersion);
            if (rec && reader.Char('"').ok()) {
                p = reader.position();
                rec->KeepStoredText(StoredText(block, size_t(start - base), size_t(p - start)));
                records.push_back(std::move(rec));
            } else {
                if (!ScanStoredElement(p, end, element)) return false;
                rec = T::FromJSON(element, sourceVersion);
                if (rec) {
                    if (!written) written = std::make_shared<std::string>();
                    const size_t at = written->size();
                    StoredText::AppendStoredElement(*written, rec->ToJSON());
                    rec->KeepStoredText(StoredText(written, at, written->size() - at));
                    records.push_back(std::move(rec));
                } else {
                    WarnRecordUnreadable(typeName, element);
                    if (loss.empty()) loss = "a record in " + typeName + " does not read";
                }
            }
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end && *p == ']' && p + 1 == end) break;
            return false;
        }
        for (auto& rec : records) add(std::move(rec));
        return true;
    }

    // A record's stored text when it is current, or else the text it is written as now,
    // made in the snapshot (and kept by the record from then on).
    template <class T>
    static const StoredText& CurrentText(const T& rec, SaveSnapshot& snapshot) {
        bool current = !rec.storedText().empty();
        if constexpr (requires { rec.StoredTextCurrent(); }) current = current && rec.StoredTextCurrent();
#ifndef NDEBUG
        // A change that did not forget the stored text would be lost by the next save.
        if (current) CheckStoredText(rec.storedText(), rec.ToJSON());
#endif
        if (!current) {
            std::string& fresh = snapshot.fresh();
            const size_t at = fresh.size();
            StoredText::AppendStoredElement(fresh, rec.ToJSON());
            rec.KeepStoredText(StoredText(snapshot.freshBlock(), at, fresh.size() - at));
        }
        return rec.storedText();
    }
    static std::string ExpectedText(const std::string& recordJson) {
        std::string out;
        StoredText::AppendStoredElement(out, recordJson);
        return out;
    }

    // The records of a list into a save's snapshot, each with its current text.
    template <class Range, class ToRecord>
    static void SnapshotRecordArray(const Range& records, ToRecord toRecord, SaveSnapshot& snapshot) {
        snapshot.AddFresh("[");
        bool first = true;
        for (const auto& e : records) {
            const auto* rec = toRecord(e);
            if (rec == nullptr) continue;
            snapshot.AddStored(CurrentText(*rec, snapshot), !first);
            first = false;
        }
        snapshot.AddFresh("]");
    }

    // From the opening quote of a collection's element in the store's text: its JSON text,
    // de-escaped (the separators' escaping and the JSON string's) in one pass, and `p` just
    // past its closing quote. False when the element is not a well-formed JSON string.
    static bool ScanStoredElement(const char*& p, const char* end, std::string& element);
    // Stops a debug build when a kept text is not the one `recordJson` is written as.
    static void CheckStoredText(const StoredText& text, const std::string& recordJson);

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
