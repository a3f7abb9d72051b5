#pragma once
#include <optional>
#include <string>

#include "audio/AudioSystem.h"
#include "core/Utility.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "shell/launch/LaunchSceneHandler.h"

namespace korvane {

class Button;
class Label;
class NameEntryField;
class Node;
class RichTextTypewriter;
class Scene;
class SkeletonAnimation;

// The name entry, "Game - First Play Name Entry Sequence": a "hacking" animation, the entry
// panel where the player types the name the camp will follow, and a second animation. A
// player with a stored name finds it filled in and may skip the animations, but still
// confirms it. The launch waits while the sequence runs; the main application then replaces
// this scene.
class FirstPlayNameSequenceHandler : public LaunchSceneHandler<FirstPlayNameSequenceHandler> {
public:
    static constexpr const char* kBackdrop = "launch_terminal_backdrop";
    static constexpr const char* kInAnimation = "hacking pre name";
    static constexpr const char* kOutAnimation = "hacking";
    static constexpr const char* kBypassName = "bypass";
    static constexpr int kNameCharacterLimit = 24;
    static constexpr double kSkipPromptBlinkSeconds = 1.2;
    static Utility::ConditionalDebug DEBUG_NAME_ENTRY;

    Ref<SkeletonAnimation> inSkeletalAnim;
    Ref<SkeletonAnimation> outSkeletalAnim;
    Ref<Node> entryScreen;
    Ref<Node> skipButtonCanvas;
    Ref<Label> skipButtonMessage;
    Ref<NameEntryField> tmpInputField;
    Ref<Button> acceptButton;
    // Types the entry panel's prompt out when the panel shows.
    Ref<RichTextTypewriter> promptTypewriter;
    // Greets the player by the confirmed name during the second animation.
    Ref<Label> welcomeText;

    bool presentationActive() const { return ready && _sequence.IsRunning(); }
    const std::string& enteredName() const { return _enteredName; }
    bool waitingOnUserButton() const { return _waitingOnUserButton; }
    bool allowSkip() const { return _allowSkip; }

    // The field's callbacks; the accept button's UserOK and the skip button's SkipRequested.
    void InputBoxSelected() {}
    void InputBoxValueChanged();
    void InputBoxEndEdit() {}
    void InputBoxDeselect() {}
    void UserOK();
    void SkipRequested();
    void UpdateOKButton();

    // The name as stored: blanks trimmed at both ends.
    static std::string NameForStoring(const std::string& typed);

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "FirstPlayNameSequenceHandler"; }

    static void BuildScene(Scene& scene);

private:
    Sequence NameSequence();
    // One animation phase: until its length has passed or the player skips it.
    Sequence AnimationPhase(Ref<SkeletonAnimation> animation, const char* animationName,
                            std::optional<SoundPlayHandle> sound);
    bool PhaseOver();
    void ShowEntryPanel();

    struct Phase {
        Ref<SkeletonAnimation> animation;
        std::optional<SoundPlayHandle> sound;
        double start = 0.0;
        double duration = 0.0;
    };
    Phase _phase;

    std::string _enteredName;
    bool _waitingOnUserButton = true;
    bool _allowSkip = false;
    bool _skipRequested = false;
    SequenceHandle _sequence;
    double _blinkNoted = 0.0;
};

} // namespace korvane
