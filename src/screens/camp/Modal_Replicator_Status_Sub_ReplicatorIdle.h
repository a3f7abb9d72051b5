#pragma once
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Modal;
class Node;
class ReplicatorImageSelfUpdater;

// A replicator with nothing to do: its picture, its name and a word on how to start it.
class Modal_Replicator_Status_Sub_ReplicatorIdle : public ModalBody {
public:
    Ref<ReplicatorImageSelfUpdater> replicatorImage;

    static Modal* Build(Node* modalLayer);
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectBack();
    std::string TypeName() const override { return "Modal_Replicator_Status_Sub_ReplicatorIdle"; }
};

} // namespace korvane
