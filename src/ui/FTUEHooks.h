#pragma once
#include <functional>

#include "ui/FTUEOverlayTypes.h"

namespace korvane {

// How the screens reach the tutorial's overlays without depending on it: the overlay manager
// installs its operations here when it wakes and removes them when it goes. Until then
// every call does nothing (and says so by its result), so screens behave as they do for a
// player who has finished the tutorial.
class FTUEHooks {
public:
    struct Handlers {
        std::function<void(eFTUEOverlays)> showFTUE;
        std::function<void()> hideFTUE;                      // whatever shows
        std::function<void(eFTUEOverlays)> hideIfShowing;    // only that one
        std::function<eFTUEOverlays()> activeOverlay;
        std::function<eFTUEOverlays()> shownOverlay;         // as the player sees it
    };

    static void Install(Handlers handlers);
    static void Uninstall();
    static bool installed();

    // True when an overlay manager took the request.
    static bool ShowFTUE(eFTUEOverlays overlayToShow);
    static void HideFTUE();
    static void HideFTUE(eFTUEOverlays onlyThisSpecificOne);
    static eFTUEOverlays ActiveOverlay();
    // The overlay in front of the player: none while the active one stands aside behind
    // another screen (tools and tests ask this).
    static eFTUEOverlays ShownOverlay();
};

} // namespace korvane
