#pragma once
#include "platform/Component.h"

namespace korvane {

// A note left in a layout for whoever edits it; switched off when the game runs.
class CommentObject : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "CommentObject"; }
};

} // namespace korvane
