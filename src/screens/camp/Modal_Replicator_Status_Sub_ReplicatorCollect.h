#pragma once
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class Label;
class Modal;
class Node;
class ReplicatorImageSelfUpdater;
class SchematicImageSelfUpdater;

// Collecting a replicator's tool by hand. The replicator screen opens it when a finished
// replicator gave nothing (its schematic or tool is no longer in the catalogue), to say so.
class Modal_Replicator_Status_Sub_ReplicatorCollect : public ModalBody {
public:
    Ref<ReplicatorImageSelfUpdater> replicatorImage;
    Ref<SchematicImageSelfUpdater> schematicImage;
    Ref<Label> schematicName;
    Ref<Label> statusText;
    Ref<Label> hintText;
    Ref<Button> collectButton;
    Ref<Node> schematicRow;

    static Modal* Build(Node* modalLayer);
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override;
    void SelectCollect();
    void SelectBack();
    bool collecting() const { return _collectRequest.IsRunning(); }
    std::string TypeName() const override { return "Modal_Replicator_Status_Sub_ReplicatorCollect"; }

private:
    Sequence CollectSequence();
    SequenceHandle _collectRequest;
};

} // namespace korvane
