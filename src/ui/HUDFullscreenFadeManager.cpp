/*
 * Keeps one fade per colour and passes requests to the fade of a colour or to all of them. Panels
 * enter the map from their own Start and leave it in OnDestroy, so a request for a colour that has
 * not registered does nothing. CreateWithPanels builds the manager and both panels.
 */
#include "ui/HUDFullscreenFadeManager.h"

#include "core/Utility_Assert.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"

namespace korvane {

void HUDFullscreenFadeManager::Awake() {
    // The result is kept because OnDestroy needs to know whether this instance took the place.
    _registered = RegisterSingle(this, "HUDFullscreenFadeManager",
                                 "HUDFullscreenFadeManager recreation attempt - Destroying New");
}

void HUDFullscreenFadeManager::OnDestroy() {
    if (_registered || Instance() != this) UnregisterSingle(this, "HUDFullscreenFadeManager");
}

void HUDFullscreenFadeManager::RegisterFade(HUDFullscreenFade* fade) {
    if (fade == nullptr) return;
    // Indexing creates an empty slot for a new colour. The first fade keeps it: registering the
    // same one again changes nothing, and a second one is reported and not stored.
    auto& slot = fades[fade->fadeColor];
    if (!slot) {
        slot = fade;
    } else if (slot != fade) {
        Utility_Assert::Fail("multiple instances of HUDFullscreenFade for color : " + EnumNameString(fade->fadeColor));
    }
}

void HUDFullscreenFadeManager::UnregisterFade(HUDFullscreenFade* fade) {
    // Matched by pointer, not colour, so destroying a fade that was refused its slot leaves the
    // registered one in place.
    std::erase_if(fades, [fade](const auto& entry) { return entry.second == fade; });
}

HUDFullscreenFade* HUDFullscreenFadeManager::FadeFor(eFadeColor color) const {
    auto it = fades.find(color);
    return it == fades.end() ? nullptr : it->second;
}

void HUDFullscreenFadeManager::FadeToFull(eFadeColor c, float t) {
    if (auto* f = FadeFor(c)) f->FadeToFull(t);
}
void HUDFullscreenFadeManager::FadeToClear(eFadeColor c, float t) {
    if (auto* f = FadeFor(c)) f->FadeToClear(t);
}
void HUDFullscreenFadeManager::FadeToFullThenBackToClear(eFadeColor c, float t) {
    if (auto* f = FadeFor(c)) f->FadeToFullThenBackToClear(t);
}
void HUDFullscreenFadeManager::FadeToClear(float t) {
    for (auto& [color, f] : fades)
        if (f) f->FadeToClear(t);
}
void HUDFullscreenFadeManager::RequestFullscreen(eFadeColor c) {
    if (auto* f = FadeFor(c)) f->RequestFullscreen();
}
void HUDFullscreenFadeManager::RemoveAnyFullscreen() {
    for (auto& [color, f] : fades)
        if (f) f->RemoveAnyFullscreen();
}
void HUDFullscreenFadeManager::PrepareForRTUI() {
    for (auto& [color, f] : fades)
        if (f) f->PrepareForRTUI();
}
// With no fades registered this is true.
bool HUDFullscreenFadeManager::IsClear() const {
    for (auto& [color, f] : fades)
        if (f && !f->IsClear()) return false;
    return true;
}

HUDFullscreenFadeManager* HUDFullscreenFadeManager::CreateWithPanels(Engine& engine, int drawLayer) {
    // The manager moves itself under the managers' root; the panels stay on a root of their
    // own, drawn above every screen.
    auto* manager = engine.CreateNode("HUDFullscreenFadeManager")->AddComponent<HUDFullscreenFadeManager>();
    Node* root = engine.CreateNode("HUD Fades");
    root->drawLayer = drawLayer;
    root->Stretch();
    // The panels have a root of their own, so it must be kept across scene loads separately from
    // the manager.
    engine.DontDestroyOnLoad(root);
    struct PanelSpec {
        eFadeColor color;
        const char* name;
        Color fill;
    } fades[] = {{eFadeColor::eWhite, "White Fade", Color::Rgb(0xF4F1EA)}, {eFadeColor::eBlack, "Black Fade", Color::Black()}};
    for (const auto& s : fades) {
        Node* holder = root->CreateChild(std::string(s.name) + " Holder");
        holder->Stretch();
        Node* panel = holder->CreateChild(s.name);
        panel->Stretch();
        panel->AddComponent<CanvasGroup>();
        panel->AddComponent<Image>(s.fill);
        auto* fade = holder->AddComponent<HUDFullscreenFade>();
        // Must be set before Start, which registers the fade under this colour; left at the
        // default, both panels would claim the black slot.
        fade->fadeColor = s.color;
        // Repeats the clearing and hiding that Awake cannot do while no panel is set.
        fade->SetFadePanel(panel);
    }
    return manager;
}

} // namespace korvane
