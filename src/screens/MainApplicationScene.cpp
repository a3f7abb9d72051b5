#include "screens/MainApplicationScene.h"

#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "screens/ScreenCatalogue.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"

namespace korvane {

void MainApplicationScene::Register(SceneManager& scenes) {
    scenes.RegisterScene(kSceneName, [](Scene& scene) {
        Node* hub = scene.CreateRoot("Hub");
        hub->drawLayer = kHubLayer;
        hub->Stretch();
        Kit::Backdrop(hub, "ui_camp_backdrop");

        Node* modalLayer = scene.CreateRoot("ModalLayer");
        modalLayer->drawLayer = kModalLayer;
        modalLayer->Stretch();
        std::vector<Modal*> frames = ScreenCatalogue::BuildAll(modalLayer);

        // Made inactive and filled before it wakes, so its creation sees every screen.
        Node* managerNode = scene.CreateRoot("ModalManager", false);
        auto* modals = managerNode->AddComponent<ModalManager>();
        for (Modal* f : frames) modals->maModals.push_back(f);
        managerNode->SetActive(true);
    });
}

} // namespace korvane
