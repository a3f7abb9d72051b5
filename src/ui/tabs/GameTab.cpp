/*
 * Runs a tab's showing and hiding as a small state machine over its CanvasGroup's alpha. The
 * request methods record the wanted state, block input and start a fade; Update then watches the
 * alpha to give input back or to finish the switch-off through ActuallyDeactivate.
 * currentRequestState and actuallyDeactivatePending carry the state between them, and Awake sets
 * it up without a fade.
 */
#include "ui/tabs/GameTab.h"

#include "core/Utility.h"
#include "platform/CanvasGroup.h"
#include "platform/Node.h"
#include "ui/tabs/GameTab3DBlender.h"
#include "ui/tabs/GameTabManager.h"

namespace korvane {

// A text that parses to eINVALID is parsed again on each call, as that value also marks the cache
// as empty.
eGameTab GameTab::myTabName() {
    if (_myTabName == eGameTab::eINVALID) _myTabName = ParseGameTab(Utility::FixForStraySpaces(myTabNameAsString));
    return _myTabName;
}

CanvasGroup* GameTab::group() const {
    CanvasGroup* g = node()->GetComponent<CanvasGroup>();
    return g ? g : node()->AddComponent<CanvasGroup>();
}

float GameTab::TransitionTime() const {
    GameTabManager* m = myManager.get();
    return m ? m->mTimeForTransitions : 0.5f;
}

void GameTab::SetInput(bool on) {
    CanvasGroup* g = group();
    g->interactable = on;
    g->blocksRaycasts = on;
}

void GameTab::Awake() {
    Utility::ConditionalDebugLog(GameTabManager::DEBUG_GAMETAB_MANAGER, "GameTab awake - " + myTabNameAsString);
    tabHeaderString = Utility::FixForStraySpaces(tabHeaderString);
    if (initiallyActive) {
        currentRequestState = eRequestState::eActivate;
        group()->alpha = 1.0f;
        SetInput(true);
    } else {
        currentRequestState = eRequestState::eDeactivate;
        group()->alpha = 0.0f;
        SetInput(false);
        // Alpha is already 0, so the next Update finishes the switch-off, unless RequestActivate
        // clears the flag first.
        actuallyDeactivatePending = true;
    }
}

void GameTab::RequestActivate() {
    if (currentRequestState == eRequestState::eActivate) return;
    node()->SetActive(true);
    currentRequestState = eRequestState::eActivate;
    actuallyDeactivatePending = false;
    // Input stays blocked until Update sees alpha above 0.9, so a half-faded tab takes no taps.
    SetInput(false);
    _fade.Kill();
    _fade = Tweens::Fade(group(), 1.0f, TransitionTime());
    if (auto* blender = node()->GetComponent<GameTab3DBlender>()) blender->RequestActivate();
    OnRequestActivate.Invoke();
}

void GameTab::RequestDeactivate() {
    if (currentRequestState == eRequestState::eDeactivate) return;
    currentRequestState = eRequestState::eDeactivate;
    actuallyDeactivatePending = true;
    SetInput(false);
    _fade.Kill();
    _fade = Tweens::Fade(group(), 0.0f, TransitionTime());
    OnRequestDeactivate.Invoke();
}

void GameTab::ActuallyDeactivate() {
    // The 3D content is switched off here and not in RequestDeactivate, so it lasts through the
    // fade.
    if (auto* blender = node()->GetComponent<GameTab3DBlender>()) blender->ActuallyDeactivate();
    actuallyDeactivatePending = false;
    OnActuallyDeactivate.Invoke();
    // Comes last so that the callbacks run before the node is switched off.
    node()->SetActive(false);
}

void GameTab::Update(float) {
    CanvasGroup* g = group();
    if (currentRequestState == eRequestState::eActivate) {
        if (g->alpha > 0.9f && !g->interactable) SetInput(true);
    } else if (actuallyDeactivatePending && g->alpha < 0.01f) {
        ActuallyDeactivate();
    }
}

} // namespace korvane
