/*
 * Runs one machine's cycle from idle through replicating to ready for collection and back, and
 * converts the machine to and from JSON. The target key and the time span are the stored facts;
 * replicatorState reads the span, and both StartReplication and CollectReplication ask it before
 * they act. Starting sets the key and the span, and collecting queues a pack and invalidates the
 * span. Both then mark the user data dirty.
 */
#include "rules/Replicator.h"

#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "rules/CardPack.h"
#include "rules/ReplicatorDB.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
// Starting and collecting change the replicator's own fields without a store setter, so the store
// has to be told here that its data changed. Without a store this does nothing.
void MarkDirty() {
    if (UserData* store = UserDataManager::UserDataInstance()) store->SetUserDataDirty();
}
} // namespace

Replicator::Replicator() : _key(Utility::GetNewUID()) {}

Replicator::Replicator(const Guid& key, std::optional<std::string> replicationTargetKey, TimeRange replicationSpan)
    : _key(key), _replicationTargetKey(std::move(replicationTargetKey)), _replicationSpan(replicationSpan) {}

// Looked up on each call, so the number follows the machine's place in the list.
int Replicator::replicatorName() const { return ReplicatorDB::GetReplicatorSlotByUID(_key); }

const BaseCard* Replicator::replicationTarget() const {
    if (!_replicationTargetKey) return nullptr;
    return CardDB::GetBaseCard(*_replicationTargetKey);
}

// A pending span already counts as replicating, so a machine cannot be started twice. Invalid and
// unscheduled spans both read as idle, which is how the SetInvalid call in CollectReplication
// frees the machine.
Replicator::ReplicatorState Replicator::replicatorState() const {
    switch (_replicationSpan.progressState()) {
    case TimeRangeState::ePending:
    case TimeRangeState::eInProgress:
        return ReplicatorState::eReplicating;
    case TimeRangeState::eComplete:
        return ReplicatorState::eReadyForCollection;
    case TimeRangeState::eInvalid:
    case TimeRangeState::eStartUnscheduled:
        break;
    }
    return ReplicatorState::eIdle;
}

TimeSpan Replicator::replicationTimeRemaining() const {
    TimeSpan left = _replicationSpan.remaining();
    // A span that ended five seconds ago would leave minus five seconds; callers get zero instead.
    return left < TimeSpan::Zero() ? TimeSpan::Zero() : left;
}

void Replicator::StartReplication(const std::string& schematicKey) {
    // Restarting a busy machine would throw away its running or finished tool.
    if (replicatorState() != ReplicatorState::eIdle) {
        Utility::DebugWarning("StartReplication ignored : replicator " + _key.ToString() + " is " +
                              EnumNameString(replicatorState()));
        return;
    }
    // Looked up before any field changes, so an unknown key leaves the old target and span as they
    // were.
    const BaseCard* schematic = CardDB::GetBaseCard(schematicKey);
    if (schematic == nullptr) {
        Utility::DebugWarning("StartReplication : no catalogue card for schematic : " + schematicKey);
        return;
    }
    _replicationTargetKey = schematicKey;
    // The duration comes from the schematic's card, not from the tool it yields.
    _replicationSpan.StartNow(schematic->replicationTime());
    MarkDirty();
}

std::shared_ptr<CardPack> Replicator::CollectReplication() {
    // A second tap, or a tap before the time is up, would hand out another tool.
    if (replicatorState() != ReplicatorState::eReadyForCollection) {
        Utility::DebugWarning("CollectReplication ignored : replicator " + _key.ToString() + " is " +
                              EnumNameString(replicatorState()));
        return nullptr;
    }
    std::shared_ptr<CardPack> pack;
    const BaseCard* schematic = replicationTarget();
    // Two lookups lead to the tool: the stored key gives the schematic, and the schematic's linked
    // card gives the tool. If either fails, tool stays null and the warning branch runs.
    const BaseCard* tool = schematic ? CardDB::GetBaseCard(schematic->linkedBaseCard()) : nullptr;
    if (tool != nullptr) {
        pack = CardPack::AssembleCardPack(*tool);
        if (pack) CardDB::AddToPendingPacks(pack);
    } else {
        Utility::DebugWarning("CollectReplication : schematic or its linked tool is missing : " +
                              _replicationTargetKey.value_or("(none)"));
    }
    // This has to run for a missing tool as well: otherwise the machine would stay ready for
    // collection and StartReplication would refuse it for good. The target key is left in place.
    _replicationSpan.SetInvalid();
    MarkDirty();
    return pack;
}

std::string Replicator::ToJSON() const {
    std::string out = "{\"key\":\"" + _key.ToString() + "\"";
    out += ",\"replicationTargetKey\":";
    out += _replicationTargetKey ? Utility_JSON::WriteJSONString(*_replicationTargetKey) : std::string("null");
    // The span's own JSON is written as an escaped string, not as a nested object. FromJSON relies
    // on this: it rejects a span that is not a string and passes the text on to
    // TimeRange::FromJSON.
    out += ",\"replicationSpan\":" + Utility_JSON::WriteJSONString(_replicationSpan.ToJSON());
    out += "}";
    return out;
}

// Returns null when the text is not a JSON object, when one of the three keys is absent, or when
// the identifier, target or span has the wrong form.
std::shared_ptr<Replicator> Replicator::FromJSON(const std::string& instr, int sourceVersion) {
    Json parsed = Utility_JSON::ParseOrDiscarded(instr);
    if (!parsed.is_object()) return nullptr;
    for (const char* k : {kJSONKey_Key, kJSONKey_ReplicationTargetKey, kJSONKey_ReplicationSpan})
        if (!parsed.contains(k)) return nullptr;

    bool valid = false;
    Guid key = Utility_JSON::ParseObjectToGuid(parsed, kJSONKey_Key, valid, "");
    if (!valid) return nullptr;

    std::optional<std::string> target;
    // A null target is valid and means that nothing was ever started here; a missing key was
    // already rejected above.
    if (!parsed[kJSONKey_ReplicationTargetKey].is_null()) {
        target = Utility_JSON::ParseObjectToString(parsed, kJSONKey_ReplicationTargetKey, valid, "");
        if (!valid) return nullptr;
    }

    const Json& span = parsed[kJSONKey_ReplicationSpan];
    if (!span.is_string()) return nullptr;
    TimeRange range = TimeRange::FromJSON(span.get<std::string>(), sourceVersion);
    return std::make_shared<Replicator>(key, std::move(target), range);
}

} // namespace korvane
