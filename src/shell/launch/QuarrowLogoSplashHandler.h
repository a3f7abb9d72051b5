#pragma once
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "shell/launch/LaunchSceneHandler.h"

namespace korvane {

class CanvasGroup;
class Scene;

// The developer's logo, "Framework - QuarrowLogo Splash". It comes out of white, plays its
// sting, and stays at full display until the launch gives it leave (the save has loaded);
// then it fades the screen to white and removes itself. Its own group's alpha is the logo's
// visibility.
class QuarrowLogoSplashHandler : public LaunchSceneHandler<QuarrowLogoSplashHandler> {
public:
    static constexpr const char* kSound = "itsquarrow";

    Ref<CanvasGroup> whiteFadePanel;
    bool allowRemove = false;
    bool atFullDisplay = false;

    // Ignored while a presentation runs.
    void PresentLogo(float initialFadeInTime);
    void AllowRemovePresentLogo() { allowRemove = true; }
    bool presentationActive() const { return _presentationHeld; }
    void RemoveLogoHandler();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "QuarrowLogoSplashHandler"; }

    static void BuildScene(Scene& scene);

private:
    Sequence Presentation(float t);
    SequenceHandle _presentation;
    bool _presentationHeld = false;
};

} // namespace korvane
