/*
 * Shows a logo on a paper background for a minimum time, then holds it until allowRemove is set
 * from outside the coroutine. It then fades the screen to white and destroys its own node.
 * PresentLogo in the base class starts the coroutine.
 */
#include "shell/launch/LumenhallLogoSplashHandler.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GlobalSettings.h"
#include "platform/Image.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "shell/launch/SplashParts.h"
#include "ui/kit/Kit.h"

namespace korvane {

void LumenhallLogoSplashHandler::BuildScene(Scene& scene) {
    Node* root = SplashParts::Root(scene, "LumenhallLogoSplash", true);
    Node* background = SplashParts::PaperPanel(root, "WhiteBackgroundPanel");
    SplashParts::Line(root, "Caption", TextClass::eSubheader, "launch.lumenhall.caption", -300, 44)->SetColor(Theme::kSlate);
    Kit::Picture(root, "Logo", "launch_lumenhall_logo")->node()->Place({0.5f, 0.5f}, {0, -70}, {380, 380});
    SplashParts::Line(root, "Name", TextClass::eDisplay, "launch.lumenhall.name", 190, 110)->SetColor(Theme::kInk);
    Node* white = SplashParts::PaperPanel(root, "WhiteFadePanel");
    auto* handler = root->AddComponent<LumenhallLogoSplashHandler>();
    handler->whiteBackgroundPanel = background->GetComponent<CanvasGroup>();
    handler->whiteFadePanel = white->GetComponent<CanvasGroup>();
}

void LumenhallLogoSplashHandler::Awake() {
    if (!RegisterOrStandDown()) return;
    SplashParts::SetAlpha(SplashParts::GroupOf(this), 0.0f);
    SplashParts::SetAlpha(whiteFadePanel.get(), 0.0f);
    SplashParts::SetAlpha(whiteBackgroundPanel.get(), 0.0f);
    if (auto* white = whiteFadePanel.get(); white && white->node()) white->node()->SetActive(false);
}

Sequence LumenhallLogoSplashHandler::Presentation(float t) {
    const bool bypass = GlobalSettings::BYPASS_LICENSE_SPLASH;
    if (bypass) t = SplashParts::kBypassFadeSeconds;
    if (auto* background = whiteBackgroundPanel.get()) Tweens::Fade(background, 1.0f, t);
    co_await Seconds{t};
    // Set once the background's fade-in time has passed, with or without the bypass.
    atFullDisplay = true;
    const double shownAt = engine()->time();
    if (!bypass) {
        co_await SoundManager::PlaySoundAndWaitUntilFinished(std::string(kSound));
        // The closing fade counts towards the minimum, so t is taken off: with a minimum of 3
        // seconds and t of 0.5, the wait ends 2.5 seconds after shownAt. The tiny 1e-9 keeps
        // rounding from costing an extra frame when the time lands right on the limit.
        const double until = shownAt + kMinimumDisplaySeconds - t - 1e-9;
        co_await Until{[this, until] { return engine()->time() >= until; }};
    }
    // There is no timeout, and the bypass does not skip this wait: the splash stays up until
    // allowRemove is true.
    co_await Until{[this] { return allowRemove; }};
    SplashParts::FadeScreenToFull(eFadeColor::eWhite, t);
    co_await Seconds{t};
    // Dropped only after the fade, so presentationActive() stays true until the screen has had its
    // full time to turn white.
    DropPresentationHandle();
    RemoveLogoHandler();
}

} // namespace korvane
