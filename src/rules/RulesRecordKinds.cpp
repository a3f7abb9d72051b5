/*
 * Teaches the user data store how to hold days played, missions and replicators, and defines the
 * UserData accessors for them. Register ties each C++ type to a stored type name, and a static
 * initializer calls it. The accessors come in two layers: the Get and Set forms take any key, and
 * the named forms below them supply the fixed key and, when writing, also save. A record type has
 * to be registered before the store can be expected to read or write it.
 */
#include "rules/RulesRecordKinds.h"

#include "content/MissionDB.h"
#include "rules/DaysPlayed.h"
#include "rules/InstanceMission.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "state/RecordKinds.h"
#include "state/UserData.h"

namespace korvane {

void RulesRecordKinds::Register() {
    RecordKinds::RegisterRecord<DaysPlayed>(RecordKinds::kDaysPlayedTypeName);
    // Missions that are JSON but not a list would be lost at the next save: that save is
    // kept aside instead. A replicator list that is not a list reads as empty.
    RecordKinds::RegisterDictionary<InstanceMission>(RecordKinds::kMissionDictionaryTypeName, true);
    RecordKinds::RegisterList<Replicator>(RecordKinds::kReplicatorListTypeName, false);
    // Part of registration so that the content loader can reach ReplicatorDB::InitDB without
    // including the rules code.
    ReplicatorDB::InstallRuntimeHooks();
}

namespace {
// The initializer of this constant runs Register during static initialization, so a program that
// links this code needs no explicit call. Removing the constant as unused would remove the
// registration with it.
const bool kRegistered = [] {
    RulesRecordKinds::Register();
    return true;
}();
} // namespace

// --- The store's typed forms of these kinds ---

std::shared_ptr<DaysPlayed> UserData::GetDaysPlayed(const std::string& key) const {
    (void)kRegistered;
    // The template argument selects the kind, so it has to be the type registered above for the
    // record stored under this key.
    return GetRecord<DaysPlayed>(key);
}
bool UserData::SetDaysPlayed(const std::string& key, const std::shared_ptr<DaysPlayed>& value,
                             bool considerChangeForDirty) {
    // Returns the result of SetRecord, which the named setter below hands to SaveIfChanged.
    return SetRecord<DaysPlayed>(key, value, considerChangeForDirty);
}
std::shared_ptr<RecordList<Replicator>> UserData::GetReplicators(const std::string& key) const {
    return GetRecord<RecordList<Replicator>>(key);
}
bool UserData::SetReplicators(const std::string& key, const std::shared_ptr<RecordList<Replicator>>& value,
                              bool considerChangeForDirty) {
    return SetRecord<RecordList<Replicator>>(key, value, considerChangeForDirty);
}
std::shared_ptr<GuidDictionary<InstanceMission>> UserData::GetInstanceMissions(const std::string& key) const {
    return GetRecord<GuidDictionary<InstanceMission>>(key);
}
bool UserData::SetInstanceMissions(const std::string& key,
                                   const std::shared_ptr<GuidDictionary<InstanceMission>>& value,
                                   bool considerChangeForDirty) {
    return SetRecord<GuidDictionary<InstanceMission>>(key, value, considerChangeForDirty);
}

std::shared_ptr<DaysPlayed> UserData::thePlayer_daysPlayed() const { return GetDaysPlayed(kPLAYER_DaysPlayed_Key); }
void UserData::setThePlayer_daysPlayed(const std::shared_ptr<DaysPlayed>& v) {
    // Passes true for considerChangeForDirty, so the change check takes part in deciding whether
    // to save.
    SaveIfChanged(SetDaysPlayed(kPLAYER_DaysPlayed_Key, v, true));
}
std::shared_ptr<RecordList<Replicator>> UserData::replicators_replicatorList() const {
    (void)kRegistered;
    // The cast above has no effect at run time; it only marks the registration constant as used.
    return GetReplicators(kREPLICATOR_Replicators_Key);
}
void UserData::setReplicators_replicatorList(const std::shared_ptr<RecordList<Replicator>>& v) {
    // Collections take this path instead of SaveIfChanged. ReplicatorDB::InitDB stores the list of
    // a new game through here.
    SetCollectionAndSave<RecordList<Replicator>>(kREPLICATOR_Replicators_Key, v);
}
std::shared_ptr<GuidDictionary<InstanceMission>> UserData::missions_allInstanceMissions() const {
    (void)kRegistered;
    return GetInstanceMissions(kMISSIONS_allInstanceMissions);
}
void UserData::setMissions_allInstanceMissions(const std::shared_ptr<GuidDictionary<InstanceMission>>& v) {
    SetCollectionAndSave<GuidDictionary<InstanceMission>>(kMISSIONS_allInstanceMissions, v);
}

} // namespace korvane
