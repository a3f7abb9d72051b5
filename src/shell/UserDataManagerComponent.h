#pragma once
#include "shell/ModelManager.h"
#include "state/UserDataManager.h"

namespace korvane {

// The save's manager in the frame loop. It knows every record kind before anything can be
// read, does not load by itself (the launch loads the save once the early managers are up),
// attempts a requested save every frame, and saves when the application goes to the
// background, when it quits, and when it is torn down without a quit notice.
class UserDataManagerComponent : public ModelManager<UserDataManager> {
public:
    UserDataManagerComponent() : ModelManager("UserDataManager") {}

    void Awake() override;
    void Update(float deltaSeconds) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    bool _quitSaved = false;
};

} // namespace korvane
