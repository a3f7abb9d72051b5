#pragma once
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/Manager.h"
#include "ui/FTUEOverlayTypes.h"

namespace korvane {

class FTUEOverlay;
class Node;

// Shows at most one tutorial overlay at a time, owns the full-screen blocker behind it and
// plays the tutorial's sounds. It lives with the hub's scene (it does not move under the
// managers' root). While it lives, the screens reach it through FTUEHooks.
class FTUEOverlayManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_FTUE_OVERLAY;
    static FTUEOverlayManager* Instance() { return ManagerInstance<FTUEOverlayManager>::Instance(); }

    std::vector<Ref<FTUEOverlay>> maOverlays;
    Ref<Node> fullscreenBlocker;

    FTUEOverlay* activeFTUEOverlay() const { return _active.get(); }
    eFTUEOverlays activeOverlayName() const;
    bool ready() const { return _ready; }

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
    void OnDestroy() override;
    std::string TypeName() const override { return "FTUEOverlayManager"; }

private:
    Sequence Bridge(float timeBetween, eFTUEOverlays next);
    void SetBlocker(bool active);
    bool _registered = false;
    bool _ready = false;
    Ref<FTUEOverlay> _active;
    SequenceHandle _bridge;
};

} // namespace korvane
