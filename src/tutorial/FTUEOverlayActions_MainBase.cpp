#include "tutorial/FTUEOverlayActions_MainBase.h"

#include "ui/tabs/GameTab_Base.h"

namespace korvane {

void FTUEOverlayActions_MainBase1::UserAdvanceTapped() {
    Log("FTUEOverlayActions_MainBase1 UserAdvanceTapped");
    Show(eFTUEOverlays::eMainBase2);
}

void FTUEOverlayActions_MainBase2::RequestActivate() {
    LogActivate();
    // The mission list, dimmed while the welcome showed, comes in.
    if (GameTab_Base* tab = gameTabBase.get()) tab->AdjustForFTUEPhase(eFTUEOverlays::eMainBase2);
}

} // namespace korvane
