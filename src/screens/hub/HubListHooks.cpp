/*
 * Connects a hub list to the modal and background managers' events, and keeps a list's content as
 * wide as its viewport.
 */
#include "screens/hub/HubListHooks.h"

#include <cmath>

#include "platform/Node.h"
#include "shell/BackgroundManager.h"
#include "ui/ModalManager.h"

namespace korvane {

void HubListHooks::Subscribe(const Object* owner, const std::function<void()>& onLastModal,
                             const std::function<void()>& onBack) {
    // A manager that does not exist yet is passed over, and its event is not subscribed later.
    if (ModalManager* modals = ModalManager::Instance()) lastModal = modals->OnRemovingLastModal.Add(owner, onLastModal);
    if (BackgroundManager* bg = BackgroundManager::Instance()) background = bg->OnBackFromBackground.Add(owner, onBack);
}

void HubListHooks::Unsubscribe() {
    lastModal.Remove();
    background.Remove();
}

void HubListHooks::MatchWidth(Node* content, const Node* viewport) {
    if (!content || !viewport) return;
    float w = viewport->RectSize().x;
    // The tolerance leaves tiny float differences alone, so a width off by 0.005 is not rewritten
    // each frame.
    if (std::fabs(content->size.x - w) > 0.01f) content->size.x = w;
}

} // namespace korvane
