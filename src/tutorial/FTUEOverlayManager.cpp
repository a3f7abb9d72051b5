#include "tutorial/FTUEOverlayManager.h"

#include "audio/SoundManager.h"
#include "platform/Node.h"
#include "tutorial/FTUEOverlay.h"
#include "ui/FTUEHooks.h"

namespace korvane {

Utility::ConditionalDebug FTUEOverlayManager::DEBUG_FTUE_OVERLAY{true, "FTUEOverlay"};

void FTUEOverlayManager::Awake() {
    // Lives in its scene: registered without moving under the managers' root.
    _registered = ManagerInstance<FTUEOverlayManager>::Register(
        this, "FTUEOverlayManager recreation attempt - Destroying new instance");
    if (!_registered) {
        node()->Destroy();
        return;
    }
    SetBlocker(false);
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
                        }});
}

void FTUEOverlayManager::Start() {
    if (!_registered) return;
    for (auto& o : maOverlays)
        if (o && o->node()) o->node()->SetActive(false);
    _active = nullptr;
    _ready = true;
}

void FTUEOverlayManager::OnDestroy() {
    if (_registered) FTUEHooks::Uninstall();
    ManagerInstance<FTUEOverlayManager>::Unregister(this, "FTUEOverlayManager");
}

eFTUEOverlays FTUEOverlayManager::activeOverlayName() const {
    FTUEOverlay* o = _active.get();
    return o ? o->myOverlayName() : eFTUEOverlays::eNONE;
}

void FTUEOverlayManager::SetBlocker(bool active) {
    if (Node* b = fullscreenBlocker.get()) b->SetActive(active);
}

void FTUEOverlayManager::ShowFTUE(eFTUEOverlays overlayToShow) {
    Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "ShowFTUE : " + EnumNameString(overlayToShow));
    HideFTUE(false);
    if (overlayToShow == eFTUEOverlays::eNONE || overlayToShow == eFTUEOverlays::eINVALID) return;
    SetBlocker(true);
    for (auto& ref : maOverlays) {
        FTUEOverlay* o = ref.get();
        if (!o || o->myOverlayName() != overlayToShow) continue;
        _active = o;
        o->node()->SetActive(true);
        o->node()->SetAsLastSibling();
        o->RequestActivate();
        if (o->overrideFullscreenBlocker) SetBlocker(false);
        break;
    }
    SoundManager::PlaySoundAndForget("Korvane_FTUE_Popup");
}

void FTUEOverlayManager::HideFTUE(bool) {
    Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "HideFTUE");
    if (FTUEOverlay* o = _active.get()) {
        o->RequestDeactivate();
        o->node()->SetActive(false);
    }
    _active = nullptr;
    SetBlocker(false);
}

void FTUEOverlayManager::HideFTUE(eFTUEOverlays onlyThisSpecificOne) {
    FTUEOverlay* o = _active.get();
    if (o && o->myOverlayName() == onlyThisSpecificOne) HideFTUE(false);
}

void FTUEOverlayManager::BridgeFTUE(float timeBetween, eFTUEOverlays nextScreen) {
    HideFTUE(false);
    SetBlocker(true);
    StopSequence(_bridge);
    _bridge = StartSequence(Bridge(timeBetween, nextScreen));
}

Sequence FTUEOverlayManager::Bridge(float timeBetween, eFTUEOverlays next) {
    co_await Seconds{timeBetween};
    ShowFTUE(next);
}

void FTUEOverlayManager::FullscreenTapped() {
    Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "FullscreenTapped");
    FTUEOverlay* o = _active.get();
    if (o && o->warnOnBlockedInput) {
        Utility::ConditionalDebugLog(DEBUG_FTUE_OVERLAY, "FullscreenTapped audio triggered");
        SoundManager::PlaySoundAndForget("Korvane_FTUE_wrong");
    }
}

void FTUEOverlayManager::RemoveFullscreenBlocker() { SetBlocker(false); }

} // namespace korvane
