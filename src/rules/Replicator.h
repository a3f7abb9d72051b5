#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/EnumNames.h"
#include "core/Guid.h"
#include "core/Utility_Timers.h"

namespace korvane {

class BaseCard;
class CardPack;

// One of the camp's machines that turn a schematic into a tool over real time. Its state is
// never stored: it follows from the span and the clock, so a replication finishes while the
// game is closed.
class Replicator {
public:
    enum class ReplicatorState { eIdle = 0, eReplicating = 1, eReadyForCollection = 2 };

    static constexpr const char* kJSONKey_Key = "key";
    static constexpr const char* kJSONKey_ReplicationTargetKey = "replicationTargetKey";
    static constexpr const char* kJSONKey_ReplicationSpan = "replicationSpan";

    // A new identifier, no target, idle.
    Replicator();
    Replicator(const Guid& key, std::optional<std::string> replicationTargetKey, TimeRange replicationSpan);

    Guid key() const { return _key; }
    // The slot in the replicator list, -1 when not in it.
    int replicatorName() const;
    // The schematic last started here; kept after collection.
    const std::optional<std::string>& replicationTargetKey() const { return _replicationTargetKey; }
    const BaseCard* replicationTarget() const;
    const TimeRange& replicationSpan() const { return _replicationSpan; }
    ReplicatorState replicatorState() const;
    // Never below zero.
    TimeSpan replicationTimeRemaining() const;

    // Does nothing for a schematic the catalogue lacks, or on a machine that is not idle.
    void StartReplication(const std::string& schematicKey);
    // The pending one-card pack of the linked tool, or null when the schematic or its tool is
    // missing; the replicator becomes idle in both cases. A machine that is not ready for
    // collection gives nothing and goes on as it was.
    std::shared_ptr<CardPack> CollectReplication();

    // {"key":"...","replicationTargetKey":"..."|null,"replicationSpan":"<range text>"}
    std::string ToJSON() const;
    static std::shared_ptr<Replicator> FromJSON(const std::string& instr, int sourceVersion = 0);

private:
    Guid _key;
    std::optional<std::string> _replicationTargetKey;
    TimeRange _replicationSpan;
};

KORVANE_ENUM_NAMES(Replicator::ReplicatorState, KORVANE_ENUM_ENTRY(Replicator::ReplicatorState, eIdle),
                   KORVANE_ENUM_ENTRY(Replicator::ReplicatorState, eReplicating),
                   KORVANE_ENUM_ENTRY(Replicator::ReplicatorState, eReadyForCollection))

} // namespace korvane
