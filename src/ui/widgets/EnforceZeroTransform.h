#pragma once
#include "platform/Component.h"

namespace korvane {

// Checks, when it wakes, that its object sits where its parent is: no offset, no turn, no
// scale. A layout that moved it by mistake is reported, and keeps running.
class EnforceZeroTransform : public Component {
public:
    bool ok() const { return _ok; }
    void Awake() override;
    std::string TypeName() const override { return "EnforceZeroTransform"; }

private:
    bool _ok = true;
};

} // namespace korvane
