#pragma once
#include <string>

#include "platform/Component.h"
#include "ui/FTUEOverlayTypes.h"

namespace korvane {

// One tutorial overlay panel: its name, whether a blocked touch warns, and whether it does its
// own blocking (its masks) instead of the full-screen blocker.
class FTUEOverlay : public Component {
public:
    std::string myOverlayNameAsString = "eINVALID";
    bool warnOnBlockedInput = true;
    bool overrideFullscreenBlocker = false;

    // Parsed from the name text on first use (stray spaces removed; no member: eINVALID).
    eFTUEOverlays myOverlayName();
    void RequestActivate();
    void RequestDeactivate();
    std::string TypeName() const override { return "FTUEOverlay"; }

private:
    eFTUEOverlays _myOverlayName = eFTUEOverlays::eINVALID;
};

} // namespace korvane
