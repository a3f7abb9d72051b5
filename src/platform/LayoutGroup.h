#pragma once
#include "platform/Component.h"

namespace korvane {

// Places the active children of its node, first child first, during the layout pass.
// Children keep their own sizes unless the group controls them.
class VerticalLayout : public Component {
public:
    float spacing = 0.0f;
    float paddingTop = 0.0f, paddingBottom = 0.0f, paddingLeft = 0.0f, paddingRight = 0.0f;
    bool controlChildWidth = true;  // children take the full inner width
    // Grow the node's own height to fit its children (a content node in a scroll view).
    bool fitHeight = false;

    void Layout() override;
    // Its children stacked, with spacing and padding.
    std::optional<Vec2> PreferredSize(float widthLimit) const override;
    std::string TypeName() const override { return "VerticalLayout"; }
};

// The same from left to right.
class HorizontalLayout : public Component {
public:
    float spacing = 0.0f;
    float paddingTop = 0.0f, paddingBottom = 0.0f, paddingLeft = 0.0f, paddingRight = 0.0f;
    bool controlChildHeight = true;  // children take the full inner height
    bool fitWidth = false;
    // Centre the row in the node when it is narrower (a row of tab buttons).
    bool centerRow = false;

    void Layout() override;
    std::optional<Vec2> PreferredSize(float widthLimit) const override;
    std::string TypeName() const override { return "HorizontalLayout"; }
};

// Cells of one size in rows of `columns`, left to right then top to bottom.
class GridLayout : public Component {
public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    int columns = 1;
    float paddingTop = 0.0f, paddingLeft = 0.0f;
    bool centerRows = true;
    bool fitHeight = false;

    void Layout() override;
    std::optional<Vec2> PreferredSize(float widthLimit) const override;
    std::string TypeName() const override { return "GridLayout"; }
};

} // namespace korvane
