#pragma once
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "shell/launch/LaunchSceneHandler.h"

namespace korvane {

class Animator;
class CanvasGroup;
class Scene;

// The publisher's logo, "Framework - OstrelLogo Splash": the osprey in its gear. The gear
// turns when its animator gets "beginAnimation", the sting plays, and the screen fades to
// black before the handler removes itself. It needs no leave.
class LogoSplashHandler : public LaunchSceneHandler<LogoSplashHandler> {
public:
    static constexpr const char* kSound = "itsostrel";
    static constexpr const char* kBeginAnimationTrigger = "beginAnimation";

    Ref<CanvasGroup> gearCanvasGroup;
    Ref<Animator> gearAnimator;

    void PresentLogo(float initialFadeInTime);
    bool presentationActive() const { return _presentationHeld; }
    void RemoveLogoHandler();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "LogoSplashHandler"; }

    static void BuildScene(Scene& scene);

private:
    Sequence Presentation(float t);
    SequenceHandle _presentation;
    bool _presentationHeld = false;
};

} // namespace korvane
