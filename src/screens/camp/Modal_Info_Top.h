#pragma once
#include "ui/ModalBody.h"

namespace korvane {

// A plain information panel with a way back. No screen name is set aside for it, so nothing
// pushes it; it is kept for layouts that hold a static panel.
class Modal_Info_Top : public ModalBody {
public:
    void RefreshOnEachEntry() override {}
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectBack();
    std::string TypeName() const override { return "Modal_Info_Top"; }
};

} // namespace korvane
