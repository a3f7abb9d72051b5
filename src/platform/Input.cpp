/*
 * Turns queued pointer, wheel, text and key events into calls on components, in the order they
 * arrived. A hit test walks the node trees to the front-most pointer target, and a climb through
 * its parents then finds the component that handles it. Dispatch holds on to the pressed component
 * from a down to its up, so drags and the release reach it, or the scroll view that took over,
 * wherever the pointer has gone. Text and keys go to the focused component instead.
 */
#include "platform/Input.h"

#include <SDL_keycode.h>

#include <cmath>

#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"

namespace korvane {

void Input::PointerDown(Vec2 p) { _queue.push_back({Kind::eDown, p, {}, 0}); }
void Input::PointerMove(Vec2 p) { _queue.push_back({Kind::eMove, p, {}, 0}); }
void Input::PointerUp(Vec2 p) { _queue.push_back({Kind::eUp, p, {}, 0}); }
void Input::Tap(Vec2 p) {
    PointerDown(p);
    PointerUp(p);
}
void Input::TapNode(const Node* node) {
    if (!node) return;
    Vec2 s = node->RectSize();
    // The centre becomes a screen point now but is hit-tested at dispatch, so whatever covers that
    // point by then takes the tap.
    Tap(node->LocalToScreen().Apply({s.x / 2, s.y / 2}));
}
void Input::Text(const std::string& utf8) { _queue.push_back({Kind::eText, {}, utf8, 0}); }
void Input::Key(int k) { _queue.push_back({Kind::eKey, {}, {}, k}); }
void Input::Wheel(Vec2 p, Vec2 delta) { _queue.push_back({Kind::eWheel, p, {}, 0, delta}); }

Node* Input::HitRecursive(Node* node, Vec2 p) const {
    if (!node->activeInHierarchy() || node->pendingDestroy()) return nullptr;
    // This skips the whole subtree, so the press falls through to what lies behind it.
    if (auto* g = node->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return nullptr;
    bool clipped = false;
    if (auto* sv = node->GetComponent<ScrollView>(); sv && sv->enabled() && sv->clips)
        clipped = !node->ContainsScreenPoint(p);
    if (!clipped) {
        const auto& kids = node->children();
        // Later siblings are tried first, and children before their parent's own components, so
        // the last sibling wins where two overlap.
        for (size_t i = kids.size(); i-- > 0;)
            if (Node* hit = HitRecursive(kids[i].get(), p)) return hit;
    }
    for (auto& c : node->components())
        if (c->IsActiveAndEnabled() && c->IsPointerTarget() && node->ContainsScreenPoint(p)) return node;
    return nullptr;
}

Node* Input::HitTest(Vec2 p) const {
    auto roots = _engine->Roots();
    for (size_t i = roots.size(); i-- > 0;)
        if (Node* hit = HitRecursive(roots[i], p)) return hit;
    return nullptr;
}

namespace {
Component* HandlerFrom(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        for (auto& c : n->components())
            if (c->IsActiveAndEnabled() && c->HandlesPointer()) return c.get();
    return nullptr;
}
} // namespace

Component* Input::HandlerAt(Vec2 p) const {
    Node* hit = HitTest(p);
    if (!hit) return nullptr;
    Component* h = HandlerFrom(hit);
    // Only the nearest handler is considered: a blocked one does not pass the press further up.
    // The widget's own switch is not asked here, so a switched-off widget still gets the press and
    // has to refuse it itself.
    if (!h || !CanvasGroup::EffectiveInteractable(h->node())) return nullptr;
    return h;
}

PressQuery Input::QueryPress(Vec2 p) const {
    PressQuery q;
    q.hit = HitTest(p);
    if (!q.hit) return q;
    q.handler = HandlerFrom(q.hit);
    q.interactable = q.handler && q.handler->IsWidgetInteractable() && CanvasGroup::EffectiveInteractable(q.handler->node());
    return q;
}

PressQuery Input::QueryPressOn(const Node* node) const {
    if (!node || !node->activeInHierarchy()) return {};
    Vec2 s = node->RectSize();
    return QueryPress(node->LocalToScreen().Apply({s.x / 2, s.y / 2}));
}

namespace {
bool IsSelfOrBelow(const Node* n, const Node* top) {
    for (; n; n = n->parent())
        if (n == top) return true;
    return false;
}
} // namespace

bool PressQuery::Reaches(const Node* control) const {
    if (!control || !handler || !interactable) return false;
    // The handler is the control (or inside it), or the control is a part of the handler's node
    // (a caption inside a button).
    return IsSelfOrBelow(handler->node(), control) || IsSelfOrBelow(control, handler->node());
}

void Input::SetFocus(Component* c) {
    Component* old = _focus.get();
    if (old == c) return;
    // Set before the callbacks, so both of them already see the new focus.
    _focus = c;
    if (old) old->OnFocusChanged(false);
    if (c) c->OnFocusChanged(true);
}

void Input::Dispatch() {
    // Taking the queue out first lets handlers queue events during the loop; those wait for the
    // next dispatch.
    auto events = std::move(_queue);
    _queue.clear();
    for (auto& e : events) {
        PointerEvent pe;
        pe.position = e.pos;
        pe.pressPosition = _pressPos;
        switch (e.kind) {
        case Kind::eDown: {
            _pressPos = _lastPos = e.pos;
            pe.pressPosition = e.pos;
            pe.target = HitTest(e.pos);
            Component* h = HandlerAt(e.pos);
            // A press elsewhere ends the focus. A handler that accepts focus is left to claim it
            // itself.
            if (!h || !h->AcceptsFocus()) SetFocus(nullptr);
            _pressed = h;
            if (h) h->OnPointerDown(pe);
            break;
        }
        case Kind::eMove: {
            pe.delta = e.pos - _lastPos;
            _lastPos = e.pos;
            Component* h = _pressed.get();
            if (!h) break;
            // A drag that starts on a button inside a scroll view scrolls the view instead.
            if (!dynamic_cast<ScrollView*>(h)) {
                Vec2 moved = e.pos - _pressPos;
                // Measured from the press point, so small moves add up: (9, 8) is about 12.04 away
                // and hands over, (12, 0) does not.
                if (std::hypot(moved.x, moved.y) > 12.0f) {
                    for (Node* n = h->node()->parent(); n; n = n->parent())
                        if (auto* sv = n->GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled()) {
                            // The first handler gets its release without a click, and the later up
                            // goes to the scroll view, which receives just this move's delta
                            // first.
                            h->OnPointerUp(pe);
                            _pressed = sv;
                            h = sv;
                            break;
                        }
                }
            }
            h->OnDrag(pe);
            break;
        }
        case Kind::eUp: {
            Component* h = _pressed.get();
            _pressed = nullptr;
            if (!h) break;
            pe.target = HitTest(e.pos);
            h->OnPointerUp(pe);
            // The handler is looked up again after the release callback, so a click needs the same
            // handler to be there still. Leaving it and coming back counts as a click.
            if (HandlerAt(e.pos) == h) h->OnPointerClick(pe);
            break;
        }
        case Kind::eText:
            if (Component* f = _focus.get(); f && f->IsActiveAndEnabled()) f->OnTextInput(e.text);
            break;
        case Kind::eWheel: {
            Node* hit = HitTest(e.pos);
            for (Node* n = hit; n; n = n->parent())
                if (auto* sv = n->GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled()) {
                    // The climb stops at the nearest active scroll view even when its groups block
                    // it, so an outer one does not scroll in its place.
                    if (CanvasGroup::EffectiveInteractable(n)) sv->OnScroll(e.delta);
                    break;
                }
            break;
        }
        case Kind::eKey:
            if (Component* f = _focus.get(); f && f->IsActiveAndEnabled()) f->OnKey(e.key);
            break;
        }
    }
}

} // namespace korvane
