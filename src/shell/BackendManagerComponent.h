#pragma once
#include "backend/BackendManager.h"
#include "shell/ModelManager.h"

namespace korvane {

// The backend login in the frame loop: its loop waits for the save to have loaded, then
// tries, and tries again every minute until it succeeds.
class BackendManagerComponent : public ModelManager<BackendManager> {
public:
    BackendManagerComponent() : ModelManager("BackendManager") {}

    void Update(float deltaSeconds) override;
    void OnApplicationPause(bool paused) override;
};

} // namespace korvane
