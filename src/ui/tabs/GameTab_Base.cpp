#include "ui/tabs/GameTab_Base.h"

#include "audio/SoundManager.h"
#include "platform/CanvasGroup.h"
#include "rules/TutorialProgress.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/ModalManager.h"

namespace korvane {

Utility::ConditionalDebug GameTab_Base::DEBUG_GAMETAB_BASE{true, "GameTab_Base"};

namespace {
const Utility::ConditionalDebug kDebugFTUE{true, "FTUE"};

void Push(eModals m) {
    if (ModalManager* modals = ModalManager::Instance()) modals->PushModal(m);
}
} // namespace

void GameTab_Base::Start() {
    UserData* store = UserDataManager::UserDataInstance();
    if (store && store->ftue_needs_introAndFirstMissionLaunch()) AdjustForFTUEPhase(eFTUEOverlays::eMainBase1);
}

void GameTab_Base::AdjustForFTUEPhase(eFTUEOverlays phase) {
    CanvasGroup* area = mainScrollArea_FTUE.get();
    if (!area) return;
    if (phase == eFTUEOverlays::eMainBase1) {
        // Only a tutorial can bring the list back: without one the player must still see it.
        if (!FTUEHooks::installed()) return;
        _ftueFade.Kill();
        area->alpha = 0.01f;
    } else if (phase == eFTUEOverlays::eMainBase2) {
        _ftueFade.Kill();
        _ftueFade = Tweens::Fade(area, 1.0f, kBaseTransitionFadeTime);
    }
}

void GameTab_Base::RequestActivate() {
    GameTab::RequestActivate();
    RunTutorialCheck();
}

eFTUEOverlays GameTab_Base::RunTutorialCheck() {
    UserData* store = UserDataManager::UserDataInstance();
    if (!store) return eFTUEOverlays::eNONE;
    const std::string prefix = "GameTab_Base RequestActivate check - ";
    struct Need {
        const char* name;
        bool value;
        eFTUEOverlays overlay;
    } needs[] = {
        {"ftue_needs_introAndFirstMissionLaunch", store->ftue_needs_introAndFirstMissionLaunch(), eFTUEOverlays::eMainBase1},
        {"ftue_needs_enterFirstCombat", store->ftue_needs_enterFirstCombat(), eFTUEOverlays::eMainBase3},
        {"ftue_needs_enterFirstTools", store->ftue_needs_enterFirstTools(), eFTUEOverlays::eMainBase4},
        {"ftue_needs_enterFirstSupplies", store->ftue_needs_enterFirstSupplies(), eFTUEOverlays::eMainBase5},
        {"ftue_needs_enterFirstTroops", store->ftue_needs_enterFirstTroops(), eFTUEOverlays::eMainBase6},
    };
    for (const auto& n : needs)
        Utility::ConditionalDebugLog(kDebugFTUE, prefix + n.name + " : " + (n.value ? "True" : "False"));
    // A list dimmed for a welcome no longer owed comes back: the player must always see it.
    if (CanvasGroup* area = mainScrollArea_FTUE.get();
        area && area->alpha < 1.0f && !_ftueFade.IsActive() && !store->ftue_needs_introAndFirstMissionLaunch())
        AdjustForFTUEPhase(eFTUEOverlays::eMainBase2);
    // A team back from its mission is brought in before the next step is taught: a game
    // closed during a debrief comes back to it, as an unbroken first time would.
    const eTutorialStep step = TutorialProgress::FirstStepNeeded(*store);
    if (step != eTutorialStep::eNone && step != eTutorialStep::eIntroAndFirstMissionLaunch &&
        TutorialProgress::MissionAwaitingDebrief())
        return FTUEHooks::ShowFTUE(eFTUEOverlays::eMainBase3) ? eFTUEOverlays::eMainBase3 : eFTUEOverlays::eNONE;
    for (const auto& n : needs)
        if (n.value) return FTUEHooks::ShowFTUE(n.overlay) ? n.overlay : eFTUEOverlays::eNONE;
    // The closing overlay shows once; the flag clears only when a tutorial really showed it.
    if (store->ftue_needs_goodLuck() && FTUEHooks::ShowFTUE(eFTUEOverlays::eMainBase7)) {
        store->setFtue_needs_goodLuck(false);
        return eFTUEOverlays::eMainBase7;
    }
    return eFTUEOverlays::eNONE;
}

void GameTab_Base::SelectSuppliesWidget() {
    Utility::ConditionalDebugLog(DEBUG_GAMETAB_BASE, "SelectSuppliesWidget tapped");
    SoundManager::PlaySound(SoundManager::eSoundDefine::button_supplies);
    FTUEHooks::HideFTUE(eFTUEOverlays::eMainBase5);
    Push(eModals::eSupplies_Summary);
}

void GameTab_Base::SelectTroopsWidget() {
    Utility::ConditionalDebugLog(DEBUG_GAMETAB_BASE, "SelectTroopsWidget tapped");
    Push(eModals::eTroops_Summary);
    SoundManager::PlaySound(SoundManager::eSoundDefine::button_troop);
    FTUEHooks::HideFTUE(eFTUEOverlays::eMainBase6);
}

} // namespace korvane
