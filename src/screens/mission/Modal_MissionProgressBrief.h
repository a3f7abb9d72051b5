#pragma once
#include "ui/ModalBody.h"

namespace korvane {

class Modal;
class Node;

// A screen for a mission under way, still empty: its one action goes back. Nothing opens it.
class Modal_MissionProgressBrief : public ModalBody {
public:
    static Modal* Build(Node* modalLayer);
    void RefreshOnEachEntry() override {}
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectBack();
    std::string TypeName() const override { return "Modal_MissionProgressBrief"; }
};

} // namespace korvane
