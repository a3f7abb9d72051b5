#pragma once
#include "platform/Component.h"

namespace korvane {

// A note on an object for whoever edits the layout; nothing at run time.
class CommentComponent : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "CommentComponent"; }
};

} // namespace korvane
