// The launch's parts on their own: the logo splashes and their rules, the one-time trigger,
// the game manager's first grant, the skeletal animations and their fitter, and the window's
// events as the application's.
#include <SDL.h>

#include <cmath>

#include "content/CardDB.h"
#include "core/LogCapture.h"
#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "shell/BackgroundManager.h"
#include "shell/ContentLoader.h"
#include "shell/KorvaneGameManager.h"
#include "shell/LaunchFixture.h"
#include "platform/ManagerRoot.h"
#include "platform/PersistAcrossLoads.h"
#include "shell/UserDataManagerComponent.h"
#include "shell/launch/LogoSplashHandler.h"
#include "shell/launch/LumenhallLogoSplashHandler.h"
#include "shell/launch/QuarrowLogoSplashHandler.h"
#include "shell/launch/SkeletalAnimScaleFitter.h"
#include "shell/launch/SkeletalIntroHandler.h"
#include "state/Player.h"
#include "ui/HUDFullscreenFadeManager.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// The registered scenes, loaded one by one beside each other rather than by the launch.
class LaunchParts : public LaunchFixture {
protected:
    // Does without StartGame, so no launch drives the logos and the tests call their methods
    // themselves. The scenes are loaded additively, each beside those before it.
    void Open(std::initializer_list<const char*> scenes) {
        engine = std::make_unique<Engine>();
        driver = std::make_unique<TestDriver>(*engine);
        LaunchScenes::Register(*engine);
        for (const char* s : scenes) ASSERT_TRUE(engine->scenes().LoadScene(s, LoadSceneMode::eAdditive)) << s;
    }
    // Gives -1 when there is no fade manager or no fade of that colour. No real alpha has that
    // value, so the comparisons with 0 and 1 fail and do not pass by accident.
    float FadeAlpha(eFadeColor color) const {
        auto* fades = HUDFullscreenFadeManager::Instance();
        if (!fades || fades->fades.count(color) == 0) return -1.0f;
        return fades->fades.at(color)->alpha();
    }
    std::string AudioPath(const std::string& file) const {
        return (std::filesystem::path(Paths::AssetsDir()) / "audio" / file).string();
    }
};

} // namespace

TEST_F(LaunchParts, TheDevelopersLogoIgnoresASecondPresentAndWaitsForLeave) {
    Open({LaunchScenes::kHUDUtils, LaunchScenes::kMainAudio, LaunchScenes::kQuarrowLogoSplash});
    EXPECT_EQ(QuarrowLogoSplashHandler::Instance(), nullptr) << "not before its first frame";
    Advance(1.0 / 60.0);
    auto* logo = QuarrowLogoSplashHandler::Instance();
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(logo->whiteFadePanel->alpha, 1.0f) << "it starts behind white";

    // The second call comes at 0.2 seconds and the check at 0.41. The first presentation is full
    // by 0.4; had the second call started it afresh, it would not be full before 0.6.
    logo->PresentLogo(0.4f);
    Advance(0.2);
    logo->PresentLogo(0.4f);
    Advance(0.21);
    EXPECT_TRUE(logo->atFullDisplay) << "the first presentation went on";
    EXPECT_TRUE(logo->presentationActive()) << "its sting plays";
    Advance(1.1);
    // No longer active means that the logo has finished showing, not that it has left: it stays up
    // until it is allowed to go.
    EXPECT_FALSE(logo->presentationActive());
    Advance(10.0);
    ASSERT_EQ(QuarrowLogoSplashHandler::Instance(), logo) << "no leave, no leaving";
    EXPECT_FLOAT_EQ(FadeAlpha(eFadeColor::eWhite), 0.0f);

    logo->AllowRemovePresentLogo();
    Advance(0.45);
    EXPECT_EQ(QuarrowLogoSplashHandler::Instance(), nullptr);
    // The handler is gone by now, but the white belongs to the shared fade manager and outlives
    // it, so what comes next can start from a white screen.
    EXPECT_FLOAT_EQ(FadeAlpha(eFadeColor::eWhite), 1.0f) << "it leaves the screen white";
}

TEST_F(LaunchParts, TheLicensorsLogoStaysAtLeastItsMinimumWithAShortSting) {
    Open({LaunchScenes::kHUDUtils, LaunchScenes::kMainAudio, LaunchScenes::kLumenhallLogoSplash});
    ASSERT_NE(audio, nullptr);
    // Shortens the sting before the logo is presented, so that it can't be what keeps the logo up.
    audio->SetClipLength(AudioPath("itslumenhall.ogg"), 0.2);
    Advance(1.0 / 60.0);
    auto* logo = LumenhallLogoSplashHandler::Instance();
    ASSERT_NE(logo, nullptr);
    logo->PresentLogo(0.4f);
    // Leave is given at once, so only the minimum time holds the logo. Counted from here it is
    // full by 0.41, still shown at 1.11, fading at 1.31 and gone by 1.81. Without the minimum it
    // could go from 0.6, when the 0.4 of fading in and the 0.2 of sting are over.
    logo->AllowRemovePresentLogo();
    Advance(0.41);
    EXPECT_TRUE(logo->atFullDisplay);
    // Full display + sting (0.2 s) is well inside the 1.2 s it must show in all.
    Advance(0.7);
    EXPECT_FLOAT_EQ(FadeAlpha(eFadeColor::eWhite), 0.0f) << "still showing";
    Advance(0.2);
    EXPECT_GT(FadeAlpha(eFadeColor::eWhite), 0.0f) << "now fading out to white";
    Advance(0.5);
    EXPECT_EQ(LumenhallLogoSplashHandler::Instance(), nullptr);
}

// No leave is given in this test: unlike the developer's logo, this one goes by itself once it has
// been presented.
TEST_F(LaunchParts, ThePublishersGearTurnsOnItsTriggerAndTheScreenGoesBlack) {
    Open({LaunchScenes::kHUDUtils, LaunchScenes::kMainAudio, LaunchScenes::kOstrelLogoSplash});
    Advance(1.0 / 60.0);
    auto* logo = LogoSplashHandler::Instance();
    ASSERT_NE(logo, nullptr);
    Node* gear = engine->Find("OstrelLogoSplash/GearPanel/Gear");
    ASSERT_NE(gear, nullptr);
    EXPECT_FLOAT_EQ(logo->gearCanvasGroup->alpha, 0.0f);
    logo->PresentLogo(0.4f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(gear->rotation, 0.0f) << "still until beginAnimation";
    Advance(0.5);
    EXPECT_FLOAT_EQ(logo->gearCanvasGroup->alpha, 1.0f);
    // Takes the absolute value, so a turn in either direction counts.
    EXPECT_GT(std::fabs(gear->rotation), 1.0f) << "the gear turns";
    ASSERT_TRUE(RunUntil([] { return LogoSplashHandler::Instance() == nullptr; }, 5.0));
    EXPECT_FLOAT_EQ(FadeAlpha(eFadeColor::eBlack), 1.0f);
}

TEST_F(LaunchParts, ASecondHandlerOfAClassStandsDownSilently) {
    Open({LaunchScenes::kQuarrowLogoSplash});
    Advance(1.0 / 60.0);
    auto* first = QuarrowLogoSplashHandler::Instance();
    ASSERT_NE(first, nullptr);
    // Capturing starts after the first handler is in place, so what is logged can only come from
    // the second.
    LogCapture logs;
    Node* again = engine->CreateNode("Again");
    again->AddComponent<CanvasGroup>();
    again->AddComponent<QuarrowLogoSplashHandler>();
    Advance(1.0 / 60.0);
    // The extra handler switches off its own node and says nothing. The warning comes only when it
    // is destroyed, and destroying it must not clear the registration of the first.
    EXPECT_FALSE(again->activeSelf());
    EXPECT_TRUE(logs.warnings().empty()) << "silently";
    EXPECT_EQ(QuarrowLogoSplashHandler::Instance(), first);
    again->Destroy();
    Advance(1.0 / 60.0);
    EXPECT_TRUE(logs.HasWarning("destroying extra instance of QuarrowLogoSplashHandler"));
    EXPECT_EQ(QuarrowLogoSplashHandler::Instance(), first) << "the registered one keeps working";
}

// Loads the first scene a second time beside the running launch, which brings a second trigger and
// a second launch manager. Neither may start or disturb anything.
TEST_F(LaunchParts, TheFirstSceneLaunchesOncePerProcess) {
    StartGame();
    Advance(0.1);
    ASSERT_TRUE(LaunchFlowManager::Instance()->launchRunning());
    LogCapture logs;
    ASSERT_TRUE(engine->scenes().LoadScene(LaunchScenes::kFirstScene, LoadSceneMode::eAdditive));
    Advance(0.1);
    EXPECT_TRUE(logs.HasWarning("LaunchFlowManager recreation attempt"));
    // Counts the triggers among the root nodes by whether they are active. The one left standing
    // is inactive; an active one would mean that a trigger is still at work.
    int triggers = 0, standing = 0;
    for (Node* root : engine->Roots())
        if (root->name() == "AppLaunch") (root->activeSelf() ? ++triggers : ++standing);
    EXPECT_EQ(standing, 1) << "the second trigger deactivated itself";
    EXPECT_EQ(triggers, 0) << "the first went with its scene";
    EXPECT_TRUE(LaunchFlowManager::Instance()->launchRunning()) << "one launch, still running";
}

// Builds the managers by hand and leaves the save unloaded at first, so the moment of loading is
// the test's own choice.
TEST_F(LaunchParts, TheGameManagerGrantsTheFirstPackOnlyOnceTheSaveHasLoaded) {
    engine = std::make_unique<Engine>();
    Node* managers = engine->CreateNode("Managers");
    managers->AddComponent<ManagerRoot>();
    managers->AddComponent<PersistAcrossLoads>();
    auto* userData = engine->CreateNode("UserDataManager")->AddComponent<UserDataManagerComponent>();
    engine->CreateNode("JSON_Loader")->AddComponent<ContentLoader>();
    auto* game = engine->CreateNode("KorvaneGameManager")->AddComponent<KorvaneGameManager>();
    ASSERT_EQ(KorvaneGameManager::Instance(), game);
    ASSERT_NE(game->thePlayer, nullptr);
    // Several frames pass without a save, to show that readiness waits for the load and not for
    // time. A grant made earlier could be lost or repeated once the stored state arrives.
    engine->RunFrames(5);
    EXPECT_FALSE(KorvaneGameManager::InstanceIsReady()) << "the store is not loaded yet";
    EXPECT_FALSE(game->thePlayer->grantedInitialPack());

    // Loads directly through the model. The game manager notices it in the next frame, where the
    // grant and the readiness come together.
    userData->model()->LoadLocalSave();
    engine->RunFrames(1);
    EXPECT_TRUE(KorvaneGameManager::InstanceIsReady());
    EXPECT_TRUE(game->thePlayer->grantedInitialPack());
    EXPECT_GE(CardDB::MyCardsByType_alive_Count(CardType::Troop), 1);

    LogCapture logs;
    auto* second = engine->CreateNode("Second")->AddComponent<KorvaneGameManager>();
    // The warning comes while the component is being added, before a frame has run.
    EXPECT_TRUE(logs.HasWarning("KorvaneGameManager recreation attempt"));
    engine->RunFrames(1);
    EXPECT_EQ(KorvaneGameManager::Instance(), game);
    EXPECT_EQ(second->node()->parent(), managers) << "it moves under the root in every case";
    EXPECT_FALSE(second->node()->pendingDestroy()) << "and stays alive, unregistered";

    // Destruction takes effect with the next frame. After it readiness has to be false even though
    // the save is still loaded.
    game->node()->Destroy();
    engine->RunFrames(1);
    EXPECT_EQ(KorvaneGameManager::Instance(), nullptr);
    EXPECT_FALSE(KorvaneGameManager::InstanceIsReady()) << "no game manager, nothing ready";
}

// Looks the animations up by name in their data, so a renamed clip or a missing picture fails here
// and not in the middle of a launch.
TEST_F(LaunchParts, TheHackingAnimationsLastAFewSecondsAndHaveTheirArt) {
    struct Case {
        const char* data;
        const char* animation;
    } cases[] = {{"launch_hacking_pre_name", "hacking pre name"}, {"launch_hacking", "hacking"}};
    for (const auto& c : cases) {
        auto data = Resources::LoadSkeletonData(c.data);
        ASSERT_NE(data, nullptr) << c.data;
        const SkeletonAnimationClip* clip = data->FindAnimation(c.animation);
        ASSERT_NE(clip, nullptr) << c.animation;
        EXPECT_GE(clip->duration, 2.0f) << c.animation;
        EXPECT_LE(clip->duration, 5.0f) << c.animation;
        for (const auto& bone : data->bones) {
            // A bone may have no sprite of its own; only those that name one need a picture.
            if (!bone.sprite.empty()) {
                EXPECT_NE(Resources::LoadSprite(bone.sprite), nullptr) << bone.sprite;
            }
        }
    }
}

TEST_F(LaunchParts, TheScaleFitterFitsTheReferenceFrameToItsPanel) {
    engine = std::make_unique<Engine>();
    Node* panel = engine->CreateNode("Panel");
    panel->Place({0.5f, 0.5f}, {0, 0}, {300, 150});
    // Created inactive, with anchors, position and size set to values the fitter must replace, so
    // the checks below show that it writes them all. The first fit then comes from switching the
    // node on.
    Node* animation = panel->CreateChild("Animation", false);
    animation->anchorMin = {0, 0};
    animation->anchoredPosition = {40, 40};
    animation->size = {20, 20};
    auto* fitter = animation->AddComponent<SkeletalAnimScaleFitter>();
    // The scale is the panel divided by the reference, for each axis alone: 300 / 600 = 0.5 and
    // 150 / 600 = 0.25. A reference side of 0 can't be divided by, and that axis keeps a scale of
    // 1.
    struct Case {
        Vec2 reference, panel, scale;
    } cases[] = {
        {{600, 600}, {300, 150}, {0.5f, 0.25f}},
        {{600, 600}, {600, 600}, {1.0f, 1.0f}},
        {{0, 300}, {300, 150}, {1.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        fitter->referenceDimensions = c.reference;
        panel->size = c.panel;
        // Only the first case finds the node inactive. The later ones change the panel or the
        // reference while it is on and rely on the frame that follows.
        if (!animation->activeSelf()) animation->SetActive(true);  // enabling fits it
        engine->RunFrames(1);                                      // and so does a change of size
        EXPECT_FLOAT_EQ(animation->localScale.x, c.scale.x);
        EXPECT_FLOAT_EQ(animation->localScale.y, c.scale.y);
        EXPECT_EQ(animation->anchorMin, (Vec2{0.5f, 0.5f}));
        EXPECT_EQ(animation->anchoredPosition, (Vec2{0, 0}));
        EXPECT_EQ(animation->size, (Vec2{0, 0}));
    }
    EXPECT_FALSE(fitter->Fit()) << "the same size writes nothing";
}

// The handler registers in its first frame, not when it is added. At sixty frames a second, 301
// frames are about 5 seconds and 362 are just over 6, so the two checks lie on either side of the
// limit.
TEST_F(LaunchParts, TheIntroHandlerReportsItsFirstSixSeconds) {
    engine = std::make_unique<Engine>();
    auto* intro = engine->CreateNode("Intro")->AddComponent<SkeletalIntroHandler>();
    EXPECT_EQ(SkeletalIntroHandler::Instance(), nullptr);
    engine->RunFrames(1);
    ASSERT_EQ(SkeletalIntroHandler::Instance(), intro);
    EXPECT_TRUE(intro->presentationActive());
    engine->RunFrames(5 * 60);
    EXPECT_TRUE(intro->presentationActive());
    engine->RunFrames(61);
    EXPECT_FALSE(intro->presentationActive());
}

namespace {
// SDL copies the event into its queue, so a local one will do. The second argument is used only
// for window events.
void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
    SDL_PushEvent(&e);
}
} // namespace

// Sends real SDL events through the engine's own loop, where other tests call the notifications
// directly, to check how the window's events are translated.
TEST_F(LaunchParts, TheWindowsEventsAreTheApplications) {
    GlobalSettings::BYPASS_LICENSE_SPLASH = true;
    StartGame(Engine::Backend::eOffscreen);
    ASSERT_TRUE(engine->ok());
    ASSERT_TRUE(RunUntil([this] { return InTheHub(); }, 10.0));
    auto* background = BackgroundManager::Instance();
    const DateTime launchedAt = clock->UtcNow();
    struct Case {
        const char* what;
        Uint8 event;
        bool paused;
    } cases[] = {
        {"focus lost alone", SDL_WINDOWEVENT_FOCUS_LOST, false},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
        {"restored", SDL_WINDOWEVENT_RESTORED, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, true},
        {"shown", SDL_WINDOWEVENT_SHOWN, false},
    };
    int backCalls = 0;
    // The hub is already loaded, so this listener has no change of scene to survive.
    background->OnBackFromBackground.Add(engine->CreateNode("Listener"), [&] { ++backCalls; });
    for (const auto& c : cases) {
        const int callsBefore = backCalls;
        // Puts the background time back to a known value and moves the clock on by a second, so
        // that a pause is sure to write a different one. A change of this value is how the test
        // tells that the event was taken as a pause.
        background->mBackgroundTime = launchedAt;
        clock->AdvanceSeconds(1);
        Push(SDL_WINDOWEVENT, c.event);
        engine->Frame(1.0 / 60.0);
        const bool paused = background->mBackgroundTime != launchedAt;
        EXPECT_EQ(paused, c.paused) << c.what;
        // Restored and shown each follow a move to the background and must report one return.
        // Losing the focus is neither a pause nor a return, so it is left out here and the total
        // after the loop covers it.
        if (!c.paused && c.event != SDL_WINDOWEVENT_FOCUS_LOST) {
            EXPECT_EQ(backCalls, callsBefore + 1) << c.what;
        }
    }
    EXPECT_EQ(backCalls, 2) << "a return after each of the two moves to the background, nothing else";

    // Closing the window quits, and what was played is saved.
    Player::Current().setSupplies(99);
    Push(SDL_QUIT);
    engine->Frame(1.0 / 60.0);
    EXPECT_TRUE(engine->quitRequested());
    engine->NotifyApplicationQuit();  // what the real loop does when it ends
    driver.reset();
    engine.reset();
    // A fresh manager on the same directory sees only what was written to disk.
    UserDataManager reread(dataDir);
    reread.LoadLocalSave();
    EXPECT_EQ(reread.theUserData().thePlayer_supplies(), 99);
}
