#include "screens/camp/Modal_Settings_Credits.h"

#include <algorithm>
#include <sstream>

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
constexpr float kTitleRow = 56, kNameRow = 44, kSectionGap = 36;

// One column of credits from the strings table: "# Title" lines head a section, other lines
// are names. Returns the column's height.
float BuildColumn(Node* column, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    float y = kSectionGap;
    int n = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const bool title = line[0] == '#';
        if (title && y > kSectionGap) y += kSectionGap;
        std::string shown = title ? line.substr(line.find_first_not_of("# ")) : line;
        Label* l = Kit::Text(column, "Line" + std::to_string(n++), title ? TextClass::eHeader : TextClass::eBody, shown);
        l->node()->SetAnchors({0, 0}, {1, 0});
        l->node()->pivot = {0.5f, 0};
        l->node()->anchoredPosition = {0, y};
        l->node()->size = {0, title ? kTitleRow : kNameRow};
        y += title ? kTitleRow : kNameRow;
    }
    return y + kSectionGap;
}
} // namespace

Modal* Modal_Settings_Credits::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eSettings_Credits, Strings::Get("credits.header"), {660, 1100});
    Node* view = Kit::Panel(parts.body, "Roll", PanelStyle::eInset);
    view->SetAnchors({0, 0}, {1, 1});
    view->pivot = {0.5f, 0};
    view->anchoredPosition = {0, 0};
    view->size = {0, -(Theme::kButtonHeight + Theme::kGap)};
    auto* scroll = view->AddComponent<ScrollView>();
    Node* content = view->CreateChild("Content");
    content->SetAnchors({0, 0}, {1, 0});
    content->pivot = {0.5f, 0};
    scroll->content = content;
    // Two copies of the column, one under the other: when the second reaches the top, the
    // roll jumps back by one column and nothing seems to move.
    const std::string text = Strings::Get("credits.text");
    Node* first = content->CreateChild("Credits");
    Node* second = content->CreateChild("CreditsCopy");
    float h = BuildColumn(first, text);
    BuildColumn(second, text);
    for (Node* c : {first, second}) {
        c->SetAnchors({0, 0}, {1, 0});
        c->pivot = {0.5f, 0};
        c->size = {0, h};
    }
    first->anchoredPosition = {0, 0};
    second->anchoredPosition = {0, h};
    content->size = {0, 2 * h};

    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::ePrimary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    auto* body = parts.root->AddComponent<Modal_Settings_Credits>();
    body->drivenScrollRect = scroll;
    body->drivenContent = content;
    body->columnHeight = h;
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_Settings_Credits::Start() {
    ScrollView* sv = drivenScrollRect.get();
    if (!sv) return;
    const float h = columnHeight;
    const float v = sv->node()->RectSize().y;
    // The scroll view hangs its content from its top-left corner with the size given here:
    // the roll is as wide as the view, or its names have no width to be drawn in.
    if (Node* content = drivenContent.get()) content->size.x = sv->node()->RectSize().x;
    resetNormalizedPos = (2 * h - v) > 0 ? 1.0f - h / (2 * h - v) : 0.0f;
}

float Modal_Settings_Credits::RollPosition() const {
    ScrollView* sv = drivenScrollRect.get();
    return sv ? 1.0f - sv->normalizedPosition().y : 1.0f;
}

void Modal_Settings_Credits::SetRollPosition(float position) {
    if (ScrollView* sv = drivenScrollRect.get()) sv->SetNormalizedPosition({0, 1.0f - position});
}

void Modal_Settings_Credits::Update(float deltaSeconds) {
    float speed = timeForRoll <= 0.1f ? -0.1f : -(1.0f - resetNormalizedPos) / timeForRoll;
    float position = RollPosition();
    if (bRefresh) {
        position = 1.0f;
        bRefresh = false;
    }
    position += speed * std::min(deltaSeconds, 0.1f);
    if (resetNormalizedPos < 1.0f)
        while (position < resetNormalizedPos) position += 1.0f - resetNormalizedPos;
    SetRollPosition(position);
}

void Modal_Settings_Credits::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
