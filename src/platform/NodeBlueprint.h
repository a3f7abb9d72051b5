#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace korvane {

class Engine;

// How a kind of text looks; a screen keeps its few as constants.
struct TextStyle {
    float size = 32.0f;
    Color color = Color::White();
    Label::HAlign hAlign = Label::HAlign::eCenter;
    Label::VAlign vAlign = Label::VAlign::eMiddle;
    float autoSizeMin = 0.0f; // above 0: sized automatically between this and `size`
};

// A node declared with its rect, its components and its children, made by Build. A screen's
// layout then reads as one short declaration:
//
//   using namespace korvane::build;
//   Build(panel, {
//       Picture("Frame", "modal_frame").Stretch(),
//       Text("Header", "Supply report").Style(kHeader).Place({0.5f, 0}, {0, 16}, {560, 84}).Bind(_header),
//       Panel("Rows").Stretch(24).Column(12).Children({
//           Text("Supplies", "").Style(kBody).FitHeight().Bind(_supplies),
//           Text("Troops", "").Style(kBody).FitHeight(),
//       }),
//       Pressable("Close", "button_orange", "CLOSE").Place({0.5f, 1}, {0, -40}, {300, 100}).Bind(_close),
//   });
//
// Each call on a declaration returns it, so they chain; `With` and `Add<T>` reach anything the
// shorthands do not. The nodes wake (Awake, OnEnable) only once the whole declaration is made,
// so components may be configured in `Add<T>` before they run.
class NodeBlueprint {
public:
    explicit NodeBlueprint(std::string name) : _name(std::move(name)) {}
    // A node made by a function of its own (a themed piece of the interface kit), which the
    // declaration then places, binds and fills like any other. Such a node wakes when it is made.
    explicit NodeBlueprint(std::function<Node*(Node* parent)> make) : _make(std::move(make)) {}

    // Rect (see Node).
    NodeBlueprint& Stretch(float inset = 0.0f);
    NodeBlueprint& Place(Vec2 anchor, Vec2 position, Vec2 size);
    NodeBlueprint& Anchors(Vec2 min, Vec2 max);
    NodeBlueprint& Size(Vec2 size);
    NodeBlueprint& Position(Vec2 anchoredPosition);
    NodeBlueprint& Pivot(Vec2 pivot);
    NodeBlueprint& Inactive();

    // Components.
    template <class T>
    NodeBlueprint& Add(std::function<void(T&)> configure = {}) {
        _steps.push_back([configure](Node* n) {
            T* c = n->AddComponent<T>();
            if (configure) configure(*c);
        });
        return *this;
    }
    NodeBlueprint& Group(float alpha = 1.0f);                          // a canvas group
    NodeBlueprint& Column(float spacing = 0.0f, float padding = 0.0f); // children top to bottom
    NodeBlueprint& Row(float spacing = 0.0f, float padding = 0.0f);    // children left to right
    NodeBlueprint& FitHeight(); // its height from its content (a label's text, a column's rows)
    NodeBlueprint& FitSize();   // width and height from its content
    // On the node's label (Text), or its caption's (Button).
    NodeBlueprint& Style(const TextStyle& style);
    NodeBlueprint& PlainText();
    // On the node's label, else its image.
    NodeBlueprint& Tint(Color color);

    // After the node is made: the node itself (T = Node) or its component of type T.
    template <class T>
    NodeBlueprint& Bind(Ref<T>& ref) {
        _afterChildren.push_back([&ref](Node* n) {
            if constexpr (std::is_same_v<T, Node>) ref = n;
            else ref = n->GetComponent<T>();
        });
        return *this;
    }
    NodeBlueprint& With(std::function<void(Node*)> step);
    NodeBlueprint& Children(std::initializer_list<NodeBlueprint> children);

    // Makes the node (and its children) under `parent`.
    Node* MakeUnder(Node* parent) const;
    Node* MakeRoot(Engine& engine) const;

private:
    void Finish(Node* n) const;
    std::string _name;
    std::function<Node*(Node*)> _make;
    bool _active = true;
    std::vector<std::function<void(Node*)>> _steps;         // rect and components
    std::vector<std::function<void(Node*)>> _afterChildren; // what reads the finished node
    std::vector<NodeBlueprint> _children;
};

// Makes the declared nodes under `parent`, in order; the first one made (null when none).
Node* Build(Node* parent, std::initializer_list<NodeBlueprint> blueprints);

// The kinds of node a screen is made of.
namespace build {
using korvane::Build;
NodeBlueprint Panel(std::string name);                              // an empty rect
NodeBlueprint Fill(std::string name, Color color);                  // a flat colour that takes taps
NodeBlueprint Picture(std::string name, const std::string& sprite); // art by name, not a tap target
NodeBlueprint Text(std::string name, std::string text);             // a label
// A tappable picture with a caption (empty: none) in its middle.
NodeBlueprint Pressable(std::string name, const std::string& sprite, std::string caption = "");
// A node a function makes under the given parent (returns it): `Made([](Node* p) { ... })`.
NodeBlueprint Made(std::function<Node*(Node* parent)> make);
} // namespace build

} // namespace korvane
