/*
 * Shows a message box whose texts and way out travel with the push. OkMessage packs them into
 * parameters and pushes the screen, each entry copies the texts to the header and label, and the
 * button reads the parameters again to leave.
 */
#include "screens/camp/Modal_GenericMessage.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_GenericMessage::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eGenericMessage, "", {620, 640});
    Label* message = Kit::Text(parts.body, "Message", TextClass::eBody);
    message->node()->SetAnchors({0, 0}, {1, 1});
    // With the anchors stretched over the body, the size is a difference from it: the negative
    // height leaves a strip free for the button, and the top pivot keeps that strip at the bottom.
    message->node()->size = {0, -(Theme::kButtonHeight + Theme::kGap)};
    message->node()->pivot = {0.5f, 0};
    message->node()->anchoredPosition = {0, 0};
    Button* ok = Kit::MakeButton(parts.body, "SelectExit", Strings::Get("common.ok"), ButtonStyle::ePrimary,
                                 "button_accept");
    ok->node()->Place({0.5f, 1}, {0, 0}, {320, Theme::kButtonHeight});
    auto* body = parts.root->AddComponent<Modal_GenericMessage>();
    body->messageText = message;
    ok->onClick.Add(body, [body] { body->SelectExit(); });
    return parts.frame;
}

void Modal_GenericMessage::OkMessage(const std::string& title, const std::string& msg, ExitDestination exitDestination,
                                     eModals destinationModal) {
    // Without a modal manager the message is dropped, not kept for later.
    if (auto* modals = ModalManager::Instance())
        modals->PushModal(eModals::eGenericMessage,
                          std::make_shared<GlobalMessage_ModalPassParams>(exitDestination, destinationModal, title, msg));
}

void Modal_GenericMessage::RefreshOnEachEntry() {
    auto params = GetPassedInData<GlobalMessage_ModalPassParams>();
    // Missing parameters write empty texts, so a message from an earlier entry does not linger.
    if (Modal* frame = node()->GetComponent<Modal>()) frame->OverrideModalHeaderText(params ? params->title : "");
    if (Label* m = messageText.get()) m->SetText(params ? params->message : "");
}

void Modal_GenericMessage::SelectExit() {
    auto* modals = ModalManager::Instance();
    if (!modals) return;
    auto params = GetPassedInData<GlobalMessage_ModalPassParams>();
    // Without parameters no exit was asked for, so the button simply pops the box.
    if (!params) {
        modals->PopModal();
        return;
    }
    modals->ExitModal(params->exitDestination, params->destinationModalIfRequired);
}

} // namespace korvane
