#pragma once
#include <string>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Label;
class Modal;
class Node;

// The general message box (eGenericMessage): a title in the frame's header, the message
// below it, and one button that leaves the way the caller asked.
class Modal_GenericMessage : public ModalBody {
public:
    Ref<Modal> frame;
    Ref<Label> messageText;

    // How other screens show a message.
    static void OkMessage(const std::string& title, const std::string& msg, ExitDestination exitDestination,
                          eModals destinationModal);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectExit();
    std::string TypeName() const override { return "Modal_GenericMessage"; }
};

Modal* BuildModal_GenericMessage(Node* modalLayer);

} // namespace korvane
