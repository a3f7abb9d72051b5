/*
 * Keeps the tree of nodes, their active state and their rect geometry. A node is owned by the list
 * that holds it, either its parent's children or a list of roots, so moving it means moving its
 * unique_ptr between lists. World membership and active state are stored and pushed down from
 * parent to child on a change, and the engine is told of each node that switches. Rects are not
 * stored but computed through the ancestors on each call.
 */
#include "platform/Node.h"

#include <algorithm>

#include "core/Utility.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"

namespace korvane {

Node::Node(Engine* engine, std::string name) : _engine(engine), _name(std::move(name)) {
    if (_engine) _creationIndex = _engine->NextCreationIndex();
}

Node::~Node() = default;

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A node without a parent is treated as if it had an active one.
    RefreshActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void Node::RefreshActiveInHierarchy(bool parentActive) {
    bool now = _inWorld && _activeSelf && parentActive && !_pendingDestroyTearDown();
    // When this node's state stays the same, its children see the same parent state, so the walk
    // can stop here.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) {
        if (_engine) _engine->NodeActivated(this);
    } else {
        if (_engine) _engine->NodeDeactivated(this);
    }
    // Children may be moved away by what the components just did; walk a snapshot.
    std::vector<Node*> kids;
    kids.reserve(_children.size());
    for (auto& c : _children) kids.push_back(c.get());
    // A child that was moved away has already been refreshed by SetParent under its new parent,
    // hence the parent check.
    for (Node* k : kids)
        if (k->_parent == this) k->RefreshActiveInHierarchy(_activeInHierarchy);
}

Node* Node::CreateChild(const std::string& name, bool active) {
    return _engine ? _engine->CreateNode(name, this, active) : nullptr;
}

bool Node::SetParent(Node* newParent) {
    // A null parent alone does not prove the node is a root: one held in no list has none either,
    // and only _rootList tells them apart.
    if (newParent == _parent && (newParent || _rootList)) return true;
    // Starting at the new parent itself also refuses making a node its own parent.
    for (Node* p = newParent; p; p = p->_parent)
        if (p == this) {
            Utility::DebugWarning("Node", "refused to move " + _name + " under its own descendant");
            return false;
        }
    // Take ownership out of the old place.
    std::unique_ptr<Node> self;
    auto take = [&](std::vector<std::unique_ptr<Node>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        if (it != list.end()) {
            // Ownership leaves the list before the erase, which would otherwise delete this node.
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (_parent) take(_parent->_children);
    else if (_rootList) take(*_rootList);
    // Found in neither list, the node has no owner to take it from, and its links are left as they
    // were.
    if (!self) return false;

    _parent = newParent;
    _rootList = nullptr;
    bool inWorld;
    if (newParent) {
        newParent->_children.push_back(std::move(self));
        inWorld = newParent->_inWorld;
        _sceneId = newParent->_sceneId;
        _persist = false;
    } else {
        // A new root of the running world.
        auto& roots = _engine->RootStorage();
        _rootList = &roots;
        roots.push_back(std::move(self));
        inWorld = true;
        // _inWorld still holds the old value here: a node already in the world keeps its scene,
        // while one from outside joins the current scene.
        if (_sceneId == 0 || !_inWorld) _sceneId = _engine->CurrentSceneId();
        _creationIndex = _engine->NextCreationIndex();
    }
    // Must come before the refresh, which reads _inWorld on this node and its descendants. It also
    // hands the scene id down.
    SetInWorldTree(inWorld);
    RefreshActiveInHierarchy(newParent ? newParent->_activeInHierarchy : true);
    return true;
}

void Node::SetInWorldTree(bool inWorld) {
    _inWorld = inWorld;
    for (auto& c : _children) {
        c->_sceneId = _sceneId;
        c->SetInWorldTree(inWorld);
    }
}

int Node::GetSiblingIndex() const {
    const auto* list = _parent ? &_parent->_children : _rootList;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = _parent ? &_parent->_children : _rootList;
    if (!list) return;
    int cur = GetSiblingIndex();
    // The list holds at least this node, so the upper bound is never below 0.
    index = std::clamp(index, 0, int(list->size()) - 1);
    if (cur == index) return;
    auto self = std::move((*list)[size_t(cur)]);
    list->erase(list->begin() + cur);
    // The index counts after the removal: moving A to 2 in A B C D leaves B C D, then gives B C A
    // D.
    list->insert(list->begin() + index, std::move(self));
    if (!_parent) _creationIndex = _engine->NextCreationIndex();  // roots draw by creation order
}

void Node::SetAsLastSibling() {
    auto* list = _parent ? &_parent->_children : _rootList;
    if (list) SetSiblingIndex(int(list->size()) - 1);
}

void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& c : _children) {
        if (c->_name != head || c->_pendingDestroy) continue;
        if (slash == std::string::npos) return c.get();
        // Siblings may share a name, so when the rest of the path fails under one match, the
        // search goes on to the next.
        if (Node* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return n;
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set before the engine hears of the component, so it can already reach its node.
    raw->_node = this;
    _components.push_back(std::move(component));
    if (_engine) _engine->ComponentAdded(raw);
}

bool Node::ComponentPendingDestroy(const Component* c) { return c->pendingDestroy(); }

Node* Node::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return this;
}

Node* Node::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // With the anchors at the parent's corners, size is the difference from the parent: an inset
    // of 10 in a 300 wide parent gives 300 - 20 = 280.
    size = {-2 * inset, -2 * inset};
    return this;
}

Node* Node::Place(Vec2 anchor, Vec2 position, Vec2 sz) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    size = sz;
    return this;
}

namespace {
Vec2 ParentRectSize(const Node* n) {
    if (n->parent()) return n->parent()->RectSize();
    return {float(Renderer::kLogicalWidth), float(Renderer::kLogicalHeight)};
}
} // namespace

Vec2 Node::RectSize() const {
    Vec2 p = ParentRectSize(this);
    // Anchors from 0.25 to 0.75 in a 400 wide parent span 200; a size.x of 20 makes the rect 220
    // wide.
    return (anchorMax - anchorMin) * p + size;
}

Affine2D Node::LocalToScreen() const {
    Vec2 p = ParentRectSize(this);
    Vec2 rs = (anchorMax - anchorMin) * p + size;
    // The reference point lies within the anchors' span at the pivot's fraction: anchors 0 to 1
    // and pivot 0.5 in a 400 wide parent give 200.
    Vec2 ref = anchorMin * p + (anchorMax - anchorMin) * p * pivot;
    Vec2 pivotPos = ref + anchoredPosition;
    // Applied from right to left: the pivot goes to the origin, so that scale and rotation turn
    // about it, and then to its place in the parent.
    Affine2D local = Affine2D::Translate(pivotPos) * Affine2D::Rotate(rotation) * Affine2D::Scale(localScale) *
                     Affine2D::Translate(Vec2{-pivot.x * rs.x, -pivot.y * rs.y});
    if (_parent) return _parent->LocalToScreen() * local;
    return local;
}

RectF Node::ScreenBounds() const {
    Affine2D m = LocalToScreen();
    Vec2 s = RectSize();
    Vec2 c[4] = {m.Apply({0, 0}), m.Apply({s.x, 0}), m.Apply({0, s.y}), m.Apply({s.x, s.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Under rotation any corner can be the outermost, so all four are compared.
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Node::ContainsScreenPoint(Vec2 screenPoint) const {
    Affine2D inv;
    // A map with no inverse, as with a zero scale, leaves no area to hit.
    if (!LocalToScreen().Inverse(inv)) return false;
    Vec2 l = inv.Apply(screenPoint);
    Vec2 s = RectSize();
    // The right and bottom edges are excluded, so two rects side by side do not both claim the
    // shared edge.
    return l.x >= 0 && l.y >= 0 && l.x < s.x && l.y < s.y;
}

const std::string& Node::sceneName() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string none;
    return _engine ? _engine->SceneNameOf(_sceneId) : none;
}

void Node::Destroy() {
    if (_engine) _engine->Destroy(this);
}

} // namespace korvane
