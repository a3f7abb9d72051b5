#pragma once
#include "rules/CalendarManager.h"
#include "shell/ModelManager.h"

namespace korvane {

// The calendar's daily tracking in the frame loop: once the launch has begun it and the game
// manager is ready, today is checked, and again after every local midnight and on every
// return from the background.
class CalendarManagerComponent : public ModelManager<CalendarManager> {
public:
    CalendarManagerComponent() : ModelManager("CalendarManager") {}

    void Update(float deltaSeconds) override;
    void OnApplicationPause(bool paused) override;
};

} // namespace korvane
