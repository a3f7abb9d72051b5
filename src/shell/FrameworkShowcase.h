#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace korvane {

class Button;
class CanvasGroup;
class Label;
class Node;
class SceneManager;

// What the game shows until the launch sequence exists: the platform layer at work.
// The screen fades in, a briefing is typed out two characters at a time, an emblem is drawn
// from SVG art, and a button opens a small screen that fades and grows in over a dimmed
// backdrop and leaves again with its close button.
class FrameworkShowcase : public Component {
public:
    static constexpr const char* kSceneName = "Framework - Showcase";
    static constexpr const char* kBriefing =
        "Day 1 at the camp. The Ashgrid machines patrol the river road. "
        "<b>Gather supplies</b>, train your troops and send a team out before the "
        "<color=#e8743b>relay towers</color> wake.";

    // Registers the scene that builds it.
    static void Register(SceneManager& scenes);

    CanvasGroup* screenGroup = nullptr;
    Label* briefing = nullptr;
    Button* openButton = nullptr;
    Node* modal = nullptr;
    CanvasGroup* modalGroup = nullptr;
    Node* modalPanel = nullptr;
    Button* closeButton = nullptr;

    float fadeInSeconds = 0.8f;
    float secondsBetweenChars = 0.03f;
    float transitionSeconds = 0.2f;

    void Start() override;
    void OpenModal();
    void CloseModal();
    bool modalShowing() const;
    bool typingFinished() const { return _typed; }
    std::string TypeName() const override { return "FrameworkShowcase"; }

private:
    Sequence Intro();
    bool _typed = false;
};

} // namespace korvane
