#include "platform/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace korvane {

void VerticalLayout::Layout() {
    Node* n = node();
    float y = paddingTop;
    float innerW = n->RectSize().x - paddingLeft - paddingRight;
    bool first = true;
    for (auto& c : n->children()) {
        if (!c->activeSelf() || c->pendingDestroy()) continue;
        if (!first) y += spacing;
        first = false;
        Vec2 s = c->RectSize();
        c->anchorMin = c->anchorMax = {0, 0};
        c->pivot = {0, 0};
        if (controlChildWidth) c->size.x = innerW;
        c->size.y = s.y;
        c->anchoredPosition = {paddingLeft, y};
        y += s.y;
    }
    if (fitHeight) {
        float want = y + paddingBottom;
        n->size.y = want - (n->anchorMax.y - n->anchorMin.y) * (n->parent() ? n->parent()->RectSize().y : 0.0f);
    }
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
