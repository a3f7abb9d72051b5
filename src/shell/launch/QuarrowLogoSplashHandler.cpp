/*
 * Builds the splash's scene and runs it as one coroutine. Awake sets the alphas that Presentation
 * starts from; Presentation then takes the white off the logo, plays the sting, waits for leave
 * and covers the screen in white before it removes the handler. Leave is a flag, so it may also
 * come early, while the sting still plays.
 */
#include "shell/launch/QuarrowLogoSplashHandler.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GlobalSettings.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "shell/launch/SplashParts.h"
#include "ui/kit/Kit.h"

namespace korvane {

void QuarrowLogoSplashHandler::BuildScene(Scene& scene) {
    Node* root = SplashParts::Root(scene, "QuarrowLogoSplash", true);
    Kit::Backdrop(root, kBackdrop);
    Kit::Picture(root, "Logo", "launch_quarrow_logo")->node()->Place({0.5f, 0.5f}, {0, -120}, {360, 360});
    SplashParts::Line(root, "Name", TextClass::eDisplay, "launch.quarrow.name", 140, 110);
    SplashParts::Line(root, "Tagline", TextClass::eSubheader, "launch.quarrow.tagline", 212, 44);
    // Created after the logo and the text, since it has to cover them.
    Node* white = SplashParts::PaperPanel(root, "WhiteFadePanel");
    auto* handler = root->AddComponent<QuarrowLogoSplashHandler>();
    handler->whiteFadePanel = white->GetComponent<CanvasGroup>();
}

void QuarrowLogoSplashHandler::Awake() {
    if (!RegisterOrStandDown()) return;
    // The logo starts hidden behind white.
    SplashParts::SetAlpha(SplashParts::GroupOf(this), 0.0f);
    SplashParts::SetAlpha(whiteFadePanel.get(), 1.0f);
}

Sequence QuarrowLogoSplashHandler::Presentation(float t) {
    const bool bypass = GlobalSettings::BYPASS_LICENSE_SPLASH;
    // The same t times both fades, so with the bypass they take 0.05 + 0.05 = 0.1 seconds, with no
    // sting between.
    if (bypass) t = SplashParts::kBypassFadeSeconds;
    if (auto* white = whiteFadePanel.get()) Tweens::Fade(white, 0.0f, t);
    co_await Seconds{t};
    atFullDisplay = true;
    if (!bypass) co_await SoundManager::PlaySoundAndWaitUntilFinished(std::string(kSound));
    DropPresentationHandle();
    // It stays until the launch has loaded the save.
    co_await Until{[this] { return allowRemove; }};
    SplashParts::FadeScreenToFull(eFadeColor::eWhite, t);
    // Removed before these t seconds are over, the logo would vanish while the screen was still
    // turning white.
    co_await Seconds{t};
    RemoveLogoHandler();
}

} // namespace korvane
