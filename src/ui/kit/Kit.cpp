/*
 * Builds the themed node trees that screens are made of: a maker creates a child under the given
 * parent, adds platform components and hands back the part a caller goes on to adjust. Text sizes
 * and colours come from Theme, sprite names often from SpriteFor, and SliceFor derives the stretch
 * borders from the name. Larger pieces use smaller ones, so a change to Text also reaches buttons,
 * plaques and modal headers.
 */
#include "ui/kit/Kit.h"

#include "audio/PlaySoundOnButtonClick.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Slider.h"
#include "ui/FontFitter.h"
#include "ui/Modal.h"

namespace korvane {

namespace {
// The family the game sets its text in; a class's weight is the label's own.
constexpr const char* kRegularFont = "DejaVuSans";

// Most branches match the start of the name (rfind at position 0), so "ui_panel_inset" gets the
// same borders of 32 as "ui_panel". A name without a branch, such as "ui_header_bar", leaves the
// slice as the Image had it, so a new stretched sprite needs a known prefix or a branch here.
void SliceFor(Image* image, const char* sprite) {
    const std::string s = sprite;
    if (s.rfind("ui_button", 0) == 0) image->slice = {52, 0, 52, 0};
    else if (s == "ui_plaque") image->SetSlice(20);
    else if (s == "ui_divider") image->slice = {60, 0, 60, 0};
    else if (s.rfind("ui_tab", 0) == 0) image->SetSlice(28);
    else if (s.rfind("ui_panel", 0) == 0) image->SetSlice(32);
    else if (s == "ui_slider_track" || s == "ui_slider_fill") image->slice = {12, 0, 12, 0};
}
} // namespace

const char* Kit::SpriteFor(ButtonStyle style) {
    switch (style) {
    case ButtonStyle::ePrimary: return "ui_button_primary";
    case ButtonStyle::eSecondary: return "ui_button_secondary";
    case ButtonStyle::eDanger: return "ui_button_danger";
    case ButtonStyle::eGhost: return "ui_button_ghost";
    }
    // Reached only by a value outside the enum; with no default label, compilers can warn about a
    // style that lacks a case.
    return "ui_button_primary";
}

const char* Kit::SpriteFor(PanelStyle style) {
    switch (style) {
    case PanelStyle::eRaised: return "ui_panel";
    case PanelStyle::eInset: return "ui_panel_inset";
    case PanelStyle::eCard: return "ui_panel_card";
    case PanelStyle::eHeaderBar: return "ui_header_bar";
    case PanelStyle::eFooterBar: return "ui_footer_bar";
    case PanelStyle::ePlaque: return "ui_plaque";
    }
    return "ui_panel";
}

// The class decides the font size range: eTitle may shrink from 44 to 26.4. Callers that want
// another rect than the parent's set it on label->node() afterwards, as MakeButton and Plaque do.
Label* Kit::Text(Node* parent, const std::string& name, TextClass cls, const std::string& text) {
    Node* n = parent->CreateChild(name);
    n->Stretch();
    auto* label = n->AddComponent<Label>(text, Theme::FontSize(cls));
    label->SetFont(kRegularFont);
    label->SetBold(Theme::Bold(cls));
    label->SetColor(Theme::TextColor(cls));
    label->SetAutoSize(true, Theme::MinFontSize(cls), Theme::FontSize(cls));
    // The class's number is passed on as the fitter size, so the values of TextClass and
    // FontFitterSize must stay in step.
    n->AddComponent<FontFitter>()->fontFitterSize = FontFitterSize(int(cls));
    return label;
}

void Kit::SetPlainText(Label* label, const std::string& text) {
    if (!label) return;
    // Markup goes off before the text goes in, so typed text is never set with markup still on.
    label->SetPlainText(true);
    label->SetText(text);
}

Button* Kit::MakeButton(Node* parent, const std::string& operationName, const std::string& caption,
                        ButtonStyle style, const std::string& sound) {
    Node* n = parent->CreateChild(operationName);
    n->size = {300, Theme::kButtonHeight};
    auto* face = n->AddComponent<Image>();
    face->SetSpriteByName(SpriteFor(style));
    SliceFor(face, SpriteFor(style));
    auto* button = n->AddComponent<Button>();
    button->targetGraphic = face;
    n->AddComponent<PlaySoundOnButtonClick>()->soundClipToPlayAsString = sound;
    // CaptionOf looks the caption up by the child name "Text", so the two must change together.
    Label* text = Text(n, "Text", TextClass::eButton, caption);
    text->SetAllCaps(true);  // every button speaks in capitals, whatever its text's case
    text->SetWrap(false);    // on one line, a long caption set a little smaller
    text->node()->Stretch(12);
    text->node()->anchoredPosition = {0, -3};  // optical centre above the drop edge
    // Has to follow the call to Text, which sets the class colour (kBone for eButton).
    if (style == ButtonStyle::eGhost) text->SetColor(Theme::kBrass);
    return button;
}

// Null for a null button, one without a node or one without a "Text" child, so callers must check.
Label* Kit::CaptionOf(const Button* button) {
    if (!button || !button->node()) return nullptr;
    Node* text = button->node()->Find("Text");
    return text ? text->GetComponent<Label>() : nullptr;
}

Button* Kit::TouchArea(Node* parent, const std::string& operationName, const std::string& sound) {
    Node* n = parent->CreateChild(operationName);
    n->Stretch();
    n->AddComponent<Image>(Color::Clear());
    auto* button = n->AddComponent<Button>();
    button->pressedScale = 0.98f;
    // An empty sound name makes a silent area, while MakeButton adds the sound component whatever
    // the name.
    if (!sound.empty()) n->AddComponent<PlaySoundOnButtonClick>()->soundClipToPlayAsString = sound;
    return button;
}

// The slider's node is 64 tall and takes the touches, while the bar is 24 and the knob 56. Track,
// fill and knob switch off raycastTarget so that a drag starting on them still reaches the slider
// itself.
Slider* Kit::MakeSlider(Node* parent, const std::string& operationName) {
    Node* n = parent->CreateChild(operationName);
    n->size = {400, 64};
    auto* hit = n->AddComponent<Image>(Color::Clear());  // the whole height takes the finger
    (void)hit;
    // The bar is as tall as the track; the fill grows inside it from the left.
    Node* bar = n->CreateChild("Bar");
    bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->size = {0, 24};
    Node* track = bar->CreateChild("Track");
    track->Stretch();
    auto* trackImage = track->AddComponent<Image>();
    trackImage->SetSpriteByName("ui_slider_track");
    trackImage->raycastTarget = false;
    SliceFor(trackImage, "ui_slider_track");
    Node* fill = bar->CreateChild("Fill");
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->SetSpriteByName("ui_slider_fill");
    fillImage->raycastTarget = false;
    SliceFor(fillImage, "ui_slider_fill");
    Node* knob = n->CreateChild("Handle");
    knob->size = {56, 56};
    auto* knobImage = knob->AddComponent<Image>();
    knobImage->SetSpriteByName("ui_slider_handle");
    knobImage->raycastTarget = false;
    auto* slider = n->AddComponent<Slider>();
    slider->fill = fill;
    slider->handle = knob;
    return slider;
}

Node* Kit::Panel(Node* parent, const std::string& name, PanelStyle style) {
    Node* n = parent->CreateChild(name);
    auto* image = n->AddComponent<Image>();
    image->SetSpriteByName(SpriteFor(style));
    SliceFor(image, SpriteFor(style));
    return n;
}

Node* Kit::Divider(Node* parent, const std::string& name) {
    Node* n = parent->CreateChild(name);
    n->SetAnchors({0, 0.5f}, {1, 0.5f});
    n->size = {0, 12};
    auto* image = n->AddComponent<Image>();
    image->SetSpriteByName("ui_divider");
    image->raycastTarget = false;
    SliceFor(image, "ui_divider");
    return n;
}

Label* Kit::Plaque(Node* parent, const std::string& name, const std::string& text, TextClass cls) {
    Node* plate = Panel(parent, name, PanelStyle::ePlaque);
    // Panel leaves raycastTarget alone; it goes off here so that a plaque does not catch touches
    // meant for what lies beneath.
    plate->GetComponent<Image>()->raycastTarget = false;
    Label* label = Text(plate, "Text", cls, text);
    label->node()->Stretch(10);
    return label;
}

Image* Kit::Picture(Node* parent, const std::string& name, const std::string& spriteName) {
    Node* n = parent->CreateChild(name);
    auto* image = n->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    if (!spriteName.empty()) image->SetSpriteByName(spriteName);
    return image;
}

Image* Kit::Backdrop(Node* parent, const std::string& spriteName) {
    Node* n = parent->CreateChild("Backdrop");
    n->Stretch();
    n->SetAsFirstSibling();
    auto* image = n->AddComponent<Image>();
    image->SetSpriteByName(spriteName);
    return image;
}

// Asks for the full logical screen size, which Backdrop fills under a full-screen parent. If the
// sprite does not load, nothing starts.
void Kit::PrefetchFullScreenBackdrop(Engine& engine, const std::string& spriteName) {
    if (auto sprite = Resources::LoadSprite(spriteName))
        sprite->PrefetchScaled(engine.renderer(), float(Renderer::kLogicalWidth), float(Renderer::kLogicalHeight), 1.0f);
}

// The tree is root, then Dim and Panel, with HeaderArea and Body inside Panel. Root stays inactive
// throughout, so the frame's fields are filled before it wakes. panelSize has no effect when
// fullScreen is true.
ModalScreenParts Kit::ModalScreen(Node* modalLayer, eModals name, const std::string& headerText, Vec2 panelSize,
                                  bool fullScreen) {
    ModalScreenParts parts;
    // Made inactive so the frame wakes when the modal manager first activates it.
    Node* root = modalLayer->CreateChild(EnumNameString(name), false);
    root->Stretch();
    root->AddComponent<CanvasGroup>();
    parts.root = root;

    // The cover reaches past the screen's edges, so it still covers while the frame grows in.
    Node* dim = root->CreateChild("Dim");
    // With 200 more on each side, the cover of a 720 by 1280 screen is 1120 by 1680; at the intro
    // scale of 0.92 that is still about 1030 by 1546.
    dim->Stretch(-200);
    dim->AddComponent<Image>(Theme::kDim);

    Node* panel;
    if (fullScreen) {
        panel = root->CreateChild("Panel");
        panel->Stretch();
        Backdrop(panel);
    } else {
        panel = Panel(root, "Panel", PanelStyle::eRaised);
        panel->Place({0.5f, 0.5f}, {0, 0}, panelSize);
    }
    parts.panel = panel;

    Node* headerArea = panel->CreateChild("HeaderArea");
    headerArea->SetAnchors({0, 0}, {1, 0});
    headerArea->pivot = {0.5f, 0};
    headerArea->anchoredPosition = {0, fullScreen ? 40.0f : 8.0f};
    headerArea->size = {-2 * Theme::kPad, Theme::kHeaderHeight};
    parts.header = Text(headerArea, "Header", TextClass::eTitle, headerText);
    Node* rule = Divider(headerArea, "HeaderRule");
    rule->SetAnchors({0, 1}, {1, 1});
    rule->pivot = {0.5f, 0.5f};
    rule->size = {0, 12};
    rule->anchoredPosition = {0, 0};

    Node* body = panel->CreateChild("Body");
    // Repeats the header's offset of 40 or 8, so change both together: 40 + 104 + 16 = 160 full
    // screen, 8 + 104 + 16 = 128 in a panel.
    const float top = (fullScreen ? 40.0f : 8.0f) + Theme::kHeaderHeight + Theme::kGap;
    body->SetAnchors({0, 0}, {1, 1});
    body->pivot = {0.5f, 0};
    body->anchoredPosition = {0, top};
    // Between stretched anchors a negative size is an inset: a 660 by 1000 panel leaves a body of
    // 604 by 844, the height being 1000 - (128 + 28).
    body->size = {-2 * Theme::kPad, -(top + Theme::kPad)};
    parts.body = body;

    auto* frame = root->AddComponent<Modal>();
    frame->myModalNameAsString = EnumNameString(name);
    frame->modalHeaderName = headerText;
    frame->modalHeaderText = parts.header;
    // A panel starts smaller and grows, but a full-screen one starts larger, since a smaller start
    // would leave its edges short of the screen's.
    frame->introScale = fullScreen ? Vec2{1.04f, 1.04f} : Vec2{0.92f, 0.92f};
    frame->outroScale = frame->introScale;
    parts.frame = frame;
    return parts;
}

// Anchors and pivot sit on the parent's bottom edge, so a larger height grows the row upward. Two
// buttons of MakeButton's width and one gap need 300 + 16 + 300 = 616.
Node* Kit::ButtonRow(Node* parent, const std::string& name, float height) {
    Node* row = parent->CreateChild(name);
    row->SetAnchors({0, 1}, {1, 1});
    row->pivot = {0.5f, 1};
    row->anchoredPosition = {0, 0};
    row->size = {0, height};
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->spacing = Theme::kGap;
    layout->centerRow = true;
    layout->controlChildHeight = true;
    return row;
}

} // namespace korvane
