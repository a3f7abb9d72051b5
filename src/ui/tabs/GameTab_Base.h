#pragma once
#include "core/Utility.h"
#include "ui/FTUEOverlayTypes.h"
#include "ui/tabs/GameTab.h"

namespace korvane {

class CanvasGroup;

// The camp's own tab: supplies, troops, replicators and the mission list. Each time it is
// shown it asks the tutorial whether an overlay is due; while the introduction is pending
// its mission list starts dimmed for the tutorial to bring in.
class GameTab_Base : public GameTab {
public:
    static Utility::ConditionalDebug DEBUG_GAMETAB_BASE;
    // How long the tutorial's second step takes to bring the mission list in.
    static constexpr float kBaseTransitionFadeTime = 0.3f;

    Ref<CanvasGroup> mainScrollArea_FTUE;

    void AdjustForFTUEPhase(eFTUEOverlays phase);
    void RequestActivate() override;
    void SelectSuppliesWidget();
    void SelectTroopsWidget();
    // The tutorial's check run on every showing of the tab; the overlay it showed, if any.
    eFTUEOverlays RunTutorialCheck();

    void Start() override;
    std::string TypeName() const override { return "GameTab_Base"; }

private:
    TweenHandle _ftueFade;
};

} // namespace korvane
