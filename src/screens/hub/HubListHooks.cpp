#include "screens/hub/HubListHooks.h"

#include <cmath>

#include "platform/Node.h"
#include "shell/BackgroundManager.h"
#include "ui/ModalManager.h"

namespace korvane {

void HubListHooks::Subscribe(const std::function<void()>& onLastModal, const std::function<void()>& onBack) {
    if (ModalManager* modals = ModalManager::Instance()) lastModal = modals->AddOnRemovingLastModal(onLastModal);
    if (BackgroundManager* bg = BackgroundManager::Instance()) background = bg->AddOnBackFromBackground(onBack);
}

void HubListHooks::Unsubscribe() {
    if (ModalManager* modals = ModalManager::Instance(); modals && lastModal) modals->RemoveOnRemovingLastModal(lastModal);
    if (BackgroundManager* bg = BackgroundManager::Instance(); bg && background) bg->RemoveOnBackFromBackground(background);
    lastModal = background = 0;
}

void HubListHooks::MatchWidth(Node* content, const Node* viewport) {
    if (!content || !viewport) return;
    float w = viewport->RectSize().x;
    if (std::fabs(content->size.x - w) > 0.01f) content->size.x = w;
}

} // namespace korvane
