#pragma once
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Label;
class Modal;
class Node;
class ReplicatorImageSelfUpdater;
class SchematicImageSelfUpdater;

// A replicator at work: the tool it is making and the time left, counting down live; "READY"
// once it is done.
class Modal_Replicator_Status_Sub_ReplicatorReplicating : public ModalBody {
public:
    Ref<ReplicatorImageSelfUpdater> replicatorImage;
    Ref<SchematicImageSelfUpdater> schematicImage;
    Ref<Label> schematicName;
    Ref<Label> schematicDescription;
    Ref<Label> remainingTimeDisplay;
    Ref<Label> statusText;

    static Modal* Build(Node* modalLayer);
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void Update(float deltaSeconds) override;
    void SelectBack();
    std::string TypeName() const override { return "Modal_Replicator_Status_Sub_ReplicatorReplicating"; }
};

} // namespace korvane
