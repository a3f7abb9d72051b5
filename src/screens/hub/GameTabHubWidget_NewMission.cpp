/*
 * Builds one centred button and pushes the launch screen when it is clicked, or does nothing if
 * there is no modal manager.
 */
#include "screens/hub/GameTabHubWidget_NewMission.h"

#include "platform/Button.h"
#include "platform/Node.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

void GameTabHubWidget_NewMission::StartNewMissionRequested() {
    if (ModalManager* modals = ModalManager::Instance()) modals->PushModal(eModals::eNewMission_Launch);
}

GameTabHubWidget* GameTabHubWidget_NewMission::Build(Node* parent) {
    Node* root = parent->CreateChild("NewMission");
    root->Stretch();
    auto* w = root->AddComponent<GameTabHubWidget_NewMission>();
    Button* b = Kit::MakeButton(root, "StartNewMissionRequested", Strings::Get("hub.mission.new"), ButtonStyle::eSecondary);
    b->node()->Place({0.5f, 0.5f}, {0, 0}, {420, Theme::kButtonHeight});
    Ref<GameTabHubWidget_NewMission> self = w;
    // The handler goes through the Ref and tests it, so a click does nothing once the widget can
    // no longer be reached.
    b->onClick.Add(self.get(), [self] {
        if (auto* s = self.get()) s->StartNewMissionRequested();
    });
    return w;
}

} // namespace korvane
