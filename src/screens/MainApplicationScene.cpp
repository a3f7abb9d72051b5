#include "screens/MainApplicationScene.h"

#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "screens/ScreenCatalogue.h"
#include "screens/camp/ReplicatorImageManager.h"
#include "screens/hub/HubLayout.h"
#include "tutorial/FTUEOverlayLayout.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CardViewManagers.h"
#include "ui/kit/Kit.h"

namespace korvane {

void MainApplicationScene::Register(SceneManager& scenes, ExtraScreens extraScreens) {
    scenes.RegisterScene(kSceneName, [extraScreens](Scene& scene) {
        // The card views' managers and the replicator pictures, unless the managers' scenes
        // made them already.
        Node* managers = scene.CreateRoot("Hub Managers");
        CardViewManagers::EnsureCreated(managers);
        if (!ReplicatorImageManager::Instance())
            managers->CreateChild("ReplicatorImageManager")->AddComponent<ReplicatorImageManager>();

        Node* hub = scene.CreateRoot("Hub");
        hub->drawLayer = kHubLayer;
        hub->Stretch();
        Kit::Backdrop(hub, kHubBackdrop);
        HubLayout::Build(hub);

        Node* modalLayer = scene.CreateRoot("ModalLayer");
        modalLayer->drawLayer = kModalLayer;
        modalLayer->Stretch();
        std::vector<Modal*> frames = ScreenCatalogue::BuildAll(modalLayer);
        if (extraScreens) extraScreens(modalLayer, frames);

        // Made inactive and filled before it wakes, so its creation sees every screen.
        Node* managerNode = scene.CreateRoot("ModalManager", false);
        auto* modals = managerNode->AddComponent<ModalManager>();
        for (Modal* f : frames) modals->maModals.push_back(f);
        managerNode->SetActive(true);

        // The tutorial's overlays above the screens, each wired to the hub or the screen it
        // points at; made whole before its manager wakes and offers itself to the screens.
        Node* tutorial = scene.CreateRoot("TutorialLayer", false);
        tutorial->drawLayer = kTutorialLayer;
        tutorial->Stretch();
        FTUEOverlayLayout::Build(tutorial, hub, frames);
        tutorial->SetActive(true);
    });
}

} // namespace korvane
