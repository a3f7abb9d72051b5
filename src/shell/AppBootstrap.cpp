#include "shell/AppBootstrap.h"

#include "audio/AudioPackageComponent.h"
#include "audio/SoundManagerComponent.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "shell/GameServices.h"
#include "platform/ManagerRoot.h"
#include "platform/PersistAcrossLoads.h"
#include "shell/purchasing/InAppPurchaseManager.h"
#include "ui/HUDFullscreenFadeManager.h"
#include "ui/InputBlockManager.h"

namespace korvane {

Node* AppBootstrap::CreateManagers(Engine& engine) {
    Node* root = engine.CreateNode("Managers");
    root->AddComponent<ManagerRoot>();
    root->AddComponent<PersistAcrossLoads>();

    // The save and the content first: everything after may read the store.
    engine.CreateNode("GameServices")->AddComponent<GameServices>();
    Node* audio = engine.CreateNode("Framework - Main Audio");
    audio->AddComponent<AudioPackageComponent>();
    engine.CreateNode("SoundManager")->AddComponent<SoundManagerComponent>();
    engine.CreateNode("InAppPurchaseManager")->AddComponent<InAppPurchaseManager>();

    // Above every screen: the input blocker, and above it the fades (both kept across loads).
    InputBlockManager::CreateWithPanel(engine);
    HUDFullscreenFadeManager::CreateWithPanels(engine);
    return root;
}

} // namespace korvane
