#pragma once
#include "platform/Object.h"
#include "shell/launch/LogoSplash.h"

namespace korvane {

class CanvasGroup;
class Scene;

// The licensor's logo, "Framework - LumenhallLogo Splash": ink on white paper. It shows for
// its sting and at least 1.2 seconds in all, then fades the screen to white and removes
// itself once it has leave.
class LumenhallLogoSplashHandler : public LogoSplash<LumenhallLogoSplashHandler> {
public:
    static constexpr const char* kSound = "itslumenhall";
    static constexpr double kMinimumDisplaySeconds = 1.2;

    Ref<CanvasGroup> whiteFadePanel;
    Ref<CanvasGroup> whiteBackgroundPanel;
    bool allowRemove = false;
    bool atFullDisplay = false;

    void AllowRemovePresentLogo() { allowRemove = true; }

    void Awake() override;
    std::string TypeName() const override { return "LumenhallLogoSplashHandler"; }

    static void BuildScene(Scene& scene);

protected:
    Sequence Presentation(float t) override;
};

} // namespace korvane
