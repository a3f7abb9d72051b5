// The runtime side of MissionDB: the player's missions, the hub's listings, the launch entry
// point and the one way a mission comes to be offered.
#include "content/MissionDB.h"
#include "core/Utility.h"
#include "rules/InstanceMission.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
// Does nothing when there is no store.
void MarkDirty() {
    if (UserData* store = UserDataManager::UserDataInstance()) store->SetUserDataDirty();
}

// The collection in the store, created there when missing, so that an offer is never lost.
std::shared_ptr<MissionDB::MissionCollection> EnsureMissions() {
    // The result is null only when there is no store to hold a collection.
    auto missions = MissionDB::allInstanceMissions();
    if (!missions && UserDataManager::UserDataInstance()) {
        missions = std::make_shared<MissionDB::MissionCollection>();
        MissionDB::allInstanceMissions(missions);
    }
    return missions;
}
} // namespace

std::shared_ptr<InstanceMission> BaseMission::CreateMissionInstance() const {
    return InstanceMission::CreateInstanceMission(this);
}

// Null without a store, so callers test the result before using it.
std::shared_ptr<MissionDB::MissionCollection> MissionDB::allInstanceMissions() {
    UserData* store = UserDataManager::UserDataInstance();
    return store ? store->missions_allInstanceMissions() : nullptr;
}

void MissionDB::allInstanceMissions(const std::shared_ptr<MissionCollection>& value) {
    if (UserData* store = UserDataManager::UserDataInstance()) store->setMissions_allInstanceMissions(value);
}

// An existing collection is kept, so calling this again loses no missions.
void MissionDB::InitPlayerMissions() { EnsureMissions(); }

// Adds the mission or replaces the one under the same key. Without a store it is not kept, and
// only a warning tells of it.
void MissionDB::UpdateMission(const std::shared_ptr<InstanceMission>& mission) {
    if (!mission) return;
    auto missions = EnsureMissions();
    if (!missions) {
        Utility::DebugWarning("MissionDB.UpdateMission : no store to keep the mission in");
        return;
    }
    // The check serves the log line alone; new and known keys take the same path below.
    if (missions->ContainsKey(mission->key()))
        Utility::ConditionalDebugLog(DEBUG_MISSIONS, "Updating existing instancemission - " + mission->key().ToString());
    missions->Set(mission->key(), mission);
    MarkDirty();
}

// Without a collection every key counts as absent.
bool MissionDB::InstanceMissionExists(const Guid& key) { return GetInstanceMission(key) != nullptr; }

std::shared_ptr<InstanceMission> MissionDB::GetInstanceMission(const Guid& key) {
    auto missions = allInstanceMissions();
    return missions ? missions->Get(key) : nullptr;
}

// Returns a new list that shares the mission objects with the collection: changing the list leaves
// the collection alone, changing a mission does not. It is empty when there is no collection.
std::vector<std::shared_ptr<InstanceMission>> MissionDB::GetOfferedMissions() {
    std::vector<std::shared_ptr<InstanceMission>> out;
    if (auto missions = allInstanceMissions())
        for (const auto& e : *missions)
            if (e.second && e.second->missionState() == MissionState::eOffered) out.push_back(e.second);
    return out;
}

// Built like GetOfferedMissions, but the mission itself decides what counts as in progress.
std::vector<std::shared_ptr<InstanceMission>> MissionDB::GetInProgressMissions() {
    std::vector<std::shared_ptr<InstanceMission>> out;
    if (auto missions = allInstanceMissions())
        for (const auto& e : *missions)
            if (e.second && e.second->missionState_inProgress()) out.push_back(e.second);
    return out;
}

// The store is marked after the mission has been changed, whatever AcceptMission did.
void MissionDB::AcceptMission(const std::shared_ptr<InstanceMission>& acceptedMission) {
    if (!acceptedMission) return;
    acceptedMission->AcceptMission();
    MarkDirty();
}

std::shared_ptr<InstanceMission> MissionDB::FakeCreateAPossibleOfferedMission(const std::string& key) {
    auto mission = InstanceMission::CreateInstanceMission(GetBaseMission(key));
    if (!mission) {
        // An unlock list naming a mission the catalogue lacks: nothing to offer.
        Utility::DebugWarning("No catalogue mission to offer for key : " + key);
        return nullptr;
    }
    // Stored first, so the mission is in the collection by the time it is offered. Without a store
    // it is still offered and returned.
    UpdateMission(mission);
    mission->FakeOfferMission();
    return mission;
}

// Draws from the whole catalogue without looking at the missions the player has, then goes by key
// through the overload above. No entry drawn, or one without a mission, gives null.
std::shared_ptr<InstanceMission> MissionDB::FakeCreateAPossibleOfferedMission() {
    auto entry = Utility::RandomDictionaryEntry(&allBaseMissions);
    if (!entry || !*entry) return nullptr;
    return FakeCreateAPossibleOfferedMission((*entry)->key());
}

// Asks each stored mission, whatever its state.
void MissionDB::DebugSkipTravelTime() {
    if (auto missions = allInstanceMissions())
        for (const auto& e : *missions)
            if (e.second) e.second->DebugSkipTravelTime();
}

} // namespace korvane
