#pragma once
#include <string>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Label;
class Modal;
class Node;

// The game's message box: a title, a message and one button that leaves the way its caller
// asked for.
class Modal_GenericMessage : public ModalBody {
public:
    Ref<Label> messageText;

    static Modal* Build(Node* modalLayer);
    // How other screens show a message.
    static void OkMessage(const std::string& title, const std::string& msg, ExitDestination exitDestination,
                          eModals destinationModal);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectExit();
    std::string TypeName() const override { return "Modal_GenericMessage"; }
};

} // namespace korvane
