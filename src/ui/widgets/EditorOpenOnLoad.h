#pragma once
#include "platform/Component.h"

namespace korvane {

// Opened its object's editor when a layout was loaded for editing; nothing at run time.
class EditorOpenOnLoad : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "EditorOpenOnLoad"; }
};

} // namespace korvane
