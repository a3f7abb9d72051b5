#pragma once
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "shell/launch/LaunchSceneHandler.h"

namespace korvane {

class CanvasGroup;
class Scene;

// The licensor's logo, "Framework - LumenhallLogo Splash": ink on white paper. It shows for
// its sting and at least 1.2 seconds in all, then fades the screen to white and removes
// itself once it has leave.
class LumenhallLogoSplashHandler : public LaunchSceneHandler<LumenhallLogoSplashHandler> {
public:
    static constexpr const char* kSound = "itslumenhall";
    static constexpr double kMinimumDisplaySeconds = 1.2;

    Ref<CanvasGroup> whiteFadePanel;
    Ref<CanvasGroup> whiteBackgroundPanel;
    bool allowRemove = false;
    bool atFullDisplay = false;

    void PresentLogo(float initialFadeInTime);
    void AllowRemovePresentLogo() { allowRemove = true; }
    bool presentationActive() const { return _presentation.IsRunning(); }
    void RemoveLogoHandler();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "LumenhallLogoSplashHandler"; }

    static void BuildScene(Scene& scene);

private:
    Sequence Presentation(float t);
    SequenceHandle _presentation;
};

} // namespace korvane
