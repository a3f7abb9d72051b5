#include "shell/LaunchFlowManager.h"

#include "platform/RichText.h"

#include <filesystem>
#include <memory>

#include "audio/SoundManager.h"
#include "core/GlobalSettings.h"
#include "core/Utility_Assert.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "rules/CalendarManager.h"
#include "screens/MainApplicationScene.h"
#include "screens/camp/Modal_GenericMessage.h"
#include "shell/launch/FirstPlayNameSequenceHandler.h"
#include "shell/launch/KorvaneLaunchSplashHandler.h"
#include "shell/launch/LaunchScenes.h"
#include "shell/launch/LogoSplashHandler.h"
#include "shell/launch/LumenhallLogoSplashHandler.h"
#include "shell/launch/QuarrowLogoSplashHandler.h"
#include "shell/launch/SplashParts.h"
#include "state/UserDataManager.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Utility::ConditionalDebug LaunchFlowManager::DEBUG_LAUNCH_FLOW{true, "Launch Flow"};

namespace {
namespace fs = std::filesystem;
using Load = std::shared_ptr<AsyncOperation>;

// A scene that is not registered has been warned about by the scene manager; waiting for it
// would hold the launch for good. The loads are held by the sequence's locals; its waits look
// at them through plain pointers (g++ 12 may destroy a lambda's captures twice when the lambda
// is made inside a co_await, so a wait captures nothing that owns memory).
bool LoadDone(const AsyncOperation* op) { return !op || op->isDone(); }

void AllowActivation(const Load& op) {
    if (op) op->allowSceneActivation = true;
}

Load LoadHeld(SceneManager& scenes, const char* name) {
    Load op = scenes.LoadSceneAsync(name);
    if (op) op->allowSceneActivation = false;
    return op;
}
} // namespace

void LaunchFlowManager::Awake() {
    // A second one stays alive, unregistered, and does not move under the root.
    if (!ManagerInstance<LaunchFlowManager>::Register(this, "LaunchFlowManager recreation attempt")) return;
    _registered = true;
    MoveUnderManagersGO("LaunchFlowManager");
}

void LaunchFlowManager::Start() {
    if (!_registered) return;
    if (!_launchFinished) ShowSplashBridge(true);
    Device::RequestAdvertisingIdentifier([](const std::string&, bool) {});
}

void LaunchFlowManager::OnDestroy() { ManagerInstance<LaunchFlowManager>::Unregister(this, "LaunchFlowManager"); }

void LaunchFlowManager::DisallowRelaunch(const std::string& key) { ++mLockoutDictionary[key]; }

void LaunchFlowManager::DisallowRelaunch_Once(const std::string& key) { mLockoutDictionary[key] = 1; }

void LaunchFlowManager::AllowRelaunch(const std::string& key) {
    auto it = mLockoutDictionary.find(key);
    if (it == mLockoutDictionary.end()) {
        Utility_Assert::Fail("AllowRTUI/DisallowRTUI out of sync");
        return;
    }
    if (--it->second <= 0) mLockoutDictionary.erase(it);
}

void LaunchFlowManager::AllowRelaunch_Once(const std::string& key) { mLockoutDictionary.erase(key); }

void LaunchFlowManager::BeginRelaunchFlow() {
    ++_relaunchCount;
    Utility::ConditionalDebugLog(DEBUG_LAUNCH_FLOW, "BeginRelaunchFlow");
    if (onRelaunch) onRelaunch();
}

void LaunchFlowManager::StartedWithoutTheLaunch() {
    // The hub starts as the launch's last step leaves it: its music and the daily tracking.
    _launchFinished = true;
    ShowSplashBridge(false);
    if (auto* sound = SoundManager::Instance())
        sound->RequestBGMusic(kMainMusic, SoundManager::eBGMusicStartMode::eAlways);
    if (auto* calendar = CalendarManager::Instance()) calendar->BeginDailyTracking();
    StartSequence(TellSaveProblemsOnce());
}

void LaunchFlowManager::BeginLaunchFlow() {
    if (_launchHandle.IsRunning()) return;
    _launchHandle = StartSequence(HandleLaunchFlow());
}

void LaunchFlowManager::ShowSplashBridge(bool shown) {
    if (Node* bridge = splashBridge.get()) bridge->SetActive(shown);
}

Sequence LaunchFlowManager::HandleLaunchFlow() {
    const bool bypass = GlobalSettings::BYPASS_LICENSE_SPLASH;
    // The logos and splashes shorten themselves when bypassing; the launch's own steps too,
    // so that a development run reaches the hub in moments.
    const float fadeStep = bypass ? kBypassStepSeconds : kFadeStepSeconds;
    DisallowRelaunch(kLaunchLockout);
    const bool firstPlayThrough = true;  // every launch plays the launch splashes and the name entry
    ShowSplashBridge(true);
    SceneManager& scenes = engine()->scenes();
    // Every screen of the launch shows a full-screen backdrop a few frames after its scene is
    // made: they are rasterised on the art worker from now, in the order they are shown.
    for (const char* backdrop : {QuarrowLogoSplashHandler::kBackdrop, LogoSplashHandler::kBackdrop,
                                 KorvaneLaunchSplashHandler::kStoryBackdrop, KorvaneLaunchSplashHandler::kRedEyeBackdrop,
                                 FirstPlayNameSequenceHandler::kBackdrop, MainApplicationScene::kHubBackdrop})
        Kit::PrefetchFullScreenBackdrop(*engine(), backdrop);

    Load loadingHUD = scenes.LoadSceneAsync(LaunchScenes::kHUDUtils);
    Load loadingAudio = scenes.LoadSceneAsync(LaunchScenes::kMainAudio);
    scenes.LoadSceneAsync(LaunchScenes::kQuarrowLogoSplash);
    co_await Until{[op = loadingHUD.get()] { return LoadDone(op); }};
    co_await Until{[op = loadingAudio.get()] { return LoadDone(op); }};
    co_await NextFrame{};
    co_await NextFrame{};

    co_await Until{[] { return QuarrowLogoSplashHandler::Instance() != nullptr; }};
    QuarrowLogoSplashHandler::Instance()->PresentLogo(kFadeStepSeconds);
    co_await NextFrame{};
    ShowSplashBridge(false);
    co_await Until{[] {
        auto* quarrow = QuarrowLogoSplashHandler::Instance();
        return !quarrow || quarrow->atFullDisplay;
    }};

    Load loadingEarly = scenes.LoadSceneAsync(LaunchScenes::kEarlyManagers);
    Load loadingLate = scenes.LoadSceneAsync(LaunchScenes::kLateManagers);
    scenes.LoadSceneAsync(LaunchScenes::kLumenhallLogoSplash);
    scenes.LoadSceneAsync(LaunchScenes::kOstrelLogoSplash);
    co_await Until{[op = loadingEarly.get()] { return LoadDone(op); }};
    co_await NextFrame{};
    co_await NextFrame{};

    // The save loads in one go here; the developer's logo waits for it.
    if (!UserDataManager::StartedInitialLoad())
        if (auto* userData = UserDataManager::Instance()) userData->LoadLocalSave();
    co_await Until{[] { return UserDataManager::FinishedInitialLoad() || !UserDataManager::Instance(); }};
    if (auto* quarrow = QuarrowLogoSplashHandler::Instance()) quarrow->AllowRemovePresentLogo();

    co_await Until{[op = loadingLate.get()] { return LoadDone(op); }};
    Load loadingIntroSplash, loadingNameEntry;
    if (firstPlayThrough) {
        loadingIntroSplash = scenes.LoadSceneAsync(LaunchScenes::kKorvaneLaunchSplashes);
        loadingNameEntry = LoadHeld(scenes, LaunchScenes::kFirstPlayNameEntry);
    }
    Load loadingMain = LoadHeld(scenes, MainApplicationScene::kSceneName);

    co_await Until{[] { return QuarrowLogoSplashHandler::Instance() == nullptr; }};

    co_await Until{[] { return LumenhallLogoSplashHandler::Instance() != nullptr; }};
    LumenhallLogoSplashHandler::Instance()->PresentLogo(kFadeStepSeconds);
    co_await NextFrame{};
    SplashParts::RemoveAnyFullscreen();
    if (auto* lumenhall = LumenhallLogoSplashHandler::Instance()) lumenhall->AllowRemovePresentLogo();
    co_await Until{[] { return LumenhallLogoSplashHandler::Instance() == nullptr; }};

    co_await Until{[] { return LogoSplashHandler::Instance() != nullptr; }};
    LogoSplashHandler::Instance()->PresentLogo(kFadeStepSeconds);
    co_await NextFrame{};
    SplashParts::RemoveAnyFullscreen();
    co_await Until{[] { return LogoSplashHandler::Instance() == nullptr; }};
    co_await Seconds{bypass ? 0.0 : 0.15};

    if (firstPlayThrough) {
        co_await Until{[op = loadingIntroSplash.get()] {
            if (LoadDone(op)) return true;
            Utility::ConditionalDebugLog(DEBUG_LAUNCH_FLOW, "waiting on loadingIntroSplash");
            return false;
        }};
        co_await Until{[] {
            if (KorvaneLaunchSplashHandler::Instance()) return true;
            Utility::ConditionalDebugLog(DEBUG_LAUNCH_FLOW, "waiting on KorvaneLaunchSplashHandler.Instance");
            return false;
        }};
        KorvaneLaunchSplashHandler::Instance()->PresentFlow();
        co_await NextFrame{};
        SplashParts::RemoveAnyFullscreen();
        co_await Until{[] { return KorvaneLaunchSplashHandler::Instance() == nullptr; }};

        AllowActivation(loadingNameEntry);
        SplashParts::FadeScreenToClear(eFadeColor::eBlack, fadeStep);
        co_await Until{[] { return FirstPlayNameSequenceHandler::Instance() != nullptr; }};
        co_await While{[] {
            auto* entry = FirstPlayNameSequenceHandler::Instance();
            return entry && entry->presentationActive();
        }};
        Utility::ConditionalDebugLog(DEBUG_LAUNCH_FLOW, "FirstPlayNameSequenceHandler cleanup");
        SplashParts::FadeScreenToFull(eFadeColor::eBlack, fadeStep);
        co_await Seconds{fadeStep};
    }

    if (auto* sound = SoundManager::Instance())
        sound->RequestBGMusic(kMainMusic, SoundManager::eBGMusicStartMode::eAlways);
    if (auto* calendar = CalendarManager::Instance()) calendar->BeginDailyTracking();
    SplashParts::FadeScreenToClear(eFadeColor::eBlack, fadeStep);
    Utility::ConditionalDebugLog(DEBUG_LAUNCH_FLOW, "loadingMain.allowSceneActivation");
    AllowActivation(loadingMain);
    _launchFinished = true;
    AllowRelaunch(kLaunchLockout);
    StartSequence(TellSaveProblemsOnce());
}

Sequence LaunchFlowManager::TellSaveProblemsOnce() {
    if (_saveProblemsTold) co_return;
    _saveProblemsTold = true;
    UserDataManager* userData = UserDataManager::Instance();
    if (!userData) co_return;
    const std::string damaged = userData->damagedSaveKeptAside();
    const std::string incomplete = userData->incompleteSaveCopy();
    if (damaged.empty() && incomplete.empty()) co_return;

    // Told over the hub: once its screens are there and the launch's fade has cleared.
    co_await Until{[] { return ModalManager::Instance() != nullptr; }};
    co_await Seconds{kFadeStepSeconds};
    // A path is one long word: the file's name and its folder go on lines of their own.
    auto where = [](const std::string& key, const std::string& path) {
        const fs::path p(path);
        return Strings::Format(key, {RichText::Escape(p.filename().string()), RichText::Escape(p.parent_path().string())});
    };
    std::string title, message;
    if (!damaged.empty()) {
        title = Strings::Get("launch.save.damagedTitle");
        message = where(userData->savesBlocked() ? "launch.save.blockedMessage" : "launch.save.damagedMessage", damaged);
    }
    if (!incomplete.empty()) {
        if (title.empty()) title = Strings::Get("launch.save.incompleteTitle");
        else message += "\n\n";
        message += where("launch.save.incompleteMessage", incomplete);
    }
    Modal_GenericMessage::OkMessage(title, message, ExitDestination::ePopOne, eModals::eNONE);
}

} // namespace korvane
