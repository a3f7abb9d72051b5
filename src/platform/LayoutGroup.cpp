/*
 * Places a node's active children in a column, a row or a grid by overwriting their anchors, pivot
 * and position, and works out the room they take. Each Layout pins the children to the node's
 * top-left corner, so positions are plain offsets from it, and can then resize the node to match.
 * The column and the row end by running an active content fitter on the same node; the grid does
 * not. PreferredSize changes nothing and ignores its width limit.
 */
#include "platform/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ContentSizeFitter.h"
#include "platform/Node.h"

namespace korvane {

namespace {
std::vector<Node*> LaidOutChildren(const Node* n) {
    std::vector<Node*> items;
    for (auto& c : n->children())
        if (c->activeSelf() && !c->pendingDestroy()) items.push_back(c.get());
    return items;
}
} // namespace

// Children may have taken new sizes while being placed: a group sized by its content follows.
static void RefitSelf(Node* n) {
    if (auto* fitter = n->GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled()) fitter->Fit();
}

std::optional<Vec2> VerticalLayout::PreferredSize(float) const {
    float w = 0, h = paddingTop + paddingBottom;
    auto items = LaidOutChildren(node());
    for (size_t i = 0; i < items.size(); ++i) {
        Vec2 s = items[i]->RectSize();
        w = std::max(w, s.x);
        // Spacing goes before each child but the first: three heights of 40 with spacing 10 add
        // 140, not 150.
        h += s.y + (i ? spacing : 0.0f);
    }
    return Vec2{w + paddingLeft + paddingRight, h};
}

std::optional<Vec2> HorizontalLayout::PreferredSize(float) const {
    float w = paddingLeft + paddingRight, h = 0;
    auto items = LaidOutChildren(node());
    for (size_t i = 0; i < items.size(); ++i) {
        Vec2 s = items[i]->RectSize();
        h = std::max(h, s.y);
        w += s.x + (i ? spacing : 0.0f);
    }
    return Vec2{w, h + paddingTop + paddingBottom};
}

std::optional<Vec2> GridLayout::PreferredSize(float) const {
    int cols = std::max(1, columns);
    int n = int(LaidOutChildren(node()).size());
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows, and no children need 0.
    int rows = (n + cols - 1) / cols;
    int inRow = std::min(cols, n);
    // The left padding counts for both sides. The max calls keep an empty grid from subtracting a
    // gap.
    return Vec2{paddingLeft * 2 + inRow * cellSize.x + std::max(0, inRow - 1) * spacing.x,
                paddingTop + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void VerticalLayout::Layout() {
    Node* n = node();
    float y = paddingTop;
    float innerW = n->RectSize().x - paddingLeft - paddingRight;
    bool first = true;
    for (auto& c : n->children()) {
        if (!c->activeSelf() || c->pendingDestroy()) continue;
        if (!first) y += spacing;
        first = false;
        // Read before the anchors meet: a child stretched over a 200 high node with size.y -20 is
        // 180 high, and that 180 has to become its size.y.
        Vec2 s = c->RectSize();
        c->anchorMin = c->anchorMax = {0, 0};
        c->pivot = {0, 0};
        c->size.y = s.y;
        if (controlChildWidth && c->size.x != innerW) {
            c->size.x = innerW;
            // A child sized by its content (wrapped text) takes its height for the new width now.
            if (auto* fitter = c->GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled()) fitter->Fit();
            // The fit may have changed the height, and y must advance by the new one.
            s = c->RectSize();
        }
        c->anchoredPosition = {paddingLeft, y};
        y += s.y;
    }
    if (fitHeight) {
        float want = y + paddingBottom;
        // size is added to the anchors' span, so the span comes off first: wanting 500 with
        // anchors over half of a 600 high parent stores 200.
        n->size.y = want - (n->anchorMax.y - n->anchorMin.y) * (n->parent() ? n->parent()->RectSize().y : 0.0f);
    }
    RefitSelf(n);
}

void HorizontalLayout::Layout() {
    Node* n = node();
    Vec2 rs = n->RectSize();
    float innerH = rs.y - paddingTop - paddingBottom;
    std::vector<Node*> items;
    for (auto& c : n->children())
        if (c->activeSelf() && !c->pendingDestroy()) items.push_back(c.get());
    float total = 0;
    for (size_t i = 0; i < items.size(); ++i) total += items[i]->RectSize().x + (i ? spacing : 0.0f);
    float x = paddingLeft;
    // A 200 wide row in a 300 wide node starts at 50; a 400 wide one would start at -50, so it
    // falls back to the left padding.
    if (centerRow && !fitWidth) x = std::max(paddingLeft, (rs.x - total) / 2);
    for (size_t i = 0; i < items.size(); ++i) {
        Node* c = items[i];
        if (i) x += spacing;
        Vec2 s = c->RectSize();
        c->anchorMin = c->anchorMax = {0, 0};
        c->pivot = {0, 0};
        c->size.x = s.x;
        if (controlChildHeight) c->size.y = innerH;
        c->anchoredPosition = {x, paddingTop};
        x += s.x;
    }
    if (fitWidth) {
        float want = x + paddingRight;
        n->size.x = want - (n->anchorMax.x - n->anchorMin.x) * (n->parent() ? n->parent()->RectSize().x : 0.0f);
    }
    RefitSelf(n);
}

void GridLayout::Layout() {
    Node* n = node();
    int cols = std::max(1, columns);
    std::vector<Node*> items;
    for (auto& c : n->children())
        if (c->activeSelf() && !c->pendingDestroy()) items.push_back(c.get());
    float width = n->RectSize().x;
    for (size_t i = 0; i < items.size(); ++i) {
        int row = int(i) / cols, col = int(i) % cols;
        // The last row may be short and is centred by its own width: with 5 cells of 100, 3
        // columns and spacing 10, row 1 holds 2, is 210 wide and starts at 95 in a 400 wide node.
        int inRow = std::min(cols, int(items.size()) - row * cols);
        float rowWidth = inRow * cellSize.x + (inRow - 1) * spacing.x;
        float x0 = centerRows ? (width - rowWidth) / 2 : paddingLeft;
        Node* c = items[i];
        c->anchorMin = c->anchorMax = c->pivot = {0, 0};
        c->size = cellSize;
        c->anchoredPosition = {x0 + col * (cellSize.x + spacing.x), paddingTop + row * (cellSize.y + spacing.y)};
    }
    if (fitHeight) {
        int rows = int((items.size() + size_t(cols) - 1) / size_t(cols));
        float want = paddingTop + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        n->size.y = want - (n->anchorMax.y - n->anchorMin.y) * (n->parent() ? n->parent()->RectSize().y : 0.0f);
    }
}

} // namespace korvane
