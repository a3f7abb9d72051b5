/*
 * Forwards overlay requests to one shared set of callbacks. Install replaces the whole set and
 * Uninstall swaps in an empty one, so each call tests its own callback first and falls back to
 * false, nothing or eNONE.
 */
#include "ui/FTUEHooks.h"

namespace korvane {

namespace {
// Built on first use, so it exists however early Install is called.
FTUEHooks::Handlers& Current() {
    static FTUEHooks::Handlers h;
    return h;
}
} // namespace

void FTUEHooks::Install(Handlers handlers) { Current() = std::move(handlers); }
void FTUEHooks::Uninstall() { Current() = Handlers{}; }
bool FTUEHooks::installed() { return bool(Current().showFTUE); }

bool FTUEHooks::ShowFTUE(eFTUEOverlays overlay) {
    if (!Current().showFTUE) return false;
    Current().showFTUE(overlay);
    return true;
}

void FTUEHooks::HideFTUE() {
    if (Current().hideFTUE) Current().hideFTUE();
}

void FTUEHooks::HideFTUE(eFTUEOverlays only) {
    if (Current().hideIfShowing) Current().hideIfShowing(only);
}

eFTUEOverlays FTUEHooks::ActiveOverlay() {
    return Current().activeOverlay ? Current().activeOverlay() : eFTUEOverlays::eNONE;
}

eFTUEOverlays FTUEHooks::ShownOverlay() {
    return Current().shownOverlay ? Current().shownOverlay() : eFTUEOverlays::eNONE;
}

} // namespace korvane
