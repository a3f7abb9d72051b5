/*
 * Shows a logo inside a turning gear, timed by its sound, then fades the screen to black and
 * destroys itself. PresentLogo in the base class raises the root's alpha and starts the coroutine
 * here, which fades in the gear panel over the backdrop.
 */
#include "shell/launch/LogoSplashHandler.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GlobalSettings.h"
#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "shell/launch/SplashParts.h"
#include "ui/kit/Kit.h"

namespace korvane {

void LogoSplashHandler::BuildScene(Scene& scene) {
    Node* root = SplashParts::Root(scene, "OstrelLogoSplash", true);
    Kit::Backdrop(root, kBackdrop);
    Node* gearPanel = root->CreateChild("GearPanel");
    gearPanel->Stretch();
    auto* gearGroup = gearPanel->AddComponent<CanvasGroup>();
    Image* gear = Kit::Picture(gearPanel, "Gear", "launch_ostrel_gear");
    gear->node()->Place({0.5f, 0.5f}, {0, -120}, {400, 400});
    auto* animator = gear->node()->AddComponent<Animator>();
    // The gear makes a third of a turn over the sting, easing in and out like a heavy wheel.
    Node* turning = gear->node();
    animator->OnTrigger(turning, kBeginAnimationTrigger, [turning] {
        // The target is worked out when the trigger fires, from the rotation at that moment: a
        // gear at 0 turns to 120.
        Tweens::Rotate(turning, turning->rotation + 120.0f, 1.4f).SetEase(Ease::eSineInOut);
    });
    Kit::Picture(gearPanel, "Osprey", "launch_ostrel_bird")->node()->Place({0.5f, 0.5f}, {0, -120}, {236, 236});
    SplashParts::Line(gearPanel, "Name", TextClass::eDisplay, "launch.ostrel.name", 170, 110);
    SplashParts::Line(gearPanel, "Tagline", TextClass::eSubheader, "launch.ostrel.tagline", 242, 44);
    auto* handler = root->AddComponent<LogoSplashHandler>();
    handler->gearCanvasGroup = gearGroup;
    handler->gearAnimator = animator;
}

void LogoSplashHandler::Awake() {
    if (!RegisterOrStandDown()) return;
    SplashParts::SetAlpha(SplashParts::GroupOf(this), 0.0f);
    SplashParts::SetAlpha(gearCanvasGroup.get(), 0.0f);
}

Sequence LogoSplashHandler::Presentation(float t) {
    const bool bypass = GlobalSettings::BYPASS_LICENSE_SPLASH;
    // The floor keeps a caller's zero from giving a fade of no length: 0 becomes 0.01, while 0.5
    // stays. The same t also times the closing fade.
    t = bypass ? SplashParts::kBypassFadeSeconds : std::max(t, 0.01f);
    if (auto* gear = gearCanvasGroup.get()) Tweens::Fade(gear, 1.0f, t);
    co_await Seconds{t};
    if (!bypass) {
        // The trigger comes before the awaited sound so that both run together. Only the sound is
        // waited for; one shorter than the 1.4 second turn lets the fade start while the gear
        // still moves.
        if (auto* animator = gearAnimator.get()) animator->SetTrigger(kBeginAnimationTrigger);
        co_await SoundManager::PlaySoundAndWaitUntilFinished(std::string(kSound));
    }
    // Dropped before the fade, so presentationActive() turns false while the screen is still
    // darkening. A second PresentLogo is still ignored then, because the coroutine itself is
    // running.
    DropPresentationHandle();
    SplashParts::FadeScreenToFull(eFadeColor::eBlack, t);
    co_await Seconds{t};
    RemoveLogoHandler();
}

} // namespace korvane
