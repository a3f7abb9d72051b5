/*
 * Reads the live node tree on request and reports which controls and texts are on the screen. The
 * queries share one path: Walk goes down from each root, Visible filters the nodes, and
 * ControlHandler and Usable judge what can be pressed. Whether a touch arrives is asked of Input,
 * by querying a press at the control's centre and comparing handlers. The results hold raw node
 * and component pointers, so they describe the tree at the time of the call and should be fetched
 * again after it changes.
 */
#include "shell/driver/UiInspector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/UiProbes.h"

namespace korvane {

namespace {
// The control kinds a player taps by name; scroll views are areas, not controls.
Component* ControlHandler(const Node* node) {
    // The first match in component order wins. Its pointer is the identity that the reached test
    // compares, so a node counts as one control even when it carries two such components.
    for (auto& c : node->components()) {
        if (!c->IsActiveAndEnabled() || !c->HandlesPointer()) continue;
        if (dynamic_cast<Button*>(c.get()) || dynamic_cast<InputField*>(c.get()) || dynamic_cast<Slider*>(c.get()))
            return c.get();
    }
    return nullptr;
}

bool Usable(Component* handler) {
    // The groups above the node are asked first, then the control's own flag. A slider has no flag
    // tested here, so its groups alone decide.
    if (!handler || !CanvasGroup::EffectiveInteractable(handler->node())) return false;
    if (auto* b = dynamic_cast<Button*>(handler)) return b->IsInteractable();
    if (auto* f = dynamic_cast<InputField*>(handler)) return f->interactable;
    return true;
}

void CollectCaption(const Node* node, std::string& out) {
    // A hidden node drops its whole subtree from the caption. Texts are joined depth first with
    // one blank: labels "Buy" and "20" give "Buy 20".
    if (!UiInspector::Visible(node)) return;
    if (auto* l = node->GetComponent<Label>()) {
        std::string s = UiInspector::ShownText(*l);
        if (!s.empty()) {
            if (!out.empty()) out += ' ';
            out += s;
        }
    }
    for (auto& ch : node->children()) CollectCaption(ch.get(), out);
}

template <class Visit>
void Walk(Node* node, const Visit& visit) {
    // An inactive or dying node ends the descent. Visible is left to the visitor, because a
    // container with no size of its own can still hold children that show.
    if (!node->activeInHierarchy() || node->pendingDestroy()) return;
    visit(node);
    for (auto& ch : node->children()) Walk(ch.get(), visit);
}

void SortReadingOrder(std::vector<UiInspector::Control>& v) {
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.centre.y - b.centre.y) > 4.0f) return a.centre.y < b.centre.y;
        return a.centre.x < b.centre.x;
    });
}
} // namespace

bool UiInspector::Visible(const Node* node) {
    if (!node || !node->activeInHierarchy() || node->pendingDestroy()) return false;
    if (CanvasGroup::EffectiveAlpha(node) <= 0.02f) return false;
    RectF b = node->ScreenBounds();
    if (b.w <= 0.5f || b.h <= 0.5f) return false;
    const RectF screen{0, 0, float(Renderer::kLogicalWidth), float(Renderer::kLogicalHeight)};
    // The centre decides, not the overlap: a node 100 wide at x = -40 has its centre at 10 and can
    // count, while at x = -60 the centre is at -10 and it does not. The scroll view test below
    // uses the same point.
    Vec2 c{b.x + b.w / 2, b.y + b.h / 2};
    if (!screen.Contains(c)) return false;
    // Outside the viewport of a scroll view above it: scrolled out of sight.
    for (const Node* p = node->parent(); p; p = p->parent())
        if (auto* sv = p->GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled() && sv->clips)
            if (!p->ContainsScreenPoint(c)) return false;
    return true;
}

std::string UiInspector::PathOf(const Node* node) {
    std::string path;
    // Climbs from the node to its root and puts each name in front, so the root comes first. A
    // null node gives an empty path.
    for (const Node* n = node; n; n = n->parent()) path = n->name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::string UiInspector::ShownText(const Label& label) {
    std::string plain;
    for (const auto& run : RichText::Parse(label.text())) plain += run.text;
    // The limit counts code points of the text without markup, not bytes, so a multi-byte
    // character is not cut in half. "Hello" with a limit of 3 gives "Hel", and a negative limit
    // gives nothing.
    int limit = label.maxVisibleCharacters();
    if (limit < RichText::CodePoints(plain)) plain = RichText::FirstCodePoints(plain, std::max(0, limit));
    return plain;
}

std::vector<UiInspector::Control> UiInspector::Controls() const {
    std::vector<Control> out;
    Input& input = _engine.input();
    for (Node* root : _engine.Roots())
        Walk(root, [&](Node* n) {
            Component* h = ControlHandler(n);
            if (!h || !Visible(n)) return;
            Control c;
            c.node = n;
            c.handler = h;
            c.name = n->name();
            c.path = PathOf(n);
            c.bounds = n->ScreenBounds();
            Vec2 s = n->RectSize();
            // Taken from the node's own rectangle through its transform; this is the point the
            // press query below tests.
            c.centre = n->LocalToScreen().Apply({s.x / 2, s.y / 2});
            c.usable = Usable(h);
            // Compares handlers, not nodes: if something in front answers the press, the pointers
            // differ and the control is not reached.
            c.reached = input.QueryPress(c.centre).handler == h;
            CollectCaption(n, c.caption);
            out.push_back(std::move(c));
        });
    SortReadingOrder(out);
    return out;
}

std::vector<UiInspector::Control> UiInspector::ControlsNamed(const std::string& name) const {
    std::vector<Control> all = Controls(), out;
    for (auto& c : all)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<UiInspector::Text> UiInspector::Texts() const {
    std::vector<Text> out;
    for (Node* root : _engine.Roots())
        Walk(root, [&](Node* n) {
            auto* l = n->GetComponent<Label>();
            if (!l || !l->IsActiveAndEnabled() || !Visible(n)) return;
            std::string shown = ShownText(*l);
            if (shown.empty()) return;
            out.push_back({n, PathOf(n), shown, n->ScreenBounds(), CanvasGroup::EffectiveAlpha(n)});
        });
    return out;
}

std::vector<std::string> UiInspector::TappableNames() const {
    std::vector<std::string> names;
    // Names keep the order of Controls. A name shared by several controls is listed once, as soon
    // as one of them is both usable and reached.
    for (auto& c : Controls())
        if (c.usable && c.reached && std::find(names.begin(), names.end(), c.name) == names.end())
            names.push_back(c.name);
    return names;
}

std::string UiInspector::FrontModalName() {
    auto* modals = ModalManager::Instance();
    Modal* top = modals ? modals->topModal() : nullptr;
    return top ? EnumNameString(top->myModalName()) : std::string();
}

std::string UiInspector::ActiveTabName() {
    // The probe is a callable that may not be set; the tab name is then empty.
    auto& probe = UiProbes::ActiveTabName();
    return probe ? probe() : std::string();
}

std::string UiInspector::ShownOverlayName() { return EnumNameString(FTUEHooks::ShownOverlay()); }

std::string UiInspector::DumpJson() const {
    using nlohmann::ordered_json;
    ordered_json doc;
    doc["frontModal"] = FrontModalName();
    doc["activeTab"] = ActiveTabName();
    doc["tutorialOverlay"] = ShownOverlayName();
    ordered_json nodes = ordered_json::array();
    Input& input = _engine.input();
    for (Node* root : _engine.Roots())
        Walk(root, [&](Node* n) {
            if (!Visible(n)) return;
            ordered_json e;
            e["path"] = PathOf(n);
            e["name"] = n->name();
            if (auto* l = n->GetComponent<Label>()) e["text"] = ShownText(*l);
            RectF b = n->ScreenBounds();
            e["rect"] = {std::lround(b.x), std::lround(b.y), std::lround(b.w), std::lround(b.h)};
            // Rounded to hundredths, so 0.456 is written as about 0.46.
            e["alpha"] = std::round(CanvasGroup::EffectiveAlpha(n) * 100.0f) / 100.0f;
            e["interactable"] = CanvasGroup::EffectiveInteractable(n);
            if (Component* h = ControlHandler(n)) {
                // The same centre as in Controls, so both give the same answer for a control.
                // Nodes without a handler get none of these three keys.
                Vec2 s = n->RectSize();
                Vec2 c = n->LocalToScreen().Apply({s.x / 2, s.y / 2});
                e["control"] = h->TypeName();
                e["usable"] = Usable(h);
                e["reached"] = input.QueryPress(c).handler == h;
            }
            nodes.push_back(std::move(e));
        });
    doc["nodes"] = std::move(nodes);
    return doc.dump(1);
}

} // namespace korvane
