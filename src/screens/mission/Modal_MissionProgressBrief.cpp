/*
 * Builds a framed modal screen around a single back button and wires its tap to the body
 * component. Build attaches that component to the screen's root first, because the click handler
 * captures it, and returns the frame rather than the body.
 */
#include "screens/mission/Modal_MissionProgressBrief.h"

#include "platform/Button.h"
#include "platform/Node.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_MissionProgressBrief::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eMissionProgressBrief, Strings::Get("mission.progress.header"),
                                  {600, 420});
    auto* body = parts.root->AddComponent<Modal_MissionProgressBrief>();
    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {320, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_MissionProgressBrief::SelectBack() {
    // Without a modal manager the tap does nothing.
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
