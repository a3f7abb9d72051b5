#pragma once
#include <map>

#include "platform/Geometry.h"
#include "platform/Manager.h"
#include "ui/HUDFullscreenFade.h"

namespace korvane {

class Engine;

// Owns the white and the black full-screen fade panels.
class HUDFullscreenFadeManager : public Manager {
public:
    static HUDFullscreenFadeManager* Instance() { return ManagerInstance<HUDFullscreenFadeManager>::Instance(); }

    std::map<eFadeColor, Ref<HUDFullscreenFade>> fades;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "HUDFullscreenFadeManager"; }

    void RegisterFade(HUDFullscreenFade* fade);
    // A panel being destroyed stops being faded (a later panel of its colour may register).
    void UnregisterFade(HUDFullscreenFade* fade);
    void FadeToFull(eFadeColor desiredColor, float timeToFull);
    void FadeToClear(eFadeColor desiredColor, float timeToFull);
    void FadeToFullThenBackToClear(eFadeColor desiredColor, float timeToFull);
    void FadeToClear(float timeToFull);
    void RequestFullscreen(eFadeColor desiredColor);
    void RemoveAnyFullscreen();
    void PrepareForRTUI();
    bool IsClear() const;

    // Builds the fade panels of both colours and their manager under a new root drawn above
    // every screen; returns the manager (the panels register before their first frame).
    static HUDFullscreenFadeManager* CreateWithPanels(Engine& engine, int drawLayer = 1000);

private:
    HUDFullscreenFade* FadeFor(eFadeColor color) const;
    bool _registered = false;
};

} // namespace korvane
