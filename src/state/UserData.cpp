/*
 * Keeps the player's data as typed values under text keys, in a stable order, and turns them into
 * the save's text and back. Setters go through SetValue, which marks the store dirty on a real
 * change; _entries holds the values and _index their positions, so both must change together.
 * Loading runs StandUpUserData, Deserialize and GetTypeValue or a record kind's reader; saving
 * stamps the version and then takes a Snapshot. Record kinds must be registered before a load, or
 * their values are only carried along as unread text. Backend results are merged in through the
 * same setters.
 */
#include "state/UserData.h"

#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <limits>
#include <new>
#include <set>

#include "core/DeploymentSettings.h"
#include "core/EnumNames.h"
#include "core/GlobalSettings.h"
#include "core/LogText.h"
#include "core/Utility_Assert.h"
#include "core/Utility_JSON.h"
#include "state/SaveSnapshot.h"
#include "state/UserDataManager.h"

namespace korvane {

Utility::ConditionalDebug UserData::DEBUG_USERDATA{true, "UserData"};
Utility::ConditionalDebug UserData::DEBUG_USERDATA_AGGRESSIVE{false, "UserData"};
const std::vector<std::string> UserData::seperators{PARAMETERS_SEPERATOR, KEY_VALUE_SEPERATOR};

namespace {

// Both separators are five characters long with their spaces, and SplitEntryViews steps over them
// with a literal 5.
constexpr const char* kEntrySeparator = " ;;; ";
constexpr const char* kPartSeparator = " ::: ";

// One hook serves all stores of the process. It lives in a function so that it is built at first
// use, whatever order the static objects of other files start in.
std::function<void(UserData&)>& AfterLoadHook() {
    static std::function<void(UserData&)> hook;
    return hook;
}

// Decides whether a set is a change. Records are compared by address, so storing the same object
// again after altering it in place counts as no change. Dates compare by ticks alone, without
// their kind, and a float that is not a number differs even from itself.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& x) -> bool {
            using V = std::decay_t<decltype(x)>;
            // The index check above guarantees that `b` holds the same alternative, so this get
            // cannot throw.
            const V& y = std::get<V>(b);
            if constexpr (std::is_same_v<V, StoredRecord>) return x.object == y.object;
            else if constexpr (std::is_same_v<V, UnreadValue>) return x.typeName == y.typeName && x.text == y.text;
            else if constexpr (std::is_same_v<V, DateTime>) return x.ticks == y.ticks;
            else return x == y;
        },
        a);
}

// Every non-overlapping occurrence of `from`, scanning from the left, becomes `to`.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position without moving `pos` on, and the loop below
    // would never end.
    if (from.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}




// Bytes from a save or the backend, as they may be quoted in a warning.
std::string Shortened(const std::string& text) { return LogText::Quoted(text, 80); }


} // namespace

// ---------------------------------------------------------------- typed access

const StoredValue* UserData::Find(const std::string& key) const {
    // The pointer leads into _entries, so it must not be held across a call that adds or removes a
    // key.
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

StoredValue* UserData::FindMutable(const std::string& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

std::vector<std::string> UserData::Keys() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) out.push_back(e.first);
    return out;
}

void UserData::WarnWrongKind(const std::string& key, const char* wanted) {
    Utility_Assert::Fail("UserData key " + key + " read as " + wanted + " holds another kind");
    Utility::DebugWarning("UserData", "key " + key + " read as " + wanted + " holds another kind; using the default");
}

// The result is whether a change was marked, not whether a value was written: with
// `considerChangeForDirty` false the value is still replaced, but the answer is false and the
// dirty flag and generation stay as they were. Loading uses this so that reading a save is not
// itself a change.
bool UserData::SetValue(const std::string& key, StoredValue value, bool considerChangeForDirty) {
    bool changed = false;
    StoredValue* existing = FindMutable(key);
    if (considerChangeForDirty) {
        // The comparison has to come before the move below, which empties `value` and overwrites
        // the old one.
        changed = existing == nullptr || !SameValue(*existing, value);
        if (changed) {
            _hashTableDirty = true;
            ++_changeGeneration;
        }
    }
    if (existing != nullptr) {
        *existing = std::move(value);
    } else {
        // The size before the append is the new entry's position; the first key of an empty store
        // gets 0.
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
    }
    return changed;
}

// Keeps the order of the remaining entries, and so the order of the save's text. Closing the gap
// moves later entries down, which the index must follow: with a, b, c at 0, 1, 2, removing b
// leaves c at 1. A missing key is no change and gives false.
bool UserData::Remove(const std::string& key, bool considerChangeForDirty) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    // Copied out because the iterator is gone once its index entry is erased.
    size_t at = it->second;
    _entries.erase(_entries.begin() + std::ptrdiff_t(at));
    _index.erase(it);
    for (auto& e : _index)
        if (e.second > at) --e.second;
    if (considerChangeForDirty) SetUserDataDirty();
    return considerChangeForDirty;
}

bool UserData::SetRecordObject(const std::string& key, const void* cppType, std::shared_ptr<void> object,
                               bool considerChangeForDirty) {
    // No object: the key holds nothing, as for a key never stored.
    if (!object) return Remove(key, considerChangeForDirty);
    // A value is stored with its kind, since TypeNameOf and Snapshot later need the kind to name
    // and write the object. A type without a registered kind could not be saved, so it is refused
    // here and an earlier value under the key stays.
    const RecordKind* kind = RecordKinds::FindByType(cppType);
    if (kind == nullptr) {
        Utility_Assert::Fail("UserData::SetRecord of an unregistered record kind, key " + key);
        Utility::DebugWarning("UserData", "record kind for key " + key + " is not registered; the value is not stored");
        return false;
    }
    return SetValue(key, StoredRecord{kind, std::move(object)}, considerChangeForDirty);
}

// In these accessors the C++ type picks the alternative of StoredValue, and with it the type name
// in the save: a key set with SetInt is written as kTypeInt32 and one set with SetLong as
// kTypeInt64. Each setter passes on SetValue's answer, which suits SaveIfChanged.
int32_t UserData::GetInt(const std::string& key, int32_t d) const { return GetPlain<int32_t>(key, d, "int"); }
bool UserData::SetInt(const std::string& key, int32_t v, bool c) { return SetValue(key, v, c); }
int64_t UserData::GetLong(const std::string& key, int64_t d) const { return GetPlain<int64_t>(key, d, "long"); }
bool UserData::SetLong(const std::string& key, int64_t v, bool c) { return SetValue(key, v, c); }
bool UserData::GetBool(const std::string& key, bool d) const { return GetPlain<bool>(key, d, "bool"); }
bool UserData::SetBool(const std::string& key, bool v, bool c) { return SetValue(key, v, c); }
std::string UserData::GetString(const std::string& key, const std::string& d) const {
    return GetPlain<std::string>(key, d, "text");
}
bool UserData::SetString(const std::string& key, const std::string& v, bool c) { return SetValue(key, v, c); }
float UserData::GetFloat(const std::string& key, float d) const { return GetPlain<float>(key, d, "real"); }
DateTime UserData::GetDateTime(const std::string& key, DateTime d) const {
    return GetPlain<DateTime>(key, d, "date-time");
}
bool UserData::SetDateTime(const std::string& key, DateTime v, bool c) { return SetValue(key, v, c); }
TimeSpan UserData::GetTimeSpan(const std::string& key, TimeSpan d) const {
    return GetPlain<TimeSpan>(key, d, "duration");
}
bool UserData::SetTimeSpan(const std::string& key, TimeSpan v, bool c) { return SetValue(key, v, c); }
Guid UserData::GetGuid(const std::string& key, const Guid& d) const { return GetPlain<Guid>(key, d, "identifier"); }
bool UserData::SetGuid(const std::string& key, const Guid& v, bool c) { return SetValue(key, v, c); }

// For changes SetValue cannot see, such as a removed key; it counts as a new generation on every
// call, without comparing anything.
void UserData::SetUserDataDirty() {
    _hashTableDirty = true;
    ++_changeGeneration;
}

// Takes the result of a setter as its condition and does not look at the dirty flag itself, so a
// store made dirty elsewhere is not saved by a call with false.
void UserData::SaveIfChanged(bool changedCheck) {
    Utility::ConditionalDebugLog(DEBUG_USERDATA_AGGRESSIVE, std::string("SaveIfChanged : ") +
                                                                (changedCheck ? "True" : "False"));
    if (changedCheck) UserDataManager::RequestLocalSaveOnInstance();
}

// Reading can write: a key without data gets a new identifier, stored as a change, so that later
// calls return the same text instead of making another.
std::string UserData::IdentityText(const char* key) {
    if (!DataExists(key)) SetString(key, Utility::GetNewUIDString(), true);
    return GetString(key, "");
}

// ---------------------------------------------------------------- tutorial flags and links

bool UserData::ftue_BypassAll() const { return GetBool(kFTUE_bypassAll, GlobalSettings::BYPASS_FTUE); }
// A stored flag wins over every bypass, because the bypasses only shape the default. With nothing
// stored and ftue_BypassAll() true, the default is false and the step is not needed; with true
// stored, it is needed even then. The flags below follow the same pattern.
bool UserData::ftue_needs_introAndFirstMissionLaunch() const {
    return GetBool(kFTUE_needs_introAndFirstMissionLaunch, !(ftue_BypassAll() || GlobalSettings::BYPASS_FTUE_INTRO));
}
bool UserData::ftue_needs_enterFirstCombat() const {
    return GetBool(kFTUE_needs_enterFirstCombat, !(ftue_BypassAll() || GlobalSettings::BYPASS_FTUE_COMBAT));
}
bool UserData::ftue_needs_enterFirstTools() const {
    return GetBool(kFTUE_needs_enterFirstTools, !(ftue_BypassAll() || GlobalSettings::BYPASS_FTUE_TOOLS));
}
// This step and the two below have no switch of their own in GlobalSettings and follow
// ftue_BypassAll() alone.
bool UserData::ftue_needs_enterFirstSupplies() const {
    return GetBool(kFTUE_needs_enterFirstSupplies, !ftue_BypassAll());
}
bool UserData::ftue_needs_enterFirstTroops() const { return GetBool(kFTUE_needs_enterFirstTroops, !ftue_BypassAll()); }
bool UserData::ftue_needs_goodLuck() const { return GetBool(kFTUE_needs_goodLuck, !ftue_BypassAll()); }

// An address stored by UpdateDataForBackendTitleDataResult takes precedence; the deployment's own
// is used until one has arrived. The two getters below do the same.
std::string UserData::privacyPolicyURL() const {
    return GetString(kTDPrivacyPolicyURLKey, DeploymentSettings::PrivacyPolicyUrl());
}
std::string UserData::termsOfServiceURL() const {
    return GetString(kTDTermsOfServiceURLKey, DeploymentSettings::TermsOfServiceUrl());
}
std::string UserData::faqURL() const { return GetString(kTDFaqURLKey, DeploymentSettings::FaqUrl()); }

// ---------------------------------------------------------------- text form

std::string UserData::EscapeNonSeperators(const std::string& inputToEscape, const std::vector<std::string>& seps) {
    // Backslashes are doubled before the separators are marked. The other way round, the backslash
    // just put before a separator would be doubled as well and could not be told from one in the
    // text.
    std::string out = ReplaceAll(inputToEscape, "\\", "\\\\");
    for (const auto& s : seps) out = ReplaceAll(out, s, "\\" + s);
    return out;
}

std::string UserData::DeEscapeNonSeperators(const std::string& inputToDeEscape,
                                            const std::vector<std::string>& seps) {
    // The reverse order of the escaping. With ;;; as a separator, a backslash followed by ;;; was
    // stored as three backslashes and ;;;. The first pass takes one backslash off the separator,
    // the second turns the remaining two into one.
    std::string out = inputToDeEscape;
    for (const auto& s : seps) out = ReplaceAll(out, "\\" + s, s);
    return ReplaceAll(out, "\\\\", "\\");
}

// The name written as the third part of an entry, which picks the reader at the next load. An
// UnreadValue gives back the name it was read with, so its entry is written under the same type as
// before.
std::string UserData::TypeNameOf(const StoredValue& value) {
    return std::visit(
        [](const auto& x) -> std::string {
            using V = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<V, std::string>) return kTypeString;
            else if constexpr (std::is_same_v<V, int32_t>) return kTypeInt32;
            else if constexpr (std::is_same_v<V, int64_t>) return kTypeInt64;
            else if constexpr (std::is_same_v<V, bool>) return kTypeBoolean;
            else if constexpr (std::is_same_v<V, float>) return kTypeSingle;
            else if constexpr (std::is_same_v<V, DateTime>) return kTypeDateTime;
            else if constexpr (std::is_same_v<V, TimeSpan>) return kTypeTimeSpan;
            else if constexpr (std::is_same_v<V, Guid>) return kTypeGuid;
            else if constexpr (std::is_same_v<V, StoredRecord>) return x.kind ? x.kind->typeName : std::string();
            else return x.typeName;
        },
        value);
}

std::string UserData::ValueTextOf(const StoredValue& value) {
    return std::visit(
        [](const auto& x) -> std::string {
            using V = std::decay_t<decltype(x)>;
            char buf[64];
            if constexpr (std::is_same_v<V, std::string>) return x;
            else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>) return std::to_string(x);
            else if constexpr (std::is_same_v<V, bool>) return x ? "True" : "False";
            else if constexpr (std::is_same_v<V, float>) {
                // Nine significant digits are enough for any float to read back as the same value.
                int n = std::snprintf(buf, sizeof buf, "%.9g", double(x));
                return std::string(buf, size_t(n));
            } else if constexpr (std::is_same_v<V, DateTime>) return x.ToGeneralString();
            else if constexpr (std::is_same_v<V, TimeSpan>) {
                // Durations are stored in minutes: 90 seconds become 1.5, which GetTypeValue
                // multiplies back to 90000 milliseconds. It rounds to whole milliseconds, so finer
                // parts do not outlive a save and load.
                int n = std::snprintf(buf, sizeof buf, "%.15G", x.TotalMinutes());
                return std::string(buf, size_t(n));
            } else if constexpr (std::is_same_v<V, Guid>) return x.ToString();
            else if constexpr (std::is_same_v<V, StoredRecord>) {
                // A record without kind or object still gives an entry, with an empty value text.
                if (x.kind == nullptr || !x.object) return std::string();
                return x.kind->write(x.object.get());
            } else return x.text;
        },
        value);
}

std::string UserData::Serialize() const { return Snapshot().Text(); }

// Writes each entry as key, value and type with " ::: " between them, and " ;;; " between entries.
// Plain text gathers in the fresh block and is handed over with TakeFresh, while a kind with a
// `snapshot` function adds its own pieces in between. The order of those calls is the order of the
// text.
SaveSnapshot UserData::Snapshot() const {
    SaveSnapshot snapshot;
    std::string& fresh = snapshot.fresh();
    fresh.reserve(4096);
    for (size_t i = 0; i < _entries.size(); ++i) {
        const auto& [key, value] = _entries[i];
        // Start of the fresh text that is not yet a piece. The reference `fresh` stays good while
        // the string grows, but positions in it must be offsets, not pointers.
        size_t from = fresh.size();
        if (i) fresh += kEntrySeparator;
        StoredText::AppendSeparatorEscaped(fresh, key);
        fresh += kPartSeparator;
        const auto* rec = std::get_if<StoredRecord>(&value);
        if (rec != nullptr && rec->kind != nullptr && rec->object && rec->kind->snapshot) {
            // The records' stored texts are shared, not copied; only what changed is written.
            snapshot.TakeFresh(from);
            // What stands in the fresh block so far had to be taken just before, or the
            // collection's pieces would come ahead of their own key.
            rec->kind->snapshot(rec->object.get(), snapshot);
            // The kind may have added brackets and rewritten records to the fresh block, and those
            // are pieces already. Without moving `from` past them, the next TakeFresh would put
            // them into the text a second time.
            from = fresh.size();
        } else {
            StoredText::AppendSeparatorEscaped(fresh, ValueTextOf(value));
        }
        fresh += kPartSeparator;
        // The type name is written without escaping, and the readers below take it as it stands,
        // so a registered name must hold neither separator.
        fresh += TypeNameOf(value);
        snapshot.TakeFresh(from);
    }
    return snapshot;
}

namespace {

// The parts as they stand in the text, separators still escaped. They own nothing and are valid
// only as long as the text they were cut from.
struct EntryView {
    std::string_view key, value, type;
};

// Splits the text form into its entries as pieces of the text: at every " ;;; " (empty
// pieces dropped), then each piece at every " ::: ". False with a reason for a piece that
// does not have three parts.
bool SplitEntryViews(std::string_view text, std::vector<EntryView>& entries, std::string* failure) {
    entries.clear();
    size_t pos = 0;
    while (pos <= text.size()) {
        // A plain search is enough because escaping breaks up any separator inside a part: a value
        // holding " ;;; " is stored with a backslash between the space and the semicolons, so it
        // no longer matches.
        size_t hit = text.find(kEntrySeparator, pos);
        size_t endOfPiece = hit == std::string_view::npos ? text.size() : hit;
        if (endOfPiece > pos) {
            std::string_view piece = text.substr(pos, endOfPiece - pos);
            size_t first = piece.find(kPartSeparator);
            // Each search starts behind the previous separator. A miss is passed along as npos, so
            // that 5 is never added to it and the search does not wrap round to the start of the
            // piece.
            size_t second = first == std::string_view::npos ? first : piece.find(kPartSeparator, first + 5);
            size_t third = second == std::string_view::npos ? second : piece.find(kPartSeparator, second + 5);
            // Without a second separator there are too few parts, and with a third too many;
            // either fails the whole split, as the parts could not be told apart.
            if (second == std::string_view::npos || third != std::string_view::npos) {
                // Counted anew just for the message: one more than the separators, so "a ::: b" is
                // reported as 2 parts.
                size_t parts = 1;
                for (size_t at = piece.find(kPartSeparator); at != std::string_view::npos;
                     at = piece.find(kPartSeparator, at + 5))
                    ++parts;
                Utility::DebugWarning("PlayerPrefs::Deserialize() parameterContent has " + std::to_string(parts) +
                                      " elements");
                if (failure)
                    *failure = "a piece has " + std::to_string(parts) + " parts instead of 3: " +
                               Shortened(std::string(piece.substr(0, 200)));
                return false;
            }
            // For "n ::: 5 ::: T" the separators are found at 1 and 7: the value starts at 6 and
            // is 7 - 1 - 5 = 1 long, and the type starts at 12.
            entries.push_back(EntryView{piece.substr(0, first), piece.substr(first + 5, second - first - 5),
                                        piece.substr(second + 5)});
        }
        if (hit == std::string_view::npos) break;
        pos = hit + 5;
    }
    return true;
}

std::string DeEscaped(std::string_view text) {
    // Every escape begins with a backslash, so a text without one can be copied as it is.
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    StoredText::AppendSeparatorDeEscaped(out, text);
    return out;
}

} // namespace

// The entries as owned, de-escaped strings, without reading the values or touching a store. On
// failure `entries` is left empty.
bool UserData::SplitEntries(const std::string& text, std::vector<RawEntry>& entries, std::string* failure) {
    entries.clear();
    std::vector<EntryView> views;
    if (!SplitEntryViews(text, views, failure)) return false;
    entries.reserve(views.size());
    for (const auto& v : views) entries.push_back(RawEntry{DeEscaped(v.key), DeEscaped(v.value), std::string(v.type)});
    return true;
}

bool UserData::Deserialize(const std::string& serializedString, std::string* failure) {
    // The records may keep pieces of the text after the caller's string is gone, so they need a
    // block they can share.
    auto block = std::make_shared<const std::string>(serializedString);
    return Deserialize(block, *block, failure);
}

bool UserData::Deserialize(const std::shared_ptr<const std::string>& block, std::string_view text,
                           std::string* failure) {
    // Adds to whatever the store holds, and on failure leaves the entries set before the bad one;
    // StandUpUserData clears before and after for that reason. `text` must lie inside `block`,
    // since stored texts are kept as offsets from the block's start.
    _loadLosses.clear();
    std::vector<EntryView> entries;
    bool ok = SplitEntryViews(text, entries, failure);
    if (ok) {
        std::set<std::string> seen;
        for (const auto& e : entries) {
            std::string key = DeEscaped(e.key);
            // Keys are compared after de-escaping, as SetValue would see them. A repeated key
            // fails the load, because setting both would silently drop the first value.
            if (!seen.insert(key).second) {
                if (failure) *failure = "the key " + LogText::Escaped(key) + " is given twice";
                ok = false;
                break;
            }
            std::string typeName(e.type);
            bool guessed = false;
            if (!IsKnownTypeName(typeName)) {
                // Null for a key outside the table, and the kind can also be missing from the
                // registry; in both cases there is no reader to try, and the entry is carried as
                // an UnreadValue.
                const char* expected = RecordTypeNameOfKey(key);
                if (expected == nullptr || RecordKinds::FindByTypeName(expected) == nullptr) {
                    // Kept as read and written back, so a save from a build that knows more loses nothing.
                    std::string valueText = DeEscaped(e.value);
                    // Called only for the report it makes of an unsupported type; its result is
                    // not used. It must run before the two strings are moved away on the next
                    // line.
                    GetTypeValue(typeName, valueText);
                    SetValue(key, UnreadValue{std::move(typeName), std::move(valueText)}, false);
                    continue;
                }
                // One of the game's own records under a type name this build does not know (a
                // stray line end, a newer build): the game would make an empty one at start and
                // save that over it. What of it reads as the key's kind is loaded instead, and
                // the original goes into the copy of the file kept before the next save.
                const std::string why = "held under the type name " + LogText::Quoted(typeName) +
                                        ", which this build does not know; read as " + expected;
                Utility::DebugWarning("UserData", "key " + LogText::Escaped(key) + " " + why);
                _loadLosses.push_back("key " + LogText::Escaped(key) + ": " + why);
                typeName = expected;
                // From here on damage in this value costs only this key. Under a type name the
                // save itself gave, the same damage fails the load.
                guessed = true;
            }
            std::string damage, loss;
            std::optional<StoredValue> value;
            const RecordKind* kind = RecordKinds::FindByTypeName(typeName);
            std::optional<RecordKind::ReadResult> stored;
            // The records of a collection are read where they stand in the text, and keep their pieces of it.
            if (kind != nullptr && kind->readStored && block)
                stored = kind->readStored(e.value, block, GetInt(kSaveVersionKey, 0));
            // Without a result from `readStored`, because the kind has none or the text is not in
            // the expected form, the value is de-escaped and read the general way. Both ways
            // report through the same `damage` and `loss`.
            if (stored) value = FromReadResult(kind, std::move(*stored), &damage, &loss);
            else value = GetTypeValue(typeName, DeEscaped(e.value), &damage, &loss);
            if (!loss.empty()) _loadLosses.push_back("key " + LogText::Escaped(key) + ": " + loss);
            if (!damage.empty() && guessed) {
                // The value was never ours to trust: left out, with the original in the copy.
                Utility::DebugWarning("UserData", "key " + LogText::Escaped(key) + " : " + damage + "; it is left out");
                _loadLosses.push_back("key " + LogText::Escaped(key) + ": " + damage);
                continue;
            }
            // Ends the loop at the first damaged value; the entries after it are not looked at.
            if (!damage.empty()) {
                if (failure) *failure = "key " + LogText::Escaped(key) + ": " + damage;
                ok = false;
                break;
            }
            // No value and no damage means the key is simply left out, and its getter will give
            // the default.
            if (value) SetValue(key, std::move(*value), false);
        }
    }
    // Runs after a failed read too, with whatever was set until then. StandUpUserData calls the
    // hook again once it has cleared the store, so a hook must bear being run twice in one load.
    if (auto& hook = AfterLoadHook()) hook(*this);
    return ok;
}

// The kind each of the game's record keys should hold, for use when the stored type name is
// unknown. A record key that is not listed here gets no second attempt and is kept as unread text.
const char* UserData::RecordTypeNameOfKey(const std::string& key) {
    static const std::pair<const char*, const char*> kRecordKeys[] = {
        {kPLAYER_DaysPlayed_Key, RecordKinds::kDaysPlayedTypeName},
        {kREPLICATOR_Replicators_Key, RecordKinds::kReplicatorListTypeName},
        {kCARDS_unrevealedCards, RecordKinds::kCardDictionaryTypeName},
        {kCARDS_myCards_alive, RecordKinds::kCardDictionaryTypeName},
        {kCARDS_myCards_demolished, RecordKinds::kCardDictionaryTypeName},
        {kCARDS_ashgridCards, RecordKinds::kCardDictionaryTypeName},
        {kCARDS_pendingRewardPacks, RecordKinds::kCardPackListTypeName},
        {kMISSIONS_allInstanceMissions, RecordKinds::kMissionDictionaryTypeName},
    };
    for (const auto& [k, type] : kRecordKeys)
        if (key == k) return type;
    return nullptr;
}

// The answer depends on what is registered at the moment of the call, not only on the fixed names.
bool UserData::IsKnownTypeName(const std::string& t) {
    return t == kTypeString || t == kTypeInt32 || t == kTypeInt64 || t == kTypeBoolean || t == kTypeSingle ||
           t == kTypeDateTime || t == kTypeTimeSpan || t == kTypeGuid || RecordKinds::FindByTypeName(t) != nullptr;
}

// Nothing is returned in four cases: a plain value that does not read sets `loss`, a record kind
// sets `damage` or `loss` or gives no object, and an unsupported type sets neither. Plain values
// never report damage, so one of them cannot fail a load.
std::optional<StoredValue> UserData::GetTypeValue(const std::string& typeName, const std::string& value,
                                                  std::string* damage, std::string* loss) const {
    // One value that does not read as its kind (a hand edit, a device that wrote another
    // form) is left out like a record that does not read: the rest of the save still loads.
    auto bad = [&](const char* what) -> std::optional<StoredValue> {
        const std::string why = std::string(what) + " value does not read: " + Shortened(value);
        Utility::DebugWarning("UserData", "a stored " + why + "; it is left out");
        if (loss) *loss = why;
        return std::nullopt;
    };
    if (typeName == kTypeString) return StoredValue(value);
    if (typeName == kTypeInt32 || typeName == kTypeInt64) {
        long long n = 0;
        if (!Utility_JSON::ParseDecimalInteger(value, n)) return bad(typeName.c_str());
        if (typeName == kTypeInt64) return StoredValue(int64_t(n));
        // Parsed as a wide number first, so that too large a value is noticed instead of cut:
        // 3000000000 is a fine 64-bit value but lies above 2147483647, and is left out when stored
        // as kTypeInt32.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return bad(typeName.c_str());
        return StoredValue(int32_t(n));
    }
    if (typeName == kTypeBoolean) {
        // ValueTextOf writes "True" and "False"; reading accepts other letter case and surrounding
        // space as well.
        std::string t = Utility_JSON::Trimmed(value);
        if (EqualsIgnoreCase(t, "true")) return StoredValue(true);
        if (EqualsIgnoreCase(t, "false")) return StoredValue(false);
        return bad(kTypeBoolean);
    }
    if (typeName == kTypeSingle) {
        double d = 0;
        if (!Utility_JSON::ParseDecimalReal(value, d)) return bad(kTypeSingle);
        return StoredValue(float(d));
    }
    if (typeName == kTypeDateTime) {
        std::string ambiguity;
        auto dt = DateTime::Parse(value, DateTimeKind::eUtc, &ambiguity);
        if (!dt) return bad(kTypeDateTime);
        // An ambiguous date is still used; only the warning tells of it.
        if (!ambiguity.empty()) Utility::DebugWarning("UserData", "a stored date " + LogText::Escaped(ambiguity));
        // Set whatever kind the parser settled on, so that every date loaded from a save counts as
        // UTC.
        dt->kind = DateTimeKind::eUtc;
        return StoredValue(*dt);
    }
    if (typeName == kTypeTimeSpan) {
        double minutes = 0;
        if (!Utility_JSON::ParseDecimalReal(value, minutes)) return bad(kTypeTimeSpan);
        // Rounding removes the small error left by a decimal fraction of a minute: a third of a
        // minute in 15 digits comes back as exactly 20000 milliseconds.
        double ms = std::round(minutes * 60000.0);
        // Checked while still a double, because the cast and the multiplication by
        // kTicksPerMillisecond below could overflow int64_t for a huge duration.
        if (std::fabs(ms) > 9.2e14) return bad(kTypeTimeSpan);
        return StoredValue(TimeSpan(int64_t(ms) * kTicksPerMillisecond));
    }
    if (typeName == kTypeGuid) {
        auto g = Guid::Parse(Utility_JSON::Trimmed(value));
        if (!g) return bad(kTypeGuid);
        return StoredValue(*g);
    }
    if (const RecordKind* kind = RecordKinds::FindByTypeName(typeName))
        return FromReadResult(kind, kind->read(value, GetInt(kSaveVersionKey, 0)), damage, loss);
    Utility_Assert::Fail("GetTypeValue :: Unsupported type: " + LogText::Escaped(typeName));
    Utility::DebugWarning("GetTypeValue :: Unsupported type: " + LogText::Escaped(typeName));
    return std::nullopt;
}

std::optional<StoredValue> UserData::FromReadResult(const RecordKind* kind, RecordKind::ReadResult r,
                                                    std::string* damage, std::string* loss) {
    // Copied before any return, so that a loss is reported even when the value is damaged or
    // missing. It also overwrites an earlier text with an empty one when nothing was lost.
    if (loss) *loss = r.loss;
    if (!r.damage.empty()) {
        if (damage) *damage = r.damage;
        return std::nullopt;
    }
    if (!r.object) return std::nullopt;
    return StoredValue(StoredRecord{kind, std::move(r.object)});
}

// Both containers go together, as the index holds positions in the entries. The dirty flag, the
// generation and the list of load losses are left alone.
void UserData::Clear() {
    _entries.clear();
    _index.clear();
}

// Replaces the previous hook; an empty function turns the call off.
void UserData::SetAfterLoadHook(std::function<void(UserData&)> hook) { AfterLoadHook() = std::move(hook); }

bool UserData::StandUpUserData(const std::string& serializedUserData, std::string* failure) {
    auto block = std::make_shared<const std::string>(serializedUserData);
    return StandUpUserData(block, *block, failure);
}

// Loads a save into an emptied store. It either succeeds, with losses noted in _loadLosses, or
// leaves the store cleared, apart from what the hook puts in, and gives the reason in `failure`.
// On success `failure` is not written.
bool UserData::StandUpUserData(const std::shared_ptr<const std::string>& block, std::string_view serializedUserData,
                               std::string* failure) {
    Utility::ConditionalDebugLog(DEBUG_USERDATA, "Loading UserData ... ");
    Clear();
    std::string why;
    bool read = false;
    try {
        read = Deserialize(block, serializedUserData, &why);
    } catch (const std::bad_alloc&) {
        // A phone's memory limit: no reason to fail the launch, and nothing half read is kept.
        why = "there is not enough memory to load it";
    }
    if (!read) {
        // Nothing of a damaged text is trusted; the caller keeps the file itself.
        Clear();
        // After running out of memory this may be the hook's first call, since Deserialize was
        // left before reaching its own.
        if (auto& hook = AfterLoadHook()) hook(*this);
        if (failure) *failure = why;
        return false;
    }
    int version = GetInt(kSaveVersionKey, 0);
    Utility::ConditionalDebugLog(DEBUG_USERDATA, "StandUpUserData -- existing version " + std::to_string(version));
    if (version <= 0) Utility::ConditionalDebugLog(DEBUG_USERDATA, "StandUpUserData -- promote --> 1");
    // A save without a version counts as 0 and takes this step as well as one at 1. The version
    // key itself is not raised here; that happens in StampSaveVersion when the data is next saved.
    if (version <= 1) {
        Utility::ConditionalDebugLog(DEBUG_USERDATA, "StandUpUserData -- promote --> 2");
        // Saves from before the tutorial existed skip it.
        SetBool(kFTUE_bypassAll, true, true);
    }
    return true;
}

// Marks the store dirty only when the stored version differs, since SetInt compares first.
void UserData::StampSaveVersion() {
    SetInt(kSaveVersionKey, highestClientSupportedSaveFormatVersion, true);
    Utility::ConditionalDebugLog(DEBUG_USERDATA,
                                 "SitDownUserData -- version " + std::to_string(highestClientSupportedSaveFormatVersion));
}

std::string UserData::SitDownUserData() {
    // The stamp is an entry like the others, so it has to be set before the text is made, or the
    // save would carry the old version.
    StampSaveVersion();
    return Serialize();
}

// ---------------------------------------------------------------- backend merges

void UserData::UpdateDataForBackendLoginResult(const std::string& backendID, const BackendLoginPayload* resultPayload) {
    if (resultPayload == nullptr) return;
    // Read before the new identity replaces it, and used only for the log.
    std::string previous = local_lastRecievedBackendIDKey();
    if (!previous.empty())
        Utility::ConditionalDebugLog(DEBUG_USERDATA, "Previously received backend identity : " + previous);
    Utility::ConditionalDebugLog(DEBUG_USERDATA, "New backend identity : " + backendID);
    setLocal_lastRecievedBackendIDKey(backendID);
    // Each part of the payload is optional; a missing one is passed on as null, which the merge
    // functions take as nothing to do.
    UpdateDataForBackendTitleDataResult(resultPayload->titleData ? &*resultPayload->titleData : nullptr);
    UpdateDataForBackendPlayerDataResult(resultPayload->playerData ? &*resultPayload->playerData : nullptr,
                                         resultPayload->readOnlyPlayerData ? &*resultPayload->readOnlyPlayerData
                                                                           : nullptr);
}

void UserData::UpdateDataForBackendTitleDataResult(const BackendTextMap* resultPayload) {
    if (resultPayload == nullptr) return;
    for (const auto& kv : *resultPayload)
        Utility::ConditionalDebugLog(DEBUG_USERDATA, "New TitleData contains key : " + kv.first);
    // Only the listed title keys reach the store, each under its own store key; any other key is
    // just logged above. To take in a further value, add a row here.
    struct Mapping {
        const char* titleKey;
        const char* storeKey;
        const char* label;
    };
    static const Mapping kMappings[] = {
        {"privacyPolicyURL", kTDPrivacyPolicyURLKey, "privacyPolicyURL"},
        {"termsOfServiceURL", kTDTermsOfServiceURLKey, "termsOfServiceURL"},
        {"faqURL", kTDFaqURLKey, "faqURL"},
        {"clientVersionCurrentHighestAndroid", kTDHighestClientVersionKey, "highestVersion"},
        {"clientVersionCurrentMinimumAndroid", kTDMinClientVersionAllowedKey, "minAllowedVersion"},
    };
    for (const auto& m : kMappings) {
        auto it = resultPayload->find(m.titleKey);
        // A key the backend did not send leaves the stored value in place, so an address received
        // earlier goes on being used.
        if (it == resultPayload->end()) continue;
        SetString(m.storeKey, it->second, true);
        Utility::ConditionalDebugLog(DEBUG_USERDATA, std::string("New TitleData : ") + m.label + " : " + it->second);
    }
}

void UserData::UpdateDataForBackendPlayerDataResult(const BackendTextMap* userPayload,
                                                    const BackendTextMap* userReadOnlyPayload) {
    if (userPayload)
        for (const auto& kv : *userPayload)
            Utility::ConditionalDebugLog(DEBUG_USERDATA, "New userPayload contains key : " + kv.first);
    if (userReadOnlyPayload)
        for (const auto& kv : *userReadOnlyPayload)
            Utility::ConditionalDebugLog(DEBUG_USERDATA, "New userReadOnlyPayload contains key : " + kv.first);
    // The ordinary player data is only logged; what follows reads the read-only part alone.
    if (userReadOnlyPayload == nullptr) return;
    auto it = userReadOnlyPayload->find("csSupplyGrant");
    if (it == userReadOnlyPayload->end()) return;
    long long total = 0;
    // The total is a text; one that is not a number changes nothing, so a later result with a good
    // number still credits in full.
    if (!Utility_JSON::ParseDecimalInteger(Utility::FixForStraySpaces(it->second), total)) {
        Utility::DebugWarning("UserData", "csSupplyGrant is not a number; nothing granted : " + Shortened(it->second));
        return;
    }
    // With 300 credited before and a total of 500, the grant is 200: supplies of 1000 become 1200
    // and 500 is remembered. The same total arriving again then gives 500 - 500 = 0 and changes
    // nothing.
    int64_t previous = thePlayer_emergencygrantedsupplies();
    // The backend keeps a running total; only the part this device has not credited is new.
    // A lowered total never takes supplies away. Saturating: a hostile total must not wrap.
    int64_t grant = 0;
    // The subtraction overflows only when the two have opposite signs, so comparing them tells
    // which limit to take: a very large total against a negative previous value gives INT64_MAX.
    if (__builtin_sub_overflow(int64_t(total), previous, &grant)) grant = total > previous ? INT64_MAX : INT64_MIN;
    Utility::ConditionalDebugLog(DEBUG_USERDATA, "Granting emergency total: " + std::to_string(total) +
                                                     ", previous: " + std::to_string(previous) +
                                                     ", new grant: " + std::to_string(grant));
    // Returning here also leaves the remembered total as it was. After 500, a total of 400 grants
    // nothing, and a later 600 credits only 100.
    if (grant <= 0) return;
    int64_t supplies = thePlayer_supplies();
    int64_t sum = 0;
    // The grant is positive here, so the sum can only overflow upwards and the upper limit is the
    // right one.
    if (__builtin_add_overflow(supplies, grant, &sum)) sum = INT64_MAX;
    setThePlayer_supplies(sum);
    // The total is remembered, not the grant, because the next difference is taken from it. It
    // must be set along with the supplies, or the same grant would be credited again at the next
    // login.
    setThePlayer_emergencygrantedsupplies(int64_t(total));
}

} // namespace korvane
