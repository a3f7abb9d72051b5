#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Object.h"

namespace korvane {

class Component;
class Engine;
class Scene;

// A named object in the tree: an active flag, a parent, ordered children, components and a
// rect. Sibling order is draw order (later siblings draw in front and are hit first).
//
// The rect follows the usual anchor model: the anchors (0..1 of the parent rect, (0,0) the
// top-left) give a reference rect in the parent; `size` is added to it; `anchoredPosition`
// moves the pivot away from the anchors' reference point; scale and rotation turn about the
// pivot. Roots are laid out in the logical screen (720 by 1280).
class Node : public Object {
public:
    ~Node() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Active flag of this node alone, and whether it and all its parents are active
    // (and it is in the running world, not in a scene still loading).
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Node* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    size_t childCount() const { return _children.size(); }
    Node* GetChild(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    // A child made under this node (active unless told otherwise).
    Node* CreateChild(const std::string& name, bool active = true);
    // Moves the node under another parent (or to the roots of its scene when null), keeping
    // its rect values. Moving a node under one of its own descendants is refused.
    bool SetParent(Node* newParent);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Draw in front of all siblings.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by slash-separated names ("Panel/OK Button"), or null.
    Node* Find(const std::string& path) const;
    Node* root();

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPendingDestroy(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Rect.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};  // added to the anchors' span: the full size when the anchors meet
    Vec2 pivot{0.5f, 0.5f};
    Vec2 localScale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, clockwise

    // Shorthands for building layouts.
    Node* SetAnchors(Vec2 min, Vec2 max);
    Node* Stretch(float inset = 0.0f);  // fill the parent, `inset` logical pixels in from each edge
    Node* Place(Vec2 anchor, Vec2 position, Vec2 sz);  // anchors and pivot at `anchor`

    // The rect's size and its map from local rect coordinates ((0,0) its top-left) to
    // logical screen coordinates, as of the last layout pass (or computed now).
    Vec2 RectSize() const;
    Affine2D LocalToScreen() const;
    // The screen-space bounding box of the rect.
    RectF ScreenBounds() const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // Roots only: roots draw by layer, then by order of creation (a layer above holds the
    // full-screen fades and the input blocker).
    int drawLayer = 0;
    // Roots only: kept when a scene replaces the loaded ones.
    bool persistAcrossLoads() const { return _persist; }

    Engine* engine() const { return _engine; }
    const std::string& sceneName() const;

    // Destroys this node at the end of the frame (see Engine::Destroy).
    void Destroy();
    bool pendingDestroy() const { return _pendingDestroy; }

private:
    friend class Engine;
    friend class Component;
    friend class SceneManager;
    friend class Scene;
    Node(Engine* engine, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    static bool ComponentPendingDestroy(const Component* c);
    void RefreshActiveInHierarchy(bool parentActive);
    void SetInWorldTree(bool inWorld);
    bool _pendingDestroyTearDown() const { return _tearingDown; }

    Engine* _engine = nullptr;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _inWorld = false;
    bool _persist = false;
    bool _pendingDestroy = false;
    bool _tearingDown = false;
    uint64_t _creationIndex = 0;
    int _sceneId = 0;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>>* _rootList = nullptr;  // where a root is kept
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace korvane
