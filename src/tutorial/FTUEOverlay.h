#pragma once
#include <string>

#include "platform/Component.h"
#include "ui/FTUEOverlayTypes.h"
#include "ui/ModalTypes.h"

namespace korvane {

// One tutorial overlay panel: its name, whether a blocked touch warns, and whether it does its
// own blocking (its masks) instead of the full-screen blocker.
class FTUEOverlay : public Component {
public:
    std::string myOverlayNameAsString = "eINVALID";
    bool warnOnBlockedInput = true;
    bool overrideFullscreenBlocker = false;
    // The screen the overlay belongs to: it shows only while that screen is in front (eNONE:
    // the hub, with no screen over it), and goes when that screen leaves the stack. A daily
    // report or a message box that comes up over it is never covered by it.
    eModals shownOverScreen = eModals::eNONE;

    // Parsed from the name text on first use (stray spaces removed; no member: eINVALID).
    eFTUEOverlays myOverlayName();
    void RequestActivate();
    void RequestDeactivate();
    std::string TypeName() const override { return "FTUEOverlay"; }

private:
    eFTUEOverlays _myOverlayName = eFTUEOverlays::eINVALID;
};

} // namespace korvane
