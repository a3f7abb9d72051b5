/*
 * Moves the supplies tutorial through three overlays, one advance tap at a time: the first two
 * taps show the next overlay and the third hides the last. The two troop steps each end on a
 * single tap.
 */
#include "tutorial/FTUEOverlayActions_Camp.h"

#include "screens/camp/Modal_Supplies_Status.h"

namespace korvane {

void FTUEOverlayActions_Supplies1::UserAdvanceTapped() {
    Log("FTUEOverlayActions_Supplies1 UserAdvanceTapped");
    Show(eFTUEOverlays::eSupplies2);
}

void FTUEOverlayActions_Supplies2::UserAdvanceTapped() {
    Log("FTUEOverlayActions_Supplies2 UserAdvanceTapped");
    // Does not depend on the screen: with modalSuppliesStatus empty, the tutorial still goes on to
    // eSupplies3.
    Show(eFTUEOverlays::eSupplies3);
    // The store's offers give way to the free introductory package.
    if (Modal_Supplies_Status* screen = modalSuppliesStatus.get())
        screen->AdjustForFTUEPhase(eFTUEOverlays::eSupplies3);
}

void FTUEOverlayActions_Supplies3::UserAdvanceTapped() {
    Log("FTUEOverlayActions_Supplies3 UserAdvanceTapped");
    HideThisOverlay();
}

void FTUEOverlayActions_Troops1::UserAdvanceTapped() {
    Log("FTUEOverlayActions_Troops1 UserAdvanceTapped");
    HideThisOverlay();
}

void FTUEOverlayActions_Troops3::UserAdvanceTapped() {
    Log("FTUEOverlayActions_Troops3 UserAdvanceTapped");
    HideThisOverlay();
}

} // namespace korvane
