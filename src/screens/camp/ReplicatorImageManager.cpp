/*
 * Maps a replicator's state to a sprite, for callers with or without a live manager. Awake
 * registers the instance and fills the sprites left empty; the static ImageFor asks that instance
 * first and otherwise loads the art by name.
 */
#include "screens/camp/ReplicatorImageManager.h"

#include "platform/Resources.h"

namespace korvane {

namespace {
// Uses the same names as the defaults in Awake, so both paths of ImageFor agree unless a sprite
// was assigned. An unknown state falls back to the idle art here, whereas GetReplicatorImage
// returns null.
const char* ArtFor(Replicator::ReplicatorState s) {
    switch (s) {
    case Replicator::ReplicatorState::eIdle: return "replicator_idle";
    case Replicator::ReplicatorState::eReplicating: return "replicator_replicating";
    case Replicator::ReplicatorState::eReadyForCollection: return "replicator_done";
    }
    return "replicator_idle";
}
} // namespace

void ReplicatorImageManager::Awake() {
    _registered = RegisterSingle(this, "ReplicatorImageManager");
    // An instance that fails to register loads nothing, and OnDestroy then skips unregistering, so
    // it cannot remove a registration it never made.
    if (!_registered) return;
    if (!baseReplicatorIdle) baseReplicatorIdle = Resources::LoadSprite("replicator_idle");
    if (!baseReplicatorReplicating) baseReplicatorReplicating = Resources::LoadSprite("replicator_replicating");
    if (!baseReplicatorDone) baseReplicatorDone = Resources::LoadSprite("replicator_done");
    if (!baseReplicatorCollecting) baseReplicatorCollecting = Resources::LoadSprite("replicator_collecting");
}

void ReplicatorImageManager::OnDestroy() {
    if (_registered) UnregisterSingle(this, "ReplicatorImageManager");
}

std::shared_ptr<Sprite> ReplicatorImageManager::GetReplicatorImage(Replicator::ReplicatorState s) const {
    switch (s) {
    case Replicator::ReplicatorState::eIdle: return baseReplicatorIdle;
    case Replicator::ReplicatorState::eReplicating: return baseReplicatorReplicating;
    case Replicator::ReplicatorState::eReadyForCollection: return baseReplicatorDone;
    }
    return nullptr;
}

std::shared_ptr<Sprite> ReplicatorImageManager::GetReplicatorImage(const Replicator* r) const {
    return r ? GetReplicatorImage(r->replicatorState()) : nullptr;
}

// Null is checked first because the fallback below reads the replicator's state directly.
std::shared_ptr<Sprite> ReplicatorImageManager::ImageFor(const Replicator* r) {
    if (!r) return nullptr;
    if (ReplicatorImageManager* m = Instance()) return m->GetReplicatorImage(r);
    return Resources::LoadSprite(ArtFor(r->replicatorState()));
}

} // namespace korvane
