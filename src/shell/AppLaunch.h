#pragma once
#include "platform/Component.h"

namespace korvane {

// The one-time trigger of the launch, in the game's first scene: the first one fires the
// launch sequence a frame after its own first frame; if the first scene is loaded again,
// the new one deactivates itself.
class AppLaunch : public Component {
public:
    // Once per process. A new engine in the same process (a test) starts with it cleared.
    static inline bool launched = false;

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "AppLaunch"; }

private:
    Sequence Fire();
};

} // namespace korvane
