#pragma once
#include <memory>

#include "rules/Replicator.h"
#include "platform/Manager.h"

namespace korvane {

class Sprite;

// The pictures of a replicator's states. Each left unassigned takes the game's own art.
class ReplicatorImageManager : public Manager {
public:
    static ReplicatorImageManager* Instance() { return ManagerInstance<ReplicatorImageManager>::Instance(); }

    std::shared_ptr<Sprite> baseReplicatorIdle, baseReplicatorReplicating, baseReplicatorDone,
        baseReplicatorCollecting;

    // Null for no replicator.
    std::shared_ptr<Sprite> GetReplicatorImage(const Replicator* replicator) const;
    std::shared_ptr<Sprite> GetReplicatorImage(Replicator::ReplicatorState state) const;
    // Through the manager when there is one, else the game's own art.
    static std::shared_ptr<Sprite> ImageFor(const Replicator* replicator);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ReplicatorImageManager"; }

private:
    bool _registered = false;
};

} // namespace korvane
