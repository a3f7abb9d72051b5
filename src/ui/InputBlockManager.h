#pragma once
#include "core/DateTime.h"
#include "platform/Manager.h"

namespace korvane {

class Engine;

// Swallows every touch until a deadline: screen transitions extend it so that no tap lands
// on a screen while it fades. The deadline is on the steady frame clock (the engine's summed
// frame time), like the fades it covers: a change of the device's date or time never
// lengthens or shortens a block.
class InputBlockManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_INPUTBLOCKMANAGER;
    static InputBlockManager* Instance() { return ManagerInstance<InputBlockManager>::Instance(); }

    Ref<Node> blockingObject;
    double blockUntilThisTime = 0.0;  // frame-clock seconds; 0: no block pending

    void Awake() override;
    void OnDestroy() override;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "InputBlockManager"; }

    void BlockForTime(float seconds);
    void BlockForTime(TimeSpan blockSpan);
    bool blocking() const;
    // The frame clock the deadline is on.
    double FrameClockNow() const;

    // The manager with a full-screen, touch-swallowing panel on a root drawn above the screens.
    static InputBlockManager* CreateWithPanel(Engine& engine, int drawLayer = 900);

private:
    bool _registered = false;
};

} // namespace korvane
