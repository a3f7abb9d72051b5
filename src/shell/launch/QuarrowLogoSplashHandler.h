#pragma once
#include "platform/Object.h"
#include "shell/launch/LogoSplash.h"

namespace korvane {

class CanvasGroup;
class Scene;

// The developer's logo, "Framework - QuarrowLogo Splash". It comes out of white, plays its
// sting, and stays at full display until the launch gives it leave (the save has loaded);
// then it fades the screen to white and removes itself. Its own group's alpha is the logo's
// visibility.
class QuarrowLogoSplashHandler : public LogoSplash<QuarrowLogoSplashHandler> {
public:
    static constexpr const char* kSound = "itsquarrow";
    static constexpr const char* kBackdrop = "launch_quarrow_backdrop";

    Ref<CanvasGroup> whiteFadePanel;
    bool allowRemove = false;
    bool atFullDisplay = false;

    void AllowRemovePresentLogo() { allowRemove = true; }

    void Awake() override;
    std::string TypeName() const override { return "QuarrowLogoSplashHandler"; }

    static void BuildScene(Scene& scene);

protected:
    Sequence Presentation(float t) override;
};

} // namespace korvane
