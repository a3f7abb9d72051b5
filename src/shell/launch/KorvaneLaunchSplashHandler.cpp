/*
 * Builds the launch splash scene and runs its presentation as one coroutine that moves from story
 * card to red flash to logo. BuildScene stacks the three layers under one root and hands their
 * groups to the handler. Awake and Start leave everything hidden, and PresentFlow then shows the
 * root and starts the coroutine. The coroutine and the tap callback share two flags: allowSkipTap
 * opens the window for a tap, and skipTapped lets the story end. Removing the handler destroys the
 * whole scene root, so it has to be the last step.
 */
#include "shell/launch/KorvaneLaunchSplashHandler.h"

#include "audio/SoundManager.h"
#include "core/GlobalSettings.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "shell/launch/SplashParts.h"
#include "ui/RichTextTypewriter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
// Each layer gets a CanvasGroup of its own, so the presentation can fade one card without touching
// the others.
Node* Layer(Node* parent, const std::string& name) {
    Node* layer = parent->CreateChild(name);
    layer->Stretch();
    layer->AddComponent<CanvasGroup>();
    return layer;
}
} // namespace

void KorvaneLaunchSplashHandler::BuildScene(Scene& scene) {
    Node* root = SplashParts::Root(scene, "KorvaneLaunchSplashes", false);
    // Black under everything: the screen between the layers is the night.
    root->CreateChild("Night")->Stretch()->AddComponent<Image>(Theme::kInk);

    Node* story = Layer(root, "StorySplash");
    Kit::Backdrop(story, kStoryBackdrop);
    Node* words = story->CreateChild("Story");
    // Y runs downwards here: anchor 1 is the bottom edge and a negative offset moves up. The block
    // therefore ends 150 above the bottom of the screen and is 290 high.
    words->SetAnchors({0, 1}, {1, 1});
    words->pivot = {0.5f, 1};
    words->anchoredPosition = {0, -150};
    words->size = {-2 * Theme::kMargin - 24, 290};
    Label* title = Kit::Text(words, "Title", TextClass::eHeader, Strings::Get("launch.story.title"));
    title->node()->SetAnchors({0, 0}, {1, 0});
    title->node()->pivot = {0.5f, 0};
    title->node()->size = {0, 52};
    Label* text = Kit::Text(words, "Text", TextClass::eBody, Strings::Get("launch.story.text"));
    text->node()->Stretch();
    text->node()->anchoredPosition = {0, 34};
    // Leaves room for the title: 290 - 68 gives a height of 222, and the shift of 34 moves it down
    // to span 68 to 290. That is 16 below the title, which ends at 52.
    text->node()->size = {0, -68};
    // Left and top: the typed text grows line by line without shifting.
    text->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
    auto* typewriter = words->AddComponent<RichTextTypewriter>();
    typewriter->sourceText = text;
    typewriter->secondsBetweenChars = 0.03f;

    Node* redeye = Layer(root, "RedeyeSplash");
    Kit::Backdrop(redeye, kRedEyeBackdrop);

    Node* logo = Layer(root, "LogoSplash");
    Kit::Picture(logo, "Logo", "launch_korvane_logo")->node()->Place({0.5f, 0.5f}, {0, -130}, {440, 440});
    SplashParts::Line(logo, "Name", TextClass::eDisplay, "launch.logo.name", 150, 110);
    SplashParts::Line(logo, "Tagline", TextClass::eSubheader, "launch.logo.tagline", 222, 44);

    // The whole screen takes the tap; the prompt sits at the bottom.
    Button* tapArea = Kit::TouchArea(root, "SkipAreaTapped", "");
    Node* prompt = root->CreateChild("TapToSkip");
    prompt->Place({0.5f, 1}, {0, -56}, {440, 80});
    prompt->AddComponent<Image>()->SetSpriteByName("launch_tap_prompt");
    // The prompt is created after the tap area and overlaps it, so it must let taps through or a
    // tap on the prompt itself would not count.
    prompt->GetComponent<Image>()->raycastTarget = false;
    Label* promptText = Kit::Text(prompt, "Text", TextClass::eCaption, Strings::Get("launch.story.tapToContinue"));
    promptText->node()->Stretch(8);
    promptText->node()->anchoredPosition = {24, 0};
    promptText->SetColor(Theme::kBone);

    auto* handler = root->AddComponent<KorvaneLaunchSplashHandler>();
    handler->rootCanvas = root->GetComponent<CanvasGroup>();
    handler->storySplash = story->GetComponent<CanvasGroup>();
    handler->redeyeSplash = redeye->GetComponent<CanvasGroup>();
    handler->logoSplash = logo->GetComponent<CanvasGroup>();
    handler->skipButtonArea = tapArea->node();
    handler->tapToSkipText = prompt;
    handler->storyTypewriter = typewriter;
    tapArea->onClick.Add(handler, [handler] { handler->SkipAreaTapped(); });
}

void KorvaneLaunchSplashHandler::Awake() {
    // A second handler leaves here, and Start checks registered() again, so it never becomes
    // ready.
    if (!RegisterOrStandDown()) return;
    // The layers stay active throughout; only their alpha hides or shows them.
    for (auto* layer : {storySplash.get(), redeyeSplash.get(), logoSplash.get()})
        if (layer && layer->node()) layer->node()->SetActive(true);
    // The tap area and prompt stay off until the story has had its first second on screen.
    if (Node* area = skipButtonArea.get()) area->SetActive(false);
    if (Node* prompt = tapToSkipText.get()) prompt->SetActive(false);
}

void KorvaneLaunchSplashHandler::Start() {
    if (!registered()) return;
    ready = true;
    // The root's group starts at zero as well, so not even the black shows before PresentFlow.
    for (auto* group : {rootCanvas.get(), storySplash.get(), redeyeSplash.get(), logoSplash.get()})
        SplashParts::SetAlpha(group, 0.0f);
    Utility::ConditionalDebugLog(DEBUG_LAUNCH_SPLASH, "KorvaneLaunchSplashHandler ready");
}

void KorvaneLaunchSplashHandler::PresentFlow() {
    if (_presentation.IsRunning()) return;
    SplashParts::SetAlpha(rootCanvas.get(), 1.0f);
    Utility::ConditionalDebugLog(DEBUG_LAUNCH_SPLASH, "KorvaneLaunchSplashHandler Present Flow called");
    _presentation = StartSequence(Presentation());
}

void KorvaneLaunchSplashHandler::SkipAreaTapped() {
    Utility::ConditionalDebugLog(DEBUG_LAUNCH_SPLASH, "SkipAreaTapped called");
    // Taps outside the window are dropped, not remembered, so an early tap can't dismiss the story
    // before the prompt appears.
    if (allowSkipTap) skipTapped = true;
}

Sequence KorvaneLaunchSplashHandler::Presentation() {
    const bool bypass = GlobalSettings::BYPASS_LICENSE_SPLASH;
    // The bypass switch replaces every fade length below, drops the typing, the reveal sound and
    // the wait for a tap, but still passes through the same steps in the same order.
    const float fade = bypass ? SplashParts::kBypassFadeSeconds : kFadeSeconds;
    _song = SoundManager::PlaySound(std::string(kSong));
    if (auto* story = storySplash.get()) Tweens::Fade(story, 1.0f, fade);
    if (auto* typewriter = storyTypewriter.get(); typewriter && !bypass) typewriter->TypeText();
    // The fade above is not awaited, so it runs inside this second: with 0.35 seconds of fade, the
    // card stands fully visible for about 0.65 seconds before taps count.
    if (!bypass) co_await Seconds{1.0};

    if (Node* area = skipButtonArea.get()) area->SetActive(true);
    if (Node* prompt = tapToSkipText.get()) prompt->SetActive(true);
    allowSkipTap = true;
    // The story card stays until the player taps, however long that takes. The development
    // switch that shortens the splashes does not wait for anyone.
    if (!bypass) co_await Until{[this] { return skipTapped; }};
    allowSkipTap = false;
    if (Node* prompt = tapToSkipText.get()) prompt->SetActive(false);
    // The tap may come while the text is still being typed, and the typing sound would otherwise
    // run on into the flash.
    if (auto* typewriter = storyTypewriter.get()) typewriter->StopTypingAudio();

    // The red layer fades in over the story, which stays at full alpha until both are cut below.
    if (auto* redeye = redeyeSplash.get()) Tweens::Fade(redeye, 1.0f, bypass ? fade : kRedEyeFadeSeconds);
    co_await Seconds{bypass ? fade : kRedEyeFadeSeconds};

    // The flash's tween may still take its last step this frame: it goes first.
    for (auto* layer : {redeyeSplash.get(), storySplash.get()})
        if (layer) Tweens::KillTweensOf(layer);
    SplashParts::SetAlpha(redeyeSplash.get(), 0.0f);
    SplashParts::SetAlpha(storySplash.get(), 0.0f);
    // The logo appears in a hard cut, without a tween, in the same step that hides the other two
    // layers and stops the song.
    SplashParts::SetAlpha(logoSplash.get(), 1.0f);
    const double logoShownAt = engine()->time();
    SoundManager::StopSound(_song);
    _song.reset();
    if (!bypass) {
        co_await SoundManager::PlaySoundAndWaitUntilFinished(std::string(kReveal));
        // The minimum counts from the cut, not from the end of the sound: a sound of 0.1 seconds
        // leaves about 0.2 to wait, while one longer than 0.3 adds nothing.
        co_await Until{[this, logoShownAt] { return engine()->time() - logoShownAt >= kLogoMinimumSeconds; }};
    }
    if (auto* logo = logoSplash.get()) Tweens::Fade(logo, 0.0f, fade);
    co_await Seconds{fade};
    RemoveLogoHandler();
}

void KorvaneLaunchSplashHandler::RemoveLogoHandler() {
    // The song never outlives its splash.
    SoundManager::StopSound(_song);
    // When the presentation runs to its end, the song is already stopped and cleared by now; this
    // matters when the method is called while the story is still up.
    _song.reset();
    if (node()) node()->Destroy();
}

} // namespace korvane
