#pragma once
#include <memory>

#include "core/Guid.h"
#include "state/GuidDictionary.h"

namespace korvane {

class Replicator;

// The camp's replicators, kept in the player's store in slot order (ALPHA, BETA, GAMMA).
class ReplicatorDB {
public:
    static constexpr int kNewGameReplicatorCount = 3;

    static std::shared_ptr<RecordList<Replicator>> allReplicators();
    static void allReplicators(const std::shared_ptr<RecordList<Replicator>>& value);
    static int replicatorCount();

    // A store without a replicator list gets three new idle ones; a saved list is used as
    // it is, whatever its length. The content loader calls this after the catalogues.
    static void InitDB();
    static bool initialized() { return _initialized; }
    // Connects InitDB to the content loader (done at start; tests may repeat it).
    static void InstallRuntimeHooks();
    // Clears the init flag (tests, tools).
    static void ResetForTests() { _initialized = false; }

    // Null outside 0 .. count - 1.
    static std::shared_ptr<Replicator> GetReplicatorBySlot(int slot);
    static std::shared_ptr<Replicator> GetReplicatorByUID(const Guid& replicatorUID);
    // -1 when not in the list.
    static int GetReplicatorSlotByUID(const Guid& replicatorUID);

private:
    static bool _initialized;
};

} // namespace korvane
