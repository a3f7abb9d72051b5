#pragma once
#include <string>

#include "ui/HUDFullscreenFade.h"
#include "ui/kit/Theme.h"

namespace korvane {

class CanvasGroup;
class Component;
class Label;
class Node;
class Scene;

// What the launch's splash scenes are made of and do alike: a full-screen root above the
// main application that persists across the launch's loads, sheets of paper white, centred
// lines of text, and the full-screen fades.
class SplashParts {
public:
    // With BYPASS_LICENSE_SPLASH the splashes' fades take this long and no sting plays.
    static constexpr float kBypassFadeSeconds = 0.05f;
    // The sheets' art, full screen.
    static constexpr const char* kPaper = "launch_paper";

    // Full screen, drawn above the main application, with a group (its visibility).
    static Node* Root(Scene& scene, const std::string& name, bool persistAcrossLoads);
    // A full-screen sheet of the white of the fades, with a group of its own.
    static Node* PaperPanel(Node* parent, const std::string& name);
    // A line of text from the strings table, centred `y` below the middle of the parent.
    static Label* Line(Node* parent, const std::string& name, TextClass cls, const std::string& key, float y,
                       float height, float width = 640.0f);

    static CanvasGroup* GroupOf(const Component* component);
    static void SetAlpha(CanvasGroup* group, float alpha);
    static void FadeScreenToFull(eFadeColor color, float seconds);
    static void FadeScreenToClear(eFadeColor color, float seconds);
    static void RemoveAnyFullscreen();
};

} // namespace korvane
