#include "screens/camp/Modal_GenericMessage.h"

#include <memory>

#include "core/Utility.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* BuildModal_GenericMessage(Node* modalLayer) {
    ModalScreenParts parts = Kit::ModalScreen(modalLayer, eModals::eGenericMessage, "", {640, 760});
    Label* message = Kit::Text(parts.body, "messageText", TextClass::eBody);
    message->node()->SetAnchors({0, 0}, {1, 1});
    message->node()->size = {0, -(Theme::kButtonHeight + Theme::kGap)};
    message->node()->pivot = {0.5f, 0};
    message->node()->anchoredPosition = {0, 0};
    Node* row = Kit::ButtonRow(parts.body);
    Button* ok = Kit::MakeButton(row, "SelectExit", Strings::Get("common.ok"), ButtonStyle::ePrimary, "button_accept");

    auto* body = parts.root->AddComponent<Modal_GenericMessage>();
    body->frame = parts.frame;
    body->messageText = message;
    ok->AddOnClick([screen = Ref<Modal_GenericMessage>(body)] {
        if (auto* s = screen.get()) s->SelectExit();
    });
    return parts.frame;
}

void Modal_GenericMessage::OkMessage(const std::string& title, const std::string& msg, ExitDestination exitDestination,
                                     eModals destinationModal) {
    auto* modals = ModalManager::Instance();
    if (!modals) {
        Utility::DebugWarning("Modal_GenericMessage", "no modal manager to show the message \"" + title + "\"");
        return;
    }
    modals->PushModal(eModals::eGenericMessage,
                      std::make_shared<GlobalMessage_ModalPassParams>(exitDestination, destinationModal, title, msg));
}

void Modal_GenericMessage::RefreshOnEachEntry() {
    auto params = GetPassedInData<GlobalMessage_ModalPassParams>();
    if (auto* f = frame.get()) f->OverrideModalHeaderText(params ? params->title : std::string());
    if (auto* m = messageText.get()) m->SetText(params ? params->message : std::string());
}

void Modal_GenericMessage::SelectExit() {
    auto* modals = ModalManager::Instance();
    if (!modals) return;
    auto params = GetPassedInData<GlobalMessage_ModalPassParams>();
    if (!params) {
        modals->PopModal();
        return;
    }
    modals->ExitModal(params->exitDestination, params->destinationModalIfRequired);
}

} // namespace korvane
