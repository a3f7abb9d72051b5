#pragma once
#include "platform/Object.h"
#include "shell/launch/LogoSplash.h"

namespace korvane {

class Animator;
class CanvasGroup;
class Scene;

// The publisher's logo, "Framework - OstrelLogo Splash": the osprey in its gear. The gear
// turns when its animator gets "beginAnimation", the sting plays, and the screen fades to
// black before the handler removes itself. It needs no leave.
class LogoSplashHandler : public LogoSplash<LogoSplashHandler> {
public:
    static constexpr const char* kSound = "itsostrel";
    static constexpr const char* kBackdrop = "launch_ostrel_backdrop";
    static constexpr const char* kBeginAnimationTrigger = "beginAnimation";

    Ref<CanvasGroup> gearCanvasGroup;
    Ref<Animator> gearAnimator;


    void Awake() override;
    std::string TypeName() const override { return "LogoSplashHandler"; }

    static void BuildScene(Scene& scene);

protected:
    Sequence Presentation(float t) override;
};

} // namespace korvane
