#pragma once
#include "platform/Component.h"

namespace korvane {

// Content that exists only while a layout is edited (sample cards, guides): gone at run time.
class DestroyOnRun : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "DestroyOnRun"; }
};

} // namespace korvane
