/*
 * Gives access to the replicator list held in the user data store, by slot or by identifier, and
 * fills it for a new game. No list is cached here: each call asks the store again, so without a
 * store the lookups return null, -1 or a count of 0. InitDB is reached through the hook that
 * InstallRuntimeHooks places in the content loader.
 */
#include "rules/ReplicatorDB.h"

#include "content/JSON_Loader.h"
#include "rules/Replicator.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

bool ReplicatorDB::_initialized = false;

std::shared_ptr<RecordList<Replicator>> ReplicatorDB::allReplicators() {
    UserData* store = UserDataManager::UserDataInstance();
    return store ? store->replicators_replicatorList() : nullptr;
}

void ReplicatorDB::allReplicators(const std::shared_ptr<RecordList<Replicator>>& value) {
    if (UserData* store = UserDataManager::UserDataInstance()) store->setReplicators_replicatorList(value);
}

int ReplicatorDB::replicatorCount() {
    auto list = allReplicators();
    return list ? int(list->size()) : 0;
}

void ReplicatorDB::InitDB() {
    // Once the flag is set, later calls leave the list alone until ResetForTests clears it.
    if (!_initialized && !allReplicators()) {
        auto list = std::make_shared<RecordList<Replicator>>();
        for (int i = 0; i < kNewGameReplicatorCount; ++i) list->push_back(std::make_shared<Replicator>());
        allReplicators(list);
    }
    _initialized = true;
}

void ReplicatorDB::InstallRuntimeHooks() { JSON_Loader::initReplicators = [] { ReplicatorDB::InitDB(); }; }

std::shared_ptr<Replicator> ReplicatorDB::GetReplicatorBySlot(int slot) {
    auto list = allReplicators();
    // With three machines, slots 0 to 2 pass.
    if (!list || slot < 0 || slot >= int(list->size())) return nullptr;
    return (*list)[size_t(slot)];
}

std::shared_ptr<Replicator> ReplicatorDB::GetReplicatorByUID(const Guid& replicatorUID) {
    int slot = GetReplicatorSlotByUID(replicatorUID);
    return slot < 0 ? nullptr : GetReplicatorBySlot(slot);
}

int ReplicatorDB::GetReplicatorSlotByUID(const Guid& replicatorUID) {
    auto list = allReplicators();
    if (!list) return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] && (*list)[i]->key() == replicatorUID) return int(i);
    return -1;
}

} // namespace korvane
