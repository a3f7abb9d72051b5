/*
 * Fades one panel by moving its canvas group's alpha. Each request first stops the running
 * sequence, then either sets the opacity at once or starts FadeSequence, which steps it every
 * frame. Progress is kept in the alpha itself, so a new fade carries on from the opacity the last
 * one reached. The component joins the manager in Start and leaves it in OnDestroy.
 */
#include "ui/HUDFullscreenFade.h"

#include "core/Utility_Assert.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "ui/HUDFullscreenFadeManager.h"

namespace korvane {

// Adds the canvas group on demand. Without a panel it is null, which alpha() reads as 0 and
// SetAlpha ignores.
CanvasGroup* HUDFullscreenFade::group() const {
    if (fadePanel == nullptr) return nullptr;
    auto* g = fadePanel->GetComponent<CanvasGroup>();
    return g ? g : fadePanel->AddComponent<CanvasGroup>();
}

float HUDFullscreenFade::alpha() const {
    auto* g = group();
    return g ? g->alpha : 0.0f;
}

void HUDFullscreenFade::SetAlpha(float a) {
    if (auto* g = group()) g->alpha = a;
}

void HUDFullscreenFade::Hide() {
    if (fadePanel) fadePanel->SetActive(false);
}

void HUDFullscreenFade::Show() {
    if (fadePanel) fadePanel->SetActive(true);
}

void HUDFullscreenFade::Awake() {
    // Panels start hidden and clear.
    SetAlpha(0.0f);
    Hide();
}

void HUDFullscreenFade::SetFadePanel(Node* panel) {
    fadePanel = panel;
    SetAlpha(0.0f);
    Hide();
}

void HUDFullscreenFade::Start() {
    if (auto* manager = HUDFullscreenFadeManager::Instance()) manager->RegisterFade(this);
}

void HUDFullscreenFade::OnDestroy() {
    if (auto* manager = HUDFullscreenFadeManager::Instance()) manager->UnregisterFade(this);
}

void HUDFullscreenFade::StopFade() {
    if (_fadeSequence.IsRunning()) StopSequence(_fadeSequence);
    _fadeSequence.Reset();
}

void HUDFullscreenFade::FadeToFull(float timeToFull) {
    StopFade();
    // A hidden panel begins from clear, while a visible one keeps its opacity: interrupted at 0.4,
    // it rises from 0.4 without a jump.
    if (fadePanel && !fadePanel->activeSelf()) SetAlpha(0.0f);
    Show();
    _fadeSequence = StartSequence(FadeSequence(eFadeMode::eToFull, timeToFull));
}

void HUDFullscreenFade::FadeToClear(float timeToFull) {
    // Show is not called here, so a hidden panel stays hidden while its sequence runs out.
    StopFade();
    _fadeSequence = StartSequence(FadeSequence(eFadeMode::eToClear, timeToFull));
}

void HUDFullscreenFade::FadeToFullThenBackToClear(float timeToFull) {
    StopFade();
    if (fadePanel && !fadePanel->activeSelf()) SetAlpha(0.0f);
    Show();
    _fadeSequence = StartSequence(FadeSequence(eFadeMode::eToFullThenClear, timeToFull));
}

void HUDFullscreenFade::RequestFullscreen() {
    StopFade();
    Show();
    SetAlpha(1.0f);
}

void HUDFullscreenFade::RemoveAnyFullscreen() {
    StopFade();
    Hide();
    SetAlpha(0.0f);
}

void HUDFullscreenFade::PrepareForRTUI() { RemoveAnyFullscreen(); }

// A running fade is not clear even at opacity 0, which covers the first frame of a fade to full.
bool HUDFullscreenFade::IsClear() const { return alpha() <= 0.001f && !_fadeSequence.IsRunning(); }

Sequence HUDFullscreenFade::FadeSequence(eFadeMode mode, float time) {
    float target = 1.0f;
    // Opacity per second: a time of 0.5 gives 2. Times of 0.01 or less, zero and negatives
    // included, use 50, a full sweep in 0.02 seconds, which also avoids dividing by zero.
    float rate = time > 0.01f ? 1.0f / time : 50.0f;
    // Stays 0 when the panel starts clear. Starting at 0.5 with a time of 2, the rate is 0.5 and
    // the hold 1 second.
    float hold = 0.0f;
    bool falling = false;
    if (mode == eFadeMode::eToClear) {
        target = 0.0f;
        rate = -rate;
        falling = true;
    } else if (mode == eFadeMode::eToFullThenClear) {
        // Time the opacity already reached would have taken: the full colour is held that long.
        hold = alpha() / rate;
    }
    co_await NextFrame{};
    for (;;) {
        float dt = engine() ? engine()->deltaTime() : 0.0f;
        float next = alpha() + dt * rate;
        bool finished = false;
        if (mode == eFadeMode::eToFull) {
            if (next > target) {
                next = 1.0f;
                finished = true;
            }
        } else if (mode == eFadeMode::eToClear || (mode == eFadeMode::eToFullThenClear && falling)) {
            if (next < target) {
                next = 0.0f;
                // Cleared before hiding, because the final write below skips an inactive panel.
                SetAlpha(next);
                Hide();
                finished = true;
            }
        } else if (mode == eFadeMode::eToFullThenClear) {
            if (next > 1.0f) {
                // The turn: the rate changes sign and `falling` sends later frames to the clearing
                // branch above, with `next` pinned to 1 so the descent starts from full.
                target = 0.0f;
                rate = -rate;
                falling = true;
                if (hold > 0.0f) co_await Seconds{hold};
                next = 1.0f;
            }
        } else {
            Utility_Assert::Fail("unexpected fadeMode found");
            next = alpha();
        }
        if (finished) {
            if (fadePanel && fadePanel->activeSelf()) SetAlpha(next);
            break;
        }
        SetAlpha(next);
        co_await NextFrame{};
    }
    _fadeSequence.Reset();
}

} // namespace korvane
