#pragma once
#include "platform/Component.h"

namespace korvane {

// Sizes its node to its content: the preferred size of another component on the node (a
// label's text, a layout group's children). Each direction is left alone or fitted; a fitted
// height wraps text at the node's current width. Fitting runs in the sizing pass, children
// before parents, so a column of fitted rows is right in the frame its texts change.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { eUnconstrained, ePreferredSize };
    FitMode horizontalFit = FitMode::eUnconstrained;
    FitMode verticalFit = FitMode::ePreferredSize;

    // Sizes the node now.
    void Fit();
    void LayoutSize() override { Fit(); }
    std::string TypeName() const override { return "ContentSizeFitter"; }
};

} // namespace korvane
