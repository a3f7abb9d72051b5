#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class CanvasGroup;
class Label;
class Modal;
class Node;
class RichTextTypewriter;
class SceneManager;

// The supply report of the showcase: the player's real counters, read on each entry.
class ShowcaseSupplyReport : public ModalBody {
public:
    Ref<Label> report;
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    std::string TypeName() const override { return "ShowcaseSupplyReport"; }
};

// What the game shows until the launch sequence exists: the framework at work.
// The screen fades in from black, a briefing is typed out two characters at a time with
// its typing sound, an emblem is drawn from SVG art, and a button pushes the supply report
// on the modal stack; its close button pops it again.
class FrameworkShowcase : public Component {
public:
    static constexpr const char* kSceneName = "Framework - Showcase";
    static constexpr const char* kBriefing =
        "Day 1 at the camp. The Ashgrid machines patrol the river road. "
        "<b>Gather supplies</b>, train your troops and send a team out before the "
        "<color=#e8743b>relay towers</color> wake.";

    // Registers the scene that builds it.
    static void Register(SceneManager& scenes);

    Ref<CanvasGroup> screenGroup;
    Ref<Label> briefing;
    Ref<Button> openButton;
    Ref<RichTextTypewriter> typewriter;
    Ref<Node> modal;
    Ref<CanvasGroup> modalGroup;
    Ref<Node> modalPanel;
    Ref<Modal> modalFrame;
    Ref<Button> closeButton;

    float fadeInSeconds = 0.8f;
    float secondsBetweenChars = 0.03f;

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

// The screen name the showcase's report is registered under.
constexpr eModals kShowcaseReportModal = eModals::eSupplies_Summary;

} // namespace korvane
