#pragma once
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/Guid.h"
#include "platform/Component.h"

namespace korvane {

class Label;
class Replicator;
class ReplicatorImageSelfUpdater;

// A replicator on the hub: its picture, its name and what it is doing ("Idle", the time
// left, "Ready"). Tapping it opens the replicator screen.
class Widget_ReplicatorStatus : public Component {
public:
    Ref<Label> displayText;
    Ref<Label> nameText;
    Ref<ReplicatorImageSelfUpdater> replicatorImage;

    Guid replicatorUID() const { return _replicatorUID; }
    void ConnectReplicator(const std::shared_ptr<Replicator>& replicator);
    void ConnectReplicator(const Guid& uid);
    void SelectWidget();
    // "1d 2h 5m 3s": whole days, hours, minutes and seconds, each only when above 0.
    static std::string TimeFormatter(TimeSpan span);

    void Update(float deltaSeconds) override;
    static Widget_ReplicatorStatus* Build(Node* parent);
    std::string TypeName() const override { return "Widget_ReplicatorStatus"; }

private:
    Guid _replicatorUID;
};

} // namespace korvane
