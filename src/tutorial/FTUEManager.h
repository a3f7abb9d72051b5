#pragma once
#include <string>

#include "core/Utility.h"
#include "platform/Manager.h"
#include "ui/tabs/GameTab_Base.h"

namespace korvane {

// The tutorial's long-lived service under the managers' root: its pacing and its debug
// switches. The tutorial's state is the store's flags; its overlays belong to the hub's scene.
class FTUEManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_FTUE;
    static Utility::ConditionalDebug DEBUG_FTUE_MANAGER;
    // How long the Base tab takes to bring its dimmed mission list in.
    static constexpr float baseTransitionFadeTime = GameTab_Base::kBaseTransitionFadeTime;

    static FTUEManager* Instance() { return ManagerInstance<FTUEManager>::Instance(); }
    bool ready() const { return _ready; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "FTUEManager"; }

private:
    bool _registered = false;
    bool _ready = false;
};

} // namespace korvane
