/*
 * Records a node tree as lists of functions and replays them later. A call in a chain only queues
 * work: rect and component settings go to `_steps`, while label styling, tints and binds go to
 * `_afterChildren`. MakeUnder or MakeRoot then creates the node and hands it to Finish, which runs
 * the first list, makes the children and runs the second. Making leaves the blueprint itself
 * unchanged.
 */
#include "platform/NodeBlueprint.h"

#include "core/Utility.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ContentSizeFitter.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/LayoutGroup.h"

namespace korvane {

// Rect calls are steps replayed in the order written, so where two set the same field the later
// one wins.
NodeBlueprint& NodeBlueprint::Stretch(float inset) {
    return With([inset](Node* n) { n->Stretch(inset); });
}
NodeBlueprint& NodeBlueprint::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    return With([=](Node* n) { n->Place(anchor, position, size); });
}
NodeBlueprint& NodeBlueprint::Anchors(Vec2 min, Vec2 max) {
    return With([=](Node* n) { n->SetAnchors(min, max); });
}
NodeBlueprint& NodeBlueprint::Size(Vec2 size) {
    return With([=](Node* n) { n->size = size; });
}
NodeBlueprint& NodeBlueprint::Position(Vec2 anchoredPosition) {
    return With([=](Node* n) { n->anchoredPosition = anchoredPosition; });
}
NodeBlueprint& NodeBlueprint::Pivot(Vec2 pivot) {
    return With([=](Node* n) { n->pivot = pivot; });
}
// Takes effect at the end of Finish, so its place in the chain does not matter.
NodeBlueprint& NodeBlueprint::Inactive() {
    _active = false;
    return *this;
}

NodeBlueprint& NodeBlueprint::Group(float alpha) {
    return Add<CanvasGroup>([alpha](CanvasGroup& g) { g.alpha = alpha; });
}
NodeBlueprint& NodeBlueprint::Column(float spacing, float padding) {
    return Add<VerticalLayout>([=](VerticalLayout& l) {
        l.spacing = spacing;
        l.paddingTop = l.paddingBottom = l.paddingLeft = l.paddingRight = padding;
    });
}
NodeBlueprint& NodeBlueprint::Row(float spacing, float padding) {
    return Add<HorizontalLayout>([=](HorizontalLayout& l) {
        l.spacing = spacing;
        l.paddingTop = l.paddingBottom = l.paddingLeft = l.paddingRight = padding;
    });
}
// No configure function is given, so the fitter keeps its own default modes.
NodeBlueprint& NodeBlueprint::FitHeight() { return Add<ContentSizeFitter>(); }
NodeBlueprint& NodeBlueprint::FitSize() {
    return Add<ContentSizeFitter>(
        [](ContentSizeFitter& f) { f.horizontalFit = f.verticalFit = ContentSizeFitter::FitMode::ePreferredSize; });
}

namespace {
// The label a text-ish blueprint means: its own, else its caption's.
Label* LabelOf(Node* n) { return n->GetComponentInChildren<Label>(); }
} // namespace

// Queued for after the children because a Pressable's label sits in its caption child, which does
// not exist while `_steps` run. The style is captured by value, so a temporary will do. With no
// label found, nothing happens.
NodeBlueprint& NodeBlueprint::Style(const TextStyle& style) {
    _afterChildren.push_back([style](Node* n) {
        Label* l = LabelOf(n);
        if (!l) return;
        l->SetFontSize(style.size);
        l->SetColor(style.color);
        l->SetAlignment(style.hAlign, style.vAlign);
        // `size` becomes the upper bound: a minimum of 18 with a size of 32 lets the text range
        // from 18 to 32.
        if (style.autoSizeMin > 0) l->SetAutoSize(true, style.autoSizeMin, style.size);
    });
    return *this;
}
NodeBlueprint& NodeBlueprint::PlainText() {
    _afterChildren.push_back([](Node* n) {
        if (Label* l = LabelOf(n)) l->SetPlainText(true);
    });
    return *this;
}
// Looks at the node alone, not its children, unlike Style: on a Pressable it colours the picture
// and leaves the caption as it was.
NodeBlueprint& NodeBlueprint::Tint(Color color) {
    _afterChildren.push_back([color](Node* n) {
        if (Label* l = n->GetComponent<Label>()) l->SetColor(color);
        else if (Image* i = n->GetComponent<Image>()) i->color = color;
    });
    return *this;
}

// The step runs when the node is made, not here, so whatever it captures by reference must live
// until then.
NodeBlueprint& NodeBlueprint::With(std::function<void(Node*)> step) {
    _steps.push_back(std::move(step));
    return *this;
}
// The children are copied in, so later changes to the originals have no effect. Repeated calls
// append.
NodeBlueprint& NodeBlueprint::Children(std::initializer_list<NodeBlueprint> children) {
    _children.insert(_children.end(), children.begin(), children.end());
    return *this;
}

// A child is finished completely, its binds included, before the parent's `_afterChildren` run, so
// those may use refs bound further down.
void NodeBlueprint::Finish(Node* n) const {
    for (const auto& step : _steps) step(n);
    for (const auto& child : _children) child.MakeUnder(n);
    for (const auto& step : _afterChildren) step(n);
    // Every node is made inactive and switched on last: its components wake (Awake, OnEnable)
    // only once the whole declaration is in place, parents first.
    n->SetActive(_active);
}

// When the parent is null or the function returns null, the steps and children are skipped too.
Node* NodeBlueprint::MakeUnder(Node* parent) const {
    if (!parent) return nullptr;
    Node* n = _make ? _make(parent) : parent->CreateChild(_name, false);
    if (!n) return nullptr;
    Finish(n);
    return n;
}

Node* NodeBlueprint::MakeRoot(Engine& engine) const {
    if (_make) {
        Utility::DebugWarning("NodeBlueprint", "a node made by a function needs a parent: it is not made as a root");
        return nullptr;
    }
    Node* n = engine.CreateNode(_name, nullptr, false);
    Finish(n);
    return n;
}

// Carries on past a blueprint that yields null: if the first of three fails, the second node is
// returned.
Node* Build(Node* parent, std::initializer_list<NodeBlueprint> blueprints) {
    Node* first = nullptr;
    for (const auto& s : blueprints) {
        Node* n = s.MakeUnder(parent);
        if (!first) first = n;
    }
    return first;
}

namespace build {
NodeBlueprint Panel(std::string name) { return NodeBlueprint(std::move(name)); }

NodeBlueprint Fill(std::string name, Color color) {
    return NodeBlueprint(std::move(name)).Add<Image>([color](Image& i) { i.color = color; });
}

// The sprite name is captured by value because the caller's string may be gone when the step runs.
NodeBlueprint Picture(std::string name, const std::string& sprite) {
    return NodeBlueprint(std::move(name)).Add<Image>([sprite](Image& i) {
        i.SetSpriteByName(sprite);
        i.raycastTarget = false;
    });
}

NodeBlueprint Text(std::string name, std::string text) {
    return NodeBlueprint(std::move(name)).Add<Label>([text](Label& l) { l.SetText(text); });
}

NodeBlueprint Pressable(std::string name, const std::string& sprite, std::string caption) {
    NodeBlueprint blueprint(std::move(name));
    blueprint.Add<Image>([sprite](Image& i) { i.SetSpriteByName(sprite); });
    // Must come after the Image step, since it looks that component up on the node.
    blueprint.With([](Node* n) { n->AddComponent<korvane::Button>()->targetGraphic = n->GetComponent<Image>(); });
    // An empty caption adds no child, so Style and PlainText then find no label unless the caller
    // adds one.
    if (!caption.empty()) blueprint.Children({Text("Caption", caption).Stretch()});
    return blueprint;
}

NodeBlueprint Made(std::function<Node*(Node* parent)> make) { return NodeBlueprint(std::move(make)); }
} // namespace build

} // namespace korvane
