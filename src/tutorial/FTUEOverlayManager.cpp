/*
 * Keeps at most one overlay active and matches it to the modal stack. Requests arrive through
 * FTUEHooks or direct calls; the public ones end a waiting bridge, then use ShowNow and HideNow,
 * which change _active, the panel and the blocker together. Update checks where the overlay's
 * screen stands and makes the layer stand aside or hides the overlay. Awake has to register the
 * instance before it installs the hooks.
 */
#include "tutorial/FTUEOverlayManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Node.h"
#include "tutorial/FTUEOverlay.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"

namespace korvane {

Utility::ConditionalDebug FTUEOverlayManager::DEBUG_FTUE_OVERLAY{true, "FTUEOverlay"};

namespace {
// eCovered keeps the overlay for when its screen is in front again; eGone ends it.
enum class ScreenPlace { eInFront, eCovered, eGone };

// Where an overlay's screen stands on the modal stack.
ScreenPlace PlaceOf(eModals screen) {
    ModalManager* modals = ModalManager::Instance();
    // Without a modal manager nothing can cover the overlay, so it stays visible.
    if (!modals) return ScreenPlace::eInFront;
    // The hub has no entry on the stack, so it can be covered but never gone.
    if (screen == eModals::eNONE) return modals->noModals() ? ScreenPlace::eInFront : ScreenPlace::eCovered;
    Modal* top = modals->topModal();
    if (top && top->myModalName() == screen) return ScreenPlace::eInFront;
    const auto& stack = modals->activeModals();
    bool onStack = std::any_of(stack.begin(), stack.end(),
                               [screen](const Ref<Modal>& m) { return m.get() && m->myModalName() == screen; });
    return onStack ? ScreenPlace::eCovered : ScreenPlace::eGone;
}
} // namespace

void FTUEOverlayManager::Awake() {
    // Lives in its scene: registered without moving under the managers' root.
    _registered = ManagerInstance<FTUEOverlayManager>::Register(
        this, "FTUEOverlayManager recreation attempt - Destroying new instance");
    if (!_registered) {
        node()->Destroy();
        return;
    }
    SetBlocker(false);
    // The hooks hold a Ref, so a call made after the manager is gone does nothing or answers
    // eNONE.
    Ref<FTUEOverlayManager> self = this;
    FTUEHooks::Install({[self](eFTUEOverlays o) {
                            if (auto* m = self.get()) m->ShowFTUE(o);
                        },
                        [self] {
                            if (auto* m = self.get()) m->HideFTUE(false);
                        },
                        [self](eFTUEOverlays o) {
                            if (auto* m = self.get()) m->HideFTUE(o);
                        },
                        [self] {
                            auto* m = self.get();
                            return m ? m->activeOverlayName() : eFTUEOverlays::eNONE;
                        },
                        [self] {
                            // Unlike the query above, this one also answers eNONE while the layer
                            // stands aside.
                            auto* m = self.get();
                            return m && !m->standingAside() ? m->activeOverlayName() : eFTUEOverlays::eNONE;
                        }});
}

void FTUEOverlayManager::Start() {
    if (!_registered) return;
    // An overlay shown before Start must stay up, so only the others are switched off.
    for (auto& o : maOverlays)
        if (o && o->node() && o.get() != _active.get()) o->node()->SetActive(false);
    _ready = true;
}

void FTUEOverlayManager::OnDestroy() {
    // A rejected second instance must not remove the hooks of the one in use.
    if (_registered) FTUEHooks::Uninstall();
    ManagerInstance<FTUEOverlayManager>::Unregister(this, "FTUEOverlayManager");
}

void FTUEOverlayManager::Update(float) {
    FTUEOverlay* o = _active.get();
    if (!o) {
        StandAside(false);
        return;
    }
    switch (PlaceOf(o->shownOverScreen)) {
    case ScreenPlace::eInFront: StandAside(false); break;
    case ScreenPlace::eCovered: StandAside(true); break;
    case ScreenPlace::eGone:
        // Its screen was left without a word to the tutorial: it must not wait for the screen's
        // next visit (which shows what it needs anyway).
        Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "Overlay's screen left : " + o->myOverlayNameAsString);
        HideNow();
        break;
    }
}

void FTUEOverlayManager::StandAside(bool aside) {
    if (aside == _standingAside) return;
    _standingAside = aside;
    if (CanvasGroup* g = layerGroup.get()) {
        g->alpha = aside ? 0.0f : 1.0f;
        g->blocksRaycasts = !aside;
    }
}

eFTUEOverlays FTUEOverlayManager::activeOverlayName() const {
    FTUEOverlay* o = _active.get();
    return o ? o->myOverlayName() : eFTUEOverlays::eNONE;
}

FTUEOverlay* FTUEOverlayManager::OverlayFor(eFTUEOverlays name) const {
    for (auto& ref : maOverlays)
        if (FTUEOverlay* o = ref.get(); o && o->myOverlayName() == name) return o;
    return nullptr;
}

void FTUEOverlayManager::SetBlocker(bool active) {
    if (Node* b = fullscreenBlocker.get()) {
        b->SetActive(active);
        // Behind the overlay panels, in front of nothing else of the layer.
        if (active) b->SetAsFirstSibling();
    }
}

void FTUEOverlayManager::EndBridge() {
    if (_bridge) StopSequence(_bridge);
    _bridge.Reset();
}

void FTUEOverlayManager::ShowFTUE(eFTUEOverlays overlayToShow) {
    EndBridge();
    ShowNow(overlayToShow);
}

// Shared by ShowFTUE and Bridge. eNONE and eINVALID only hide, without the popup sound.
void FTUEOverlayManager::ShowNow(eFTUEOverlays overlayToShow) {
    Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "ShowFTUE : " + EnumNameString(overlayToShow));
    HideNow();
    if (overlayToShow == eFTUEOverlays::eNONE || overlayToShow == eFTUEOverlays::eINVALID) return;
    SetBlocker(true);
    if (FTUEOverlay* o = OverlayFor(overlayToShow)) {
        _active = o;
        o->node()->SetActive(true);
        o->node()->SetAsLastSibling();
        o->RequestActivate();
        // eMainBase1, a message, keeps the blocker; eMainBase2, a cut-out, drops it because its
        // own masks take the touches.
        if (o->overrideFullscreenBlocker) SetBlocker(false);
    }
    SoundManager::PlaySoundAndForget("Korvane_FTUE_Popup");
}

void FTUEOverlayManager::HideFTUE(bool) {
    EndBridge();
    HideNow();
}

void FTUEOverlayManager::HideNow() {
    Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "HideFTUE");
    if (FTUEOverlay* o = _active.get()) {
        // Cleared before RequestDeactivate, so a hide asked for during that call finds nothing
        // active and does not run twice on this overlay.
        _active = nullptr;
        o->RequestDeactivate();
        o->node()->SetActive(false);
    }
    SetBlocker(false);
    StandAside(false);
}

void FTUEOverlayManager::HideFTUE(eFTUEOverlays onlyThisSpecificOne) {
    FTUEOverlay* o = _active.get();
    if (o && o->myOverlayName() == onlyThisSpecificOne) HideFTUE(false);
}

void FTUEOverlayManager::BridgeFTUE(float timeBetween, eFTUEOverlays nextScreen) {
    EndBridge();
    HideNow();
    // Must follow HideNow, which takes the blocker down.
    SetBlocker(true);
    _bridge = StartSequence(Bridge(timeBetween, nextScreen));
}

Sequence FTUEOverlayManager::Bridge(float timeBetween, eFTUEOverlays next) {
    co_await Seconds{timeBetween};
    // Reset before showing: a ShowFTUE or HideFTUE made during ShowNow then finds no bridge and
    // does not stop the sequence it is running in.
    _bridge.Reset();
    ShowNow(next);
}

void FTUEOverlayManager::FullscreenTapped() {
    Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "FullscreenTapped");
    FTUEOverlay* o = _active.get();
    // During a bridge no overlay is active, so taps are swallowed silently.
    if (o && o->warnOnBlockedInput) {
        Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "FullscreenTapped audio triggered");
        SoundManager::PlaySoundAndForget("Korvane_FTUE_wrong");
    }
}

void FTUEOverlayManager::RemoveFullscreenBlocker() { SetBlocker(false); }

} // namespace korvane
