/*
 * Builds the nodes the splashes share and wraps their calls on groups and on the fade manager.
 * Root and PaperPanel each add a CanvasGroup, whose alpha the handlers later change through
 * SetAlpha. The group and fade helpers do nothing when the group or the manager is null, so
 * callers need no checks of their own.
 */
#include "shell/launch/SplashParts.h"

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/PersistAcrossLoads.h"
#include "shell/launch/LaunchScenes.h"
#include "ui/HUDFullscreenFadeManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Node* SplashParts::Root(Scene& scene, const std::string& name, bool persistAcrossLoads) {
    Node* root = scene.CreateRoot(name);
    root->Stretch();
    root->drawLayer = LaunchScenes::kSplashLayer;
    root->AddComponent<CanvasGroup>();
    if (persistAcrossLoads) root->AddComponent<PersistAcrossLoads>();
    return root;
}

Node* SplashParts::PaperPanel(Node* parent, const std::string& name) {
    Node* panel = parent->CreateChild(name);
    panel->Stretch();
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<Image>()->SetSpriteByName(kPaper);
    return panel;
}

Label* SplashParts::Line(Node* parent, const std::string& name, TextClass cls, const std::string& key, float y,
                         float height, float width) {
    // The text is looked up once, when the line is built.
    Label* label = Kit::Text(parent, name, cls, Strings::Get(key));
    label->node()->Place({0.5f, 0.5f}, {0, y}, {width, height});
    return label;
}

// Null for a null component or one without a node; SetAlpha accepts that null.
CanvasGroup* SplashParts::GroupOf(const Component* component) {
    return component && component->node() ? component->node()->GetComponent<CanvasGroup>() : nullptr;
}

void SplashParts::SetAlpha(CanvasGroup* group, float alpha) {
    if (group) group->alpha = alpha;
}

// Does not wait for the fade: a caller that needs the full colour waits the seconds itself, as
// QuarrowLogoSplashHandler does.
void SplashParts::FadeScreenToFull(eFadeColor color, float seconds) {
    if (auto* fades = HUDFullscreenFadeManager::Instance()) fades->FadeToFull(color, seconds);
}

void SplashParts::FadeScreenToClear(eFadeColor color, float seconds) {
    if (auto* fades = HUDFullscreenFadeManager::Instance()) fades->FadeToClear(color, seconds);
}

void SplashParts::RemoveAnyFullscreen() {
    if (auto* fades = HUDFullscreenFadeManager::Instance()) fades->RemoveAnyFullscreen();
}

} // namespace korvane
