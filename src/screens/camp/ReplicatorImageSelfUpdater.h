#pragma once
#include <memory>

#include "core/Guid.h"
#include "platform/Component.h"

namespace korvane {

class Image;
class Replicator;

// On an image: shows the state picture of the replicator bound to it, kept current.
class ReplicatorImageSelfUpdater : public Component {
public:
    Ref<Image> image;
    void BindReplicator(const std::shared_ptr<Replicator>& rep);
    std::shared_ptr<Replicator> boundReplicator() const { return _bound; }
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "ReplicatorImageSelfUpdater"; }

private:
    std::shared_ptr<Replicator> _bound;
};

} // namespace korvane
