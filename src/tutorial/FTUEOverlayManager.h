#pragma once
#include <string>
#include <vector>

#include "platform/Manager.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "ui/FTUEOverlayTypes.h"

namespace korvane {

class CanvasGroup;
class FTUEOverlay;
class Node;

// Shows at most one tutorial overlay at a time, owns the full-screen blocker behind it and
// plays the tutorial's sounds. It lives with the hub's scene (it does not move under the
// managers' root). While it lives, the screens reach it through FTUEHooks.
//
// An overlay belongs to one screen (FTUEOverlay::shownOverScreen): while another screen is in
// front of it the whole tutorial layer stands aside (nothing drawn, no touch taken), and when
// its screen leaves the stack the overlay is hidden. A newer ShowFTUE or HideFTUE also ends a
// bridge that is still waiting, so a bridge never brings an overlay back over a newer one.
class FTUEOverlayManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_FTUE_OVERLAY;
    static FTUEOverlayManager* Instance() { return ManagerInstance<FTUEOverlayManager>::Instance(); }

    std::vector<Ref<FTUEOverlay>> maOverlays;
    Ref<Node> fullscreenBlocker;
    // The tutorial layer's group: taken down while the overlay's screen is not in front.
    Ref<CanvasGroup> layerGroup;

    FTUEOverlay* activeFTUEOverlay() const { return _active.get(); }
    eFTUEOverlays activeOverlayName() const;
    FTUEOverlay* OverlayFor(eFTUEOverlays name) const;
    bool ready() const { return _ready; }
    // An overlay is active but its screen is not the one in front.
    bool standingAside() const { return _standingAside; }

    // Replaces whatever overlay shows by the named one.
    void ShowFTUE(eFTUEOverlays overlayToShow);
    // Hides the overlay that shows, if any, and removes the blocker (the argument is kept for
    // the callers; no sound plays).
    void HideFTUE(bool playAudio);
    // Hides only when the named overlay is the one showing.
    void HideFTUE(eFTUEOverlays onlyThisSpecificOne);
    // Hides now, blocks every touch, and shows the next overlay after the pause.
    void BridgeFTUE(float timeBetween, eFTUEOverlays nextScreen);
    bool bridging() const { return bool(_bridge); }
    void FullscreenTapped();
    void RemoveFullscreenBlocker();

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "FTUEOverlayManager"; }

private:
    Sequence Bridge(float timeBetween, eFTUEOverlays next);
    void ShowNow(eFTUEOverlays overlayToShow);
    void HideNow();
    void EndBridge();
    void SetBlocker(bool active);
    void StandAside(bool aside);
    bool _registered = false;
    bool _ready = false;
    bool _standingAside = false;
    Ref<FTUEOverlay> _active;
    SequenceHandle _bridge;
};

} // namespace korvane
