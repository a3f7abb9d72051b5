#pragma once
#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "platform/Manager.h"

namespace korvane {

// SoundManager as one of the engine's managers: moves under the managers' root, follows the
// single-instance rule with SoundManager's own warnings, and gives the manager its first
// frame and its updates.
class SoundManagerComponent : public Manager {
public:
    SoundManager* soundManager() const { return _manager.get(); }

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SoundManager"; }

private:
    std::unique_ptr<SoundManager> _manager;
    bool _registered = false;
};

} // namespace korvane
