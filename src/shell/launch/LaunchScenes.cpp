#include "shell/launch/LaunchScenes.h"

#include "audio/AudioPackageComponent.h"
#include "audio/SoundManagerComponent.h"
#include "backend/ClientVersionManager.h"
#include "core/AnalyticsManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "screens/MainApplicationScene.h"
#include "shell/AppLaunch.h"
#include "shell/BackendManagerComponent.h"
#include "shell/BackgroundManager.h"
#include "shell/CalendarManagerComponent.h"
#include "shell/ContentLoader.h"
#include "platform/ImageManager.h"
#include "shell/KorvaneGameManager.h"
#include "shell/LaunchFlowManager.h"
#include "platform/ManagerRoot.h"
#include "shell/ModelManager.h"
#include "platform/PersistAcrossLoads.h"
#include "shell/ResourceManager.h"
#include "shell/UserDataManagerComponent.h"
#include "shell/launch/FirstPlayNameSequenceHandler.h"
#include "shell/launch/KorvaneLaunchSplashHandler.h"
#include "shell/launch/LogoSplashHandler.h"
#include "shell/launch/LumenhallLogoSplashHandler.h"
#include "shell/launch/QuarrowLogoSplashHandler.h"
#include "shell/launch/SplashParts.h"
#include "shell/purchasing/InAppPurchaseManager.h"
#include "state/UserDataManager.h"
#include "tutorial/FTUEManager.h"
#include "ui/HUDFullscreenFadeManager.h"
#include "ui/InputBlockManager.h"
#include "ui/kit/Kit.h"

namespace korvane {

namespace {
// A manager on a root of its own; it moves itself under the managers' root when it wakes.
template <class T, class... Args>
T* ManagerRootNode(Scene& scene, const std::string& name, Args&&... args) {
    return scene.CreateRoot(name)->AddComponent<T>(std::forward<Args>(args)...);
}

void BuildFirstScene(Scene& scene) {
    // The managers' root comes first: every manager after it moves under it.
    Node* managers = scene.CreateRoot("Managers");
    managers->AddComponent<ManagerRoot>();
    managers->AddComponent<PersistAcrossLoads>();

    Node* bridge = scene.CreateRoot("SplashBridge");
    bridge->Stretch();
    bridge->drawLayer = LaunchScenes::kSplashBridgeLayer;
    bridge->AddComponent<PersistAcrossLoads>();
    bridge->AddComponent<Image>()->SetSpriteByName(SplashParts::kPaper);
    // The first frame shows it: rasterised on the art worker while the first frame's
    // managers start.
    Kit::PrefetchFullScreenBackdrop(*bridge->engine(), SplashParts::kPaper);

    ManagerRootNode<LaunchFlowManager>(scene, "LaunchFlowManager")->splashBridge = bridge;
    scene.CreateRoot("AppLaunch")->AddComponent<AppLaunch>();
}

void BuildEarlyManagers(Scene& scene) {
    // The save's manager and the game manager are up once this scene has loaded; the content
    // is read as it wakes, before the game manager's first frame.
    ManagerRootNode<ModelManager<AnalyticsManager>>(scene, "AnalyticsManager", "AnalyticsManager");
    ManagerRootNode<UserDataManagerComponent>(scene, "UserDataManager");
    scene.CreateRoot("JSON_Loader")->AddComponent<ContentLoader>();
    ManagerRootNode<KorvaneGameManager>(scene, "KorvaneGameManager");
    ManagerRootNode<ResourceManager>(scene, "ResourceManager");
    ManagerRootNode<ImageManager>(scene, "ImageManager");
    ManagerRootNode<BackgroundManager>(scene, "BackgroundManager");
}

void BuildLateManagers(Scene& scene) {
    // The backend login waits for the save to have loaded before its first attempt.
    ManagerRootNode<BackendManagerComponent>(scene, "BackendManager");
    ManagerRootNode<ModelManager<ClientVersionManager>>(scene, "ClientVersionManager", "ClientVersionManager");
    ManagerRootNode<CalendarManagerComponent>(scene, "CalendarManager");
    // Purchases paid in an earlier run are granted once the save has loaded.
    ManagerRootNode<InAppPurchaseManager>(scene, "InAppPurchaseManager");
    ManagerRootNode<FTUEManager>(scene, "FTUEManager");
}
} // namespace

void LaunchScenes::Register(Engine& engine) {
    SceneManager& scenes = engine.scenes();
    scenes.RegisterScene(kFirstScene, BuildFirstScene);
    // Above every screen: the input blocker, and above it the fades (both kept across loads).
    scenes.RegisterScene(kHUDUtils, [&engine](Scene&) {
        InputBlockManager::CreateWithPanel(engine);
        HUDFullscreenFadeManager::CreateWithPanels(engine);
    });
    scenes.RegisterScene(kMainAudio, [](Scene& scene) {
        scene.CreateRoot("AudioPackage")->AddComponent<AudioPackageComponent>();
        ManagerRootNode<SoundManagerComponent>(scene, "SoundManager");
    });
    scenes.RegisterScene(kQuarrowLogoSplash, QuarrowLogoSplashHandler::BuildScene);
    scenes.RegisterScene(kEarlyManagers, BuildEarlyManagers);
    scenes.RegisterScene(kLateManagers, BuildLateManagers);
    scenes.RegisterScene(kLumenhallLogoSplash, LumenhallLogoSplashHandler::BuildScene);
    scenes.RegisterScene(kOstrelLogoSplash, LogoSplashHandler::BuildScene);
    scenes.RegisterScene(kKorvaneLaunchSplashes, KorvaneLaunchSplashHandler::BuildScene);
    scenes.RegisterScene(kFirstPlayNameEntry, FirstPlayNameSequenceHandler::BuildScene);
    MainApplicationScene::Register(scenes);
}

void LaunchScenes::StartGame(Engine& engine) {
    Register(engine);
    engine.scenes().LoadScene(kFirstScene);
}

void LaunchScenes::StartManagers(Engine& engine) {
    Register(engine);
    // The launch counts as done: the first scene's trigger stands down.
    AppLaunch::launched = true;
    SceneManager& scenes = engine.scenes();
    for (const char* name : {kFirstScene, kHUDUtils, kMainAudio, kEarlyManagers})
        scenes.LoadScene(name, LoadSceneMode::eAdditive);
    if (auto* userData = UserDataManager::Instance(); userData && !UserDataManager::StartedInitialLoad())
        userData->LoadLocalSave();
    scenes.LoadScene(kLateManagers, LoadSceneMode::eAdditive);
}

bool LaunchScenes::HubReady(Engine& engine) {
    auto* launch = LaunchFlowManager::Instance();
    return launch && launch->launchFinished() && engine.scenes().IsLoaded(MainApplicationScene::kSceneName);
}

void LaunchScenes::StartAtTheHub(Engine& engine) {
    StartManagers(engine);
    engine.scenes().LoadScene(MainApplicationScene::kSceneName);
    if (auto* launch = LaunchFlowManager::Instance()) launch->StartedWithoutTheLaunch();
}

} // namespace korvane
