/*
 * Builds a demonstration screen wholly in code and then runs it. Register gives the scene manager
 * a builder that makes the nodes, draws the art from the SVG strings below and wires the parts
 * into the component fields. Start hooks up both buttons and launches Intro, which brings the
 * screen up from black and types the briefing. The supply report opens and closes through
 * ModalManager, and its text is rebuilt by RefreshOnEachEntry.
 */
#include "shell/FrameworkShowcase.h"

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "audio/PlaySoundOnButtonClick.h"
#include "content/CardDB.h"
#include "rules/Replicator.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/HUDFullscreenFadeManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/RichTextTypewriter.h"

namespace korvane {

namespace {
// Art of our own, one style: dusk colours, flat shapes, soft light from below the horizon.
const char* kBackdropSvg = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 720 1280">
<defs>
 <linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1280">
  <stop offset="0" stop-color="#141a26"/><stop offset="0.55" stop-color="#2a2f45"/><stop offset="1" stop-color="#5a3b3a"/>
 </linearGradient>
 <radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="360" cy="1120" r="520">
  <stop offset="0" stop-color="#e8743b" stop-opacity="0.55"/><stop offset="1" stop-color="#e8743b" stop-opacity="0"/>
 </radialGradient>
</defs>
<rect width="720" height="1280" fill="url(#sky)"/>
<rect width="720" height="1280" fill="url(#glow)"/>
<g fill="#0f131c">
 <path d="M0 1060 L90 1010 L170 1040 L260 980 L350 1030 L430 990 L520 1040 L610 1000 L720 1050 L720 1280 L0 1280 Z"/>
 <rect x="540" y="900" width="14" height="120"/><rect x="530" y="890" width="34" height="14"/>
 <rect x="140" y="930" width="10" height="90"/><rect x="128" y="925" width="34" height="10"/>
</g>
<g fill="#f0e6d2" opacity="0.7">
 <circle cx="80" cy="120" r="2"/><circle cx="210" cy="60" r="1.5"/><circle cx="640" cy="90" r="2"/>
 <circle cx="520" cy="200" r="1.5"/><circle cx="330" cy="40" r="1.5"/><circle cx="690" cy="260" r="1.2"/>
</g>
</svg>)SVG";

const char* kEmblemSvg = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">
<defs>
 <linearGradient id="rim" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="200">
  <stop offset="0" stop-color="#f2c078"/><stop offset="1" stop-color="#b5652e"/>
 </linearGradient>
</defs>
<circle cx="100" cy="100" r="94" fill="#1b2130" stroke="url(#rim)" stroke-width="8"/>
<g fill="url(#rim)">
 <rect x="92" y="18" width="16" height="26" rx="3"/><rect x="92" y="156" width="16" height="26" rx="3"/>
 <rect x="18" y="92" width="26" height="16" rx="3"/><rect x="156" y="92" width="26" height="16" rx="3"/>
</g>
<circle cx="100" cy="100" r="52" fill="none" stroke="#f0e6d2" stroke-width="6"/>
<path d="M100 62 L128 100 L100 138 L72 100 Z" fill="#e8743b"/>
<circle cx="100" cy="100" r="10" fill="#1b2130"/>
</svg>)SVG";

const char* kPanelSvg = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 240">
<rect x="2" y="2" width="596" height="236" rx="22" fill="#10141d" fill-opacity="0.94" stroke="#c9a86a" stroke-opacity="0.6" stroke-width="3"/>
</svg>)SVG";

// Two pills make the raised look: the dark one reaches down to y 106 and the face only to y 98,
// which leaves a lip of 8. The face's centre is therefore at y 50, not 55.
const char* kButtonSvg = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 110">
<defs>
 <linearGradient id="face" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="110">
  <stop offset="0" stop-color="#f08a4b"/><stop offset="1" stop-color="#c2552a"/>
 </linearGradient>
</defs>
<rect x="4" y="8" width="392" height="98" rx="49" fill="#6b2a14"/>
<rect x="4" y="2" width="392" height="96" rx="48" fill="url(#face)"/>
</svg>)SVG";

// The second header rectangle has square corners and starts at y 80, above y 85 where the first
// one's lower corners begin to round, so the header band ends in a straight edge at y 113.
const char* kModalSvg = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 620 760">
<rect x="3" y="3" width="614" height="754" rx="28" fill="#1b2130" stroke="#c9a86a" stroke-width="4"/>
<rect x="3" y="3" width="614" height="110" rx="28" fill="#2a3146"/>
<rect x="3" y="80" width="614" height="33" fill="#2a3146"/>
</svg>)SVG";

Label* AddLabel(Node* parent, const std::string& name, const std::string& text, float size, Color color) {
    Node* n = parent->CreateChild(name);
    auto* l = n->AddComponent<Label>(text, size);
    l->SetColor(color);
    return l;
}

// pos runs from the parent's centre with y growing downwards. The close button at {0, 290} in a
// panel 760 high has its centre at 380 + 290 = 670 from the top, so at 100 high it ends at 720,
// inside the panel.
Button* AddButton(Node* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
                  const char* sound) {
    Node* n = parent->CreateChild(name);
    n->Place({0.5f, 0.5f}, pos, size);
    auto* img = n->AddComponent<Image>(Resources::SpriteFromSvg("showcase_button", kButtonSvg));
    auto* b = n->AddComponent<Button>();
    b->targetGraphic = img;
    n->AddComponent<PlaySoundOnButtonClick>()->soundClipToPlayAsString = sound;
    Label* l = AddLabel(n, "Text", "<b>" + text + "</b>", 30, Color::Rgb(0xfff4e6));
    l->node()->Stretch();
    // Lifts the text towards the centre of the button's face, which lies slightly above the centre
    // of the whole image.
    l->node()->anchoredPosition = {0, -4};
    return b;
}
} // namespace

void FrameworkShowcase::Register(SceneManager& scenes) {
    scenes.RegisterScene(kSceneName, [](Scene& scene) {
        Node* root = scene.CreateRoot("Showcase");
        root->Stretch();
        auto* group = root->AddComponent<CanvasGroup>();
        group->alpha = 0.0f;

        Node* bg = root->CreateChild("Backdrop");
        bg->Stretch();
        bg->AddComponent<Image>(Resources::SpriteFromSvg("showcase_backdrop", kBackdropSvg))->raycastTarget = false;

        Label* title = AddLabel(root, "Title", "<b>KORVANE</b>", 96, Color::Rgb(0xf0e6d2));
        // Anchored to the top centre, the blocks stack downwards without overlapping: title 130 to
        // 260, subtitle 262 to 312, emblem 390 to 690, panel 750 to 1000.
        title->node()->Place({0.5f, 0}, {0, 130}, {680, 130});
        Label* sub = AddLabel(root, "Subtitle", "survivors against the Ashgrid", 32, Color::Rgb(0xc9a86a));
        sub->node()->Place({0.5f, 0}, {0, 262}, {680, 50});

        Node* emblem = root->CreateChild("Emblem");
        emblem->Place({0.5f, 0}, {0, 390}, {300, 300});
        emblem->AddComponent<Image>(Resources::SpriteFromSvg("showcase_emblem", kEmblemSvg))->raycastTarget = false;

        Node* panel = root->CreateChild("BriefingPanel");
        panel->Place({0.5f, 0}, {0, 750}, {620, 250});
        panel->AddComponent<Image>(Resources::SpriteFromSvg("showcase_panel", kPanelSvg))->raycastTarget = false;
        Label* briefing = AddLabel(panel, "Briefing", kBriefing, 30, Color::Rgb(0xe9e4da));
        briefing->node()->Stretch(28);
        briefing->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
        briefing->SetAutoSize(true, 18, 30);
        auto* typewriter = panel->AddComponent<RichTextTypewriter>();
        typewriter->sourceText = briefing;

        Button* open = AddButton(root, "OpenButton", "SUPPLY REPORT", {0, 470}, {400, 110}, "button_supplies");

        // The supply report: a modal screen above everything else, hidden until pushed.
        Node* modal = scene.CreateRoot("Modal", false);
        modal->drawLayer = 10;
        modal->Stretch();
        auto* modalGroup = modal->AddComponent<CanvasGroup>();
        Node* dim = modal->CreateChild("Dim");
        dim->Stretch(-120);  // still covers the screen while the frame grows in
        dim->AddComponent<Image>(Color{0, 0, 0, 160});  // catches taps meant for the screen behind
        Node* mp = modal->CreateChild("Panel");
        mp->Place({0.5f, 0.5f}, {0, 0}, {620, 760});
        mp->AddComponent<Image>(Resources::SpriteFromSvg("showcase_modal", kModalSvg));
        Label* header = AddLabel(mp, "Header", "", 40, Color::Rgb(0xf0e6d2));
        header->node()->Place({0.5f, 0}, {0, 16}, {560, 84});
        Label* body = AddLabel(mp, "Body", "", 30, Color::Rgb(0xe9e4da));
        body->node()->Place({0.5f, 0}, {0, 160}, {540, 380});
        body->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
        Button* close = AddButton(mp, "CloseButton", "CLOSE", {0, 290}, {300, 100}, "button_cancel");
        auto* frame = modal->AddComponent<Modal>();
        // Must name the same value that OpenModal pushes, so both use kShowcaseReportModal.
        frame->myModalNameAsString = EnumNameString(kShowcaseReportModal);
        frame->modalHeaderName = "<b>Supply report</b>";
        frame->modalHeaderText = header;
        // On a 720 by 1280 screen the dim layer is 960 by 1520; at the starting scale of 0.9 that
        // is still 864 by 1368, so the screen stays covered.
        frame->introScale = {0.9f, 0.9f};
        frame->outroScale = {0.9f, 0.9f};
        modal->AddComponent<ShowcaseSupplyReport>()->report = body;

        // The manager's node is switched on only after maModals is filled, so it does not become
        // active with an empty list.
        Node* modalManagerNode = scene.CreateRoot("ModalManager", false);
        auto* modals = modalManagerNode->AddComponent<ModalManager>();
        modals->maModals = {frame};
        modalManagerNode->SetActive(true);

        // The fields are filled after the component has been added, so work that needs them
        // belongs in Start, not in a creation hook.
        auto* sc = root->AddComponent<FrameworkShowcase>();
        sc->screenGroup = group;
        sc->briefing = briefing;
        sc->openButton = open;
        sc->typewriter = typewriter;
        sc->modal = modal;
        sc->modalFrame = frame;
        sc->modalGroup = modalGroup;
        sc->modalPanel = mp;
        sc->closeButton = close;
    });
}

// Reads everything afresh on each call and keeps nothing in between. Without a store it says so in
// words, rather than showing zeros as if they were real counts.
void ShowcaseSupplyReport::RefreshOnEachEntry() {
    if (report == nullptr) return;
    UserData* store = UserDataManager::UserDataInstance();
    if (store == nullptr) {
        report->SetText("<color=#c9a86a>No camp records yet.</color>");
        return;
    }
    int idle = 0, working = 0;
    if (auto replicators = store->replicators_replicatorList()) {
        for (const auto& r : *replicators) {
            // A null entry is left out of both counts, and any state but idle counts as working:
            // two idle, one busy and one null entry read as 2 of 3.
            if (!r) continue;
            if (r->replicatorState() == Replicator::ReplicatorState::eIdle) ++idle;
            else ++working;
        }
    }
    const int troops = CardDB::MyCardsByType_alive_Count(CardType::Troop);
    const int ready = int(CardDB::GetAvailableTroops().size());
    report->SetText("Supplies: <b>" + std::to_string(store->thePlayer_supplies()) + "</b>\nTroops ready: <b>" +
                    std::to_string(ready) + "</b> of " + std::to_string(troops) + "\nReplicators idle: <b>" +
                    std::to_string(idle) + "</b> of " + std::to_string(idle + working) +
                    "\n\n<color=#c9a86a>Each new day costs one supply for every free troop.</color>");
}

void FrameworkShowcase::Start() {
    if (openButton) openButton->onClick.Add(this, [this] { OpenModal(); });
    if (closeButton) closeButton->onClick.Add(this, [this] { CloseModal(); });
    // Copied once, before Intro calls TypeText; a later change to this component's field does not
    // reach the typewriter.
    if (typewriter) typewriter->secondsBetweenChars = secondsBetweenChars;
    StartSequence(Intro());
}

Sequence FrameworkShowcase::Intro() {
    // From black through the full-screen fade when it is there, else by the screen's own group.
    if (auto* fades = HUDFullscreenFadeManager::Instance(); fades && !fades->fades.empty()) {
        // Black goes up before the group turns visible, with no wait between, so the finished
        // screen is not seen ahead of the fade.
        fades->RequestFullscreen(eFadeColor::eBlack);
        if (screenGroup) screenGroup->alpha = 1.0f;
        fades->FadeToClear(eFadeColor::eBlack, fadeInSeconds);
    } else if (screenGroup) {
        Tweens::Fade(screenGroup, 1.0f, fadeInSeconds).SetEase(Ease::eQuadOut);
    }
    // Typing starts in the last quarter of the fade: with 0.8 seconds the wait is 0.6, so 0.2 of
    // fading is left.
    co_await Seconds{fadeInSeconds * 0.75};
    if (!typewriter) co_return;
    typewriter->TypeText();
    // The typewriter is tested again because it may go away during the wait; the sequence then
    // ends instead of hanging, and _typed is set in that case too.
    co_await Until{[this] { return !typewriter || !typewriter->typing(); }};
    _typed = true;
}

// Being on top of the stack is not enough: the group must also be interactable, so a frame that is
// up but not taking input counts as not showing.
bool FrameworkShowcase::modalShowing() const {
    auto* modals = ModalManager::Instance();
    return modals && modalFrame && modals->topModal() == modalFrame && modalGroup && modalGroup->interactable;
}

void FrameworkShowcase::OpenModal() {
    if (auto* modals = ModalManager::Instance()) modals->PushModal(kShowcaseReportModal);
}

void FrameworkShowcase::CloseModal() {
    auto* modals = ModalManager::Instance();
    // PopModal is not told which screen to remove, so this check keeps a late tap on CLOSE from
    // removing another one.
    if (modals && modals->topModal() == modalFrame) modals->PopModal();
}

} // namespace korvane
