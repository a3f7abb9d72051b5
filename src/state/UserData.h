#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/DateTime.h"
#include "core/Guid.h"
#include "core/Utility.h"
#include "state/GuidDictionary.h"
#include "state/RecordKinds.h"

namespace korvane {

class DaysPlayed;
class Replicator;
class InstanceCard;
class InstanceMission;
class CardPack;

// A record or collection held in the store, with the kind that writes it.
struct StoredRecord {
    const RecordKind* kind = nullptr;
    std::shared_ptr<void> object;
};

// A value of a type name this build does not know. It is kept exactly as read and written
// back unchanged, so that nothing in the save is dropped by a save that cannot read it.
struct UnreadValue {
    std::string typeName;
    std::string text;
};

using StoredValue =
    std::variant<std::string, int32_t, int64_t, bool, float, DateTime, TimeSpan, Guid, StoredRecord, UnreadValue>;

// What the backend sent, as plain texts. An absent map means the backend sent none.
using BackendTextMap = std::map<std::string, std::string>;
struct BackendLoginPayload {
    std::optional<BackendTextMap> titleData;
    std::optional<BackendTextMap> playerData;          // values of the writable player data
    std::optional<BackendTextMap> readOnlyPlayerData;  // values of the read-only player data
};

// The one key-value store of all the player's progress. Every other part of the game reads
// and writes it through the typed accessors below; each accessor names one fixed key.
class UserData {
public:
    static Utility::ConditionalDebug DEBUG_USERDATA;
    static Utility::ConditionalDebug DEBUG_USERDATA_AGGRESSIVE;

    static constexpr const char* PARAMETERS_SEPERATOR = ";;;";
    static constexpr const char* KEY_VALUE_SEPERATOR = ":::";
    static const std::vector<std::string> seperators;
    static constexpr int highestClientSupportedSaveFormatVersion = 2;

    static constexpr const char* kSaveVersionKey = "saveFormatVersion";
    static constexpr const char* kCompletedFTUILevelKey = "completedFTUILevelKey";
    static constexpr const char* kLOCALAnalyticsIdentityKey = "key_local_AnalyticsIdentityKey";
    static constexpr const char* kLOCALBackendIdentityKey = "key_local_PlayfabIdentityKey";
    static constexpr const char* kLOCALUpgradeOfferedLastTimeKey = "key_local_UpgradeOfferedTime";
    static constexpr const char* kLOCALLastRecievedBackendIDKey = "key_local_LastRecievedPlayFabID";
    static constexpr const char* kPLAYER_PlayerName_Key = "key_player_PlayerName";
    static constexpr const char* kPLAYER_GrantedInitialPack_Key = "key_player_GrantedInitialPack";
    static constexpr const char* kPLAYER_Supplies_Key = "key_player_Supplies";
    // The store purchases already granted, by transaction (one per line), saved with the grant.
    static constexpr const char* kPLAYER_GrantedPurchases_Key = "key_player_GrantedPurchases";
    static constexpr const char* kPLAYER_EmergencyGrantedSupplies_Key = "key_player_EmergencyGrantedSupplies";
    static constexpr const char* kPLAYER_MissionsCompleted_Key = "key_player_MissionsCompleted";
    static constexpr const char* kPLAYER_KorvanesKilled_Key = "key_player_KorvanesKilled";
    static constexpr const char* kPLAYER_DaysPlayed_Key = "key_player_DaysPlayed";
    static constexpr const char* kREPLICATOR_Replicators_Key = "key_player_Replicators";
    static constexpr const char* kCARDS_unrevealedCards = "key_player_UnrevealedCards";
    static constexpr const char* kCARDS_myCards_alive = "key_player_PlayerCards_alive";
    static constexpr const char* kCARDS_myCards_demolished = "key_player_PlayerCards_demolished";
    static constexpr const char* kCARDS_ashgridCards = "key_player_AshgridCards";
    static constexpr const char* kCARDS_pendingRewardPacks = "key_player_pendingRewardPacks";
    static constexpr const char* kMISSIONS_allInstanceMissions = "key_player_allInstanceMissions";
    static constexpr const char* kFTUE_bypassAll = "key_player_ftue_bypassall";
    static constexpr const char* kFTUE_needs_introAndFirstMissionLaunch =
        "key_player_ftue_needs_introAndFirstMissionLaunch";
    static constexpr const char* kFTUE_needs_enterFirstCombat = "key_player_ftue_needs_enterFirstCombat";
    static constexpr const char* kFTUE_needs_enterFirstTools = "key_player_ftue_needs_enterFirstTools";
    static constexpr const char* kFTUE_needs_enterFirstSupplies = "key_player_ftue_needs_enterFirstSupplies";
    static constexpr const char* kFTUE_needs_enterFirstTroops = "key_player_ftue_needs_enterFirstTroops";
    static constexpr const char* kFTUE_needs_goodLuck = "key_player_ftue_needs_goodLuck";
    static constexpr const char* kTDHighestClientVersionKey = "key_titleData_HighestClientVersion";
    static constexpr const char* kTDMinClientVersionAllowedKey = "key_titleData_MinClientVersionAllowed";
    static constexpr const char* kTDPrivacyPolicyURLKey = "key_titleData_PrivacyPolicyURL";
    static constexpr const char* kTDTermsOfServiceURLKey = "key_titleData_TermsOfServiceURL";
    static constexpr const char* kTDFaqURLKey = "key_titleData_FAQURL";

    // Type names of the built-in kinds.
    static constexpr const char* kTypeString = "System.String";
    static constexpr const char* kTypeInt32 = "System.Int32";
    static constexpr const char* kTypeInt64 = "System.Int64";
    static constexpr const char* kTypeBoolean = "System.Boolean";
    static constexpr const char* kTypeSingle = "System.Single";
    static constexpr const char* kTypeDateTime = "System.DateTime";
    static constexpr const char* kTypeTimeSpan = "System.TimeSpan";
    static constexpr const char* kTypeGuid = "System.Guid";

    UserData() : _instanceId(NextInstanceId()) {}
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // Different for every store made in this process, also for one made where an earlier one
    // was freed: what is cached per store compares this, never the store's address.
    uint64_t instanceId() const { return _instanceId; }

    // ---- Typed access. Every Get gives the default when the key is absent (or holds
    // another kind, with a warning); every Set returns whether it counted as a change.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    bool SetInt(const std::string& key, int32_t value, bool considerChangeForDirty);
    int64_t GetLong(const std::string& key, int64_t defaultValue = 0) const;
    bool SetLong(const std::string& key, int64_t value, bool considerChangeForDirty);
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    bool SetBool(const std::string& key, bool value, bool considerChangeForDirty);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool SetString(const std::string& key, const std::string& value, bool considerChangeForDirty);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    DateTime GetDateTime(const std::string& key, DateTime defaultValue = DateTime()) const;
    bool SetDateTime(const std::string& key, DateTime value, bool considerChangeForDirty);
    TimeSpan GetTimeSpan(const std::string& key, TimeSpan defaultValue = TimeSpan()) const;
    bool SetTimeSpan(const std::string& key, TimeSpan value, bool considerChangeForDirty);
    Guid GetGuid(const std::string& key) const { return GetGuid(key, Utility::kINVALID_UID); }
    Guid GetGuid(const std::string& key, const Guid& defaultValue) const;
    bool SetGuid(const std::string& key, const Guid& value, bool considerChangeForDirty);

    // Records and collections of a registered kind. T is the stored object type
    // (DaysPlayed, RecordList<Replicator>, GuidDictionary<InstanceCard>, ...). Storing the same
    // object again is no change; a null value removes the key's value.
    template <class T>
    std::shared_ptr<T> GetRecord(const std::string& key, std::shared_ptr<T> defaultValue = nullptr) const {
        const StoredValue* v = Find(key);
        if (v == nullptr) return defaultValue;
        const auto* rec = std::get_if<StoredRecord>(v);
        if (rec == nullptr || rec->kind == nullptr || rec->kind->cppType != RecordKinds::TypeTag<T>()) {
            WarnWrongKind(key, "record");
            return defaultValue;
        }
        return std::static_pointer_cast<T>(rec->object);
    }
    template <class T>
    bool SetRecord(const std::string& key, std::shared_ptr<T> value, bool considerChangeForDirty) {
        return SetRecordObject(key, RecordKinds::TypeTag<T>(), std::static_pointer_cast<void>(std::move(value)),
                               considerChangeForDirty);
    }

    // The record kinds' typed forms. Defined beside the records (they name record classes).
    std::shared_ptr<DaysPlayed> GetDaysPlayed(const std::string& key) const;
    bool SetDaysPlayed(const std::string& key, const std::shared_ptr<DaysPlayed>& value, bool considerChangeForDirty);
    std::shared_ptr<RecordList<Replicator>> GetReplicators(const std::string& key) const;
    bool SetReplicators(const std::string& key, const std::shared_ptr<RecordList<Replicator>>& value,
                        bool considerChangeForDirty);
    std::shared_ptr<GuidDictionary<InstanceCard>> GetInstanceCards(const std::string& key) const;
    bool SetInstanceCards(const std::string& key, const std::shared_ptr<GuidDictionary<InstanceCard>>& value,
                          bool considerChangeForDirty);
    std::shared_ptr<GuidDictionary<InstanceMission>> GetInstanceMissions(const std::string& key) const;
    bool SetInstanceMissions(const std::string& key, const std::shared_ptr<GuidDictionary<InstanceMission>>& value,
                             bool considerChangeForDirty);
    std::shared_ptr<RecordList<CardPack>> GetCardPackList(const std::string& key) const;
    bool SetCardPackList(const std::string& key, const std::shared_ptr<RecordList<CardPack>>& value,
                         bool considerChangeForDirty);

    bool DataExists(const std::string& key) const { return Find(key) != nullptr; }
    // Takes the key's value away; true when there was one and the change is tracked.
    bool Remove(const std::string& key, bool considerChangeForDirty);
    // The stored value itself (tools, tests); null when absent.
    const StoredValue* Find(const std::string& key) const;
    // Keys in the store's own order.
    std::vector<std::string> Keys() const;
    size_t size() const { return _entries.size(); }

    // ---- Dirty tracking.
    bool userDataDirty() const { return _hashTableDirty; }
    // The rules call this after changing a record inside a collection in place.
    void SetUserDataDirty();
    void MarkDirty() { SetUserDataDirty(); }
    // Clears the flag after a successful write.
    void DataSaved() { _hashTableDirty = false; }
    // Goes up with every change; a save written from an older text leaves the store dirty.
    uint64_t changeGeneration() const { return _changeGeneration; }
    // Asks the user data manager for a save when `changedCheck`.
    void SaveIfChanged(bool changedCheck);

    // ---- Named properties.
    int32_t completedFTUIlevel() const { return GetInt(kCompletedFTUILevelKey, 0); }
    void setCompletedFTUIlevel(int32_t v) { SaveIfChanged(SetInt(kCompletedFTUILevelKey, v, true)); }
    // Made on first read, never changed after.
    std::string local_AnalyticsIdentityKey() { return IdentityText(kLOCALAnalyticsIdentityKey); }
    std::string local_BackendIdentityKey() { return IdentityText(kLOCALBackendIdentityKey); }
    DateTime local_upgradeLastOffered() const { return GetDateTime(kLOCALUpgradeOfferedLastTimeKey, DateTime()); }
    void setLocal_upgradeLastOffered(DateTime v) { SetDateTime(kLOCALUpgradeOfferedLastTimeKey, v, true); }
    std::string local_lastRecievedBackendIDKey() const { return GetString(kLOCALLastRecievedBackendIDKey, ""); }
    void setLocal_lastRecievedBackendIDKey(const std::string& v) { SetString(kLOCALLastRecievedBackendIDKey, v, true); }

    std::string thePlayer_playername() const { return GetString(kPLAYER_PlayerName_Key, ""); }
    void setThePlayer_playername(const std::string& v) { SaveIfChanged(SetString(kPLAYER_PlayerName_Key, v, true)); }
    bool thePlayer_grantedInitialPack() const { return GetBool(kPLAYER_GrantedInitialPack_Key, false); }
    void setThePlayer_grantedInitialPack(bool v) { SaveIfChanged(SetBool(kPLAYER_GrantedInitialPack_Key, v, true)); }
    int64_t thePlayer_supplies() const { return GetLong(kPLAYER_Supplies_Key, 10); }
    void setThePlayer_supplies(int64_t v) { SaveIfChanged(SetLong(kPLAYER_Supplies_Key, v, true)); }
    int64_t thePlayer_emergencygrantedsupplies() const { return GetLong(kPLAYER_EmergencyGrantedSupplies_Key, 0); }
    void setThePlayer_emergencygrantedsupplies(int64_t v) {
        SaveIfChanged(SetLong(kPLAYER_EmergencyGrantedSupplies_Key, v, true));
    }
    int64_t thePlayer_missionsCompleted() const { return GetLong(kPLAYER_MissionsCompleted_Key, 0); }
    void setThePlayer_missionsCompleted(int64_t v) { SaveIfChanged(SetLong(kPLAYER_MissionsCompleted_Key, v, true)); }
    int64_t thePlayer_korvanesKilled() const { return GetLong(kPLAYER_KorvanesKilled_Key, 0); }
    void setThePlayer_korvanesKilled(int64_t v) { SaveIfChanged(SetLong(kPLAYER_KorvanesKilled_Key, v, true)); }

    // Record-holding properties, defined beside the records. The days-played setter asks
    // for a save if changed; the collection setters always do, and they also mark the store
    // dirty, since storing a collection back is how a caller says it changed it in place.
    std::shared_ptr<DaysPlayed> thePlayer_daysPlayed() const;
    void setThePlayer_daysPlayed(const std::shared_ptr<DaysPlayed>& v);
    std::shared_ptr<RecordList<Replicator>> replicators_replicatorList() const;
    void setReplicators_replicatorList(const std::shared_ptr<RecordList<Replicator>>& v);
    std::shared_ptr<GuidDictionary<InstanceCard>> cards_unrevealedCards() const;
    void setCards_unrevealedCards(const std::shared_ptr<GuidDictionary<InstanceCard>>& v);
    std::shared_ptr<GuidDictionary<InstanceCard>> cards_myCards_alive() const;
    void setCards_myCards_alive(const std::shared_ptr<GuidDictionary<InstanceCard>>& v);
    std::shared_ptr<GuidDictionary<InstanceCard>> cards_myCards_demolished() const;
    void setCards_myCards_demolished(const std::shared_ptr<GuidDictionary<InstanceCard>>& v);
    std::shared_ptr<GuidDictionary<InstanceCard>> cards_ashgridCards() const;
    void setCards_ashgridCards(const std::shared_ptr<GuidDictionary<InstanceCard>>& v);
    std::shared_ptr<RecordList<CardPack>> cards_pendingRewardPacks() const;
    void setCards_pendingRewardPacks(const std::shared_ptr<RecordList<CardPack>>& v);
    std::shared_ptr<GuidDictionary<InstanceMission>> missions_allInstanceMissions() const;
    void setMissions_allInstanceMissions(const std::shared_ptr<GuidDictionary<InstanceMission>>& v);

    // Stores a collection under `key` and always asks for a save (the helper the
    // collection setters above are written with).
    template <class T>
    void SetCollectionAndSave(const std::string& key, std::shared_ptr<T> value) {
        if (!SetRecord<T>(key, std::move(value), true)) SetUserDataDirty();
        SaveIfChanged(true);
    }

    // Tutorial flags: a stored value always wins over the default.
    bool ftue_BypassAll() const;
    void setFtue_BypassAll(bool v) { SetFlagAndSave(kFTUE_bypassAll, v); }
    bool ftue_needs_introAndFirstMissionLaunch() const;
    void setFtue_needs_introAndFirstMissionLaunch(bool v) { SetFlagAndSave(kFTUE_needs_introAndFirstMissionLaunch, v); }
    bool ftue_needs_enterFirstCombat() const;
    void setFtue_needs_enterFirstCombat(bool v) { SetFlagAndSave(kFTUE_needs_enterFirstCombat, v); }
    bool ftue_needs_enterFirstTools() const;
    void setFtue_needs_enterFirstTools(bool v) { SetFlagAndSave(kFTUE_needs_enterFirstTools, v); }
    bool ftue_needs_enterFirstSupplies() const;
    void setFtue_needs_enterFirstSupplies(bool v) { SetFlagAndSave(kFTUE_needs_enterFirstSupplies, v); }
    bool ftue_needs_enterFirstTroops() const;
    void setFtue_needs_enterFirstTroops(bool v) { SetFlagAndSave(kFTUE_needs_enterFirstTroops, v); }
    bool ftue_needs_goodLuck() const;
    void setFtue_needs_goodLuck(bool v) { SetFlagAndSave(kFTUE_needs_goodLuck, v); }

    // Values last received from the backend.
    std::string highestClientVersion() const { return GetString(kTDHighestClientVersionKey, "0.0.1"); }
    void setHighestClientVersion(const std::string& v) { SetString(kTDHighestClientVersionKey, v, true); }
    std::string minAllowedClientVersion() const { return GetString(kTDMinClientVersionAllowedKey, "0.0.1"); }
    void setMinAllowedClientVersion(const std::string& v) { SetString(kTDMinClientVersionAllowedKey, v, true); }
    std::string privacyPolicyURL() const;
    void setPrivacyPolicyURL(const std::string& v) { SetString(kTDPrivacyPolicyURLKey, v, true); }
    std::string termsOfServiceURL() const;
    void setTermsOfServiceURL(const std::string& v) { SetString(kTDTermsOfServiceURLKey, v, true); }
    std::string faqURL() const;
    void setFaqURL(const std::string& v) { SetString(kTDFaqURLKey, v, true); }

    // ---- Text form.
    // Replaces the whole content by the parsed text and applies the version migration.
    // False (and an empty store, with `failure` telling why) when the text cannot be trusted.
    bool StandUpUserData(const std::string& serializedUserData, std::string* failure = nullptr);
    // Stamps the current save version and returns the text form.
    std::string SitDownUserData();
    std::string Serialize() const;

    // The entries with every record deep-copied (or, for a kind that cannot be copied,
    // already written out), for writing the text form away from the main thread.
    using Entries = std::vector<std::pair<std::string, StoredValue>>;
    Entries SnapshotEntries() const;
    static std::string Serialize(const Entries& entries);
    // Sets the save version to the current one (with change tracking).
    void StampSaveVersion();
    // Adds the parsed entries. False when the text is damaged: a piece without three parts,
    // a key given twice, a collection that is JSON but not a list. `failure` tells why.
    bool Deserialize(const std::string& serializedString, std::string* failure = nullptr);
    void Clear();

    static std::string EscapeNonSeperators(const std::string& inputToEscape, const std::vector<std::string>& seps);
    static std::string DeEscapeNonSeperators(const std::string& inputToDeEscape,
                                             const std::vector<std::string>& seps);
    // The value a type name and value text stand for; none for an unsupported type name
    // (with a warning), a collection text that cannot be trusted (`damage` tells why) or a
    // value that does not read as its kind (with a warning). `loss` tells what was left out:
    // such a value, or what a record value left out of its text (a record that does not read).
    std::optional<StoredValue> GetTypeValue(const std::string& typeName, const std::string& value,
                                            std::string* damage = nullptr, std::string* loss = nullptr) const;
    // What the last text read left out while loading the rest: one line per key. Saving the
    // store would drop it for good, so the caller keeps a copy of the file.
    const std::vector<std::string>& loadLosses() const { return _loadLosses; }
    static bool IsKnownTypeName(const std::string& typeName);
    // The type name of the record a key of the game holds (cards, missions, ...), or null for
    // a key that holds no record.
    static const char* RecordTypeNameOfKey(const std::string& key);
    // The type name written for a stored value.
    static std::string TypeNameOf(const StoredValue& value);
    // The value text written for a stored value.
    static std::string ValueTextOf(const StoredValue& value);

    // One entry of the text form, split but not read.
    struct RawEntry {
        std::string key;
        std::string valueText;
        std::string typeName;
    };
    // Splits the text form into its entries; false with a reason for a piece without three parts.
    static bool SplitEntries(const std::string& text, std::vector<RawEntry>& entries, std::string* failure);

    // Runs after every load, so indexes over the collections can be rebuilt.
    static void SetAfterLoadHook(std::function<void()> hook);

    // ---- Backend merges.
    void UpdateDataForBackendLoginResult(const std::string& backendID, const BackendLoginPayload* resultPayload);
    void UpdateDataForBackendTitleDataResult(const BackendTextMap* resultPayload);
    void UpdateDataForBackendPlayerDataResult(const BackendTextMap* userPayload,
                                              const BackendTextMap* userReadOnlyPayload);

private:
    static uint64_t NextInstanceId() {
        static std::atomic<uint64_t> next{0};
        return ++next;
    }
    uint64_t _instanceId;
    bool SetValue(const std::string& key, StoredValue value, bool considerChangeForDirty);
    bool SetRecordObject(const std::string& key, const void* cppType, std::shared_ptr<void> object,
                         bool considerChangeForDirty);
    StoredValue* FindMutable(const std::string& key);
    std::string IdentityText(const char* key);
    void SetFlagAndSave(const char* key, bool v) {
        SetBool(key, v, true);
        SaveIfChanged(true);
    }
    static void WarnWrongKind(const std::string& key, const char* wanted);

    template <class V>
    V GetPlain(const std::string& key, V defaultValue, const char* wanted) const {
        const StoredValue* v = Find(key);
        if (v == nullptr) return defaultValue;
        if (const V* p = std::get_if<V>(v)) return *p;
        WarnWrongKind(key, wanted);
        return defaultValue;
    }

    // The entries in the order they were first stored.
    Entries _entries;
    std::unordered_map<std::string, size_t> _index;
    bool _hashTableDirty = false;
    uint64_t _changeGeneration = 0;
    std::vector<std::string> _loadLosses;
};

} // namespace korvane
