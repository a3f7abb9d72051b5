/*
 * Gives the steps their shared route to the overlay manager for showing and hiding, and to its
 * debug switch for logging. With no manager instance, Show and HideThisOverlay do nothing.
 */
#include "tutorial/FTUEOverlayActions.h"

#include "core/Utility.h"
#include "platform/Node.h"
#include "tutorial/FTUEOverlay.h"
#include "tutorial/FTUEOverlayManager.h"

namespace korvane {

void FTUEOverlayActions::Log(const std::string& line) const {
    Utility::ConditionalDebugLog(FTUEOverlayManager::DEBUG_FTUE_OVERLAY, line);
}

void FTUEOverlayActions::HideThisOverlay() {
    auto* m = FTUEOverlayManager::Instance();
    // The name comes from the overlay component on the step's own node, so a step asks to hide its
    // own panel and not whichever one has replaced it. Without a node or that component, nothing
    // is hidden.
    auto* overlay = node() ? node()->GetComponent<FTUEOverlay>() : nullptr;
    if (m && overlay) m->HideFTUE(overlay->myOverlayName());
}

void FTUEOverlayActions::Show(eFTUEOverlays overlay) {
    if (auto* m = FTUEOverlayManager::Instance()) m->ShowFTUE(overlay);
}

void FTUEOverlayActions_CloseOnly::RequestActivate() {
    Log("FTUEOverlayActions_CloseOnly RequestActivate : " + (node() ? node()->name() : std::string()));
}

void FTUEOverlayActions_CloseOnly::RequestClose() {
    Log("FTUEOverlayActions_CloseOnly RequestClose");
    HideThisOverlay();
}

} // namespace korvane
