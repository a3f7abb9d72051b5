#pragma once
#include <optional>

#include "audio/AudioSystem.h"
#include "core/Utility.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "shell/launch/LaunchSceneHandler.h"

namespace korvane {

class CanvasGroup;
class Node;
class RichTextTypewriter;
class Scene;

// The Korvane launch splashes, "Game - KorvaneLaunchSplashes": the story card with its song,
// kept until the player taps; the red-eye flash; and the game's logo with its reveal sound.
// The handler removes itself when the logo has faded, which ends the presentation.
class KorvaneLaunchSplashHandler : public LaunchSceneHandler<KorvaneLaunchSplashHandler> {
public:
    static constexpr const char* kSong = "Korvane_FTUE_Song";
    static constexpr const char* kStoryBackdrop = "launch_story_card";
    static constexpr const char* kRedEyeBackdrop = "launch_redeye";
    static constexpr const char* kReveal = "Korvane_FTUE_Reveal";
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kRedEyeFadeSeconds = 1.5f;
    static constexpr double kLogoMinimumSeconds = 0.3;

    Ref<CanvasGroup> rootCanvas;
    Ref<CanvasGroup> storySplash;
    Ref<CanvasGroup> redeyeSplash;
    Ref<CanvasGroup> logoSplash;
    Ref<Node> skipButtonArea;
    Ref<Node> tapToSkipText;
    // Types the story out while the card shows.
    Ref<RichTextTypewriter> storyTypewriter;

    bool skipTapped = false;
    bool allowSkipTap = false;
    Utility::ConditionalDebug DEBUG_LAUNCH_SPLASH{false, "KorvaneLaunchSplashHandler"};

    bool presentationActive() const { return _presentation.IsRunning(); }
    // Ignored while a presentation runs.
    void PresentFlow();
    // Bound to the tap area over the story card.
    void SkipAreaTapped();
    void RemoveLogoHandler();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "KorvaneLaunchSplashHandler"; }

    static void BuildScene(Scene& scene);

private:
    Sequence Presentation();
    SequenceHandle _presentation;
    std::optional<SoundPlayHandle> _song;
};

} // namespace korvane
