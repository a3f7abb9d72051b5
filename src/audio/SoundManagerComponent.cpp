/*
 * Ties a SoundManager's life to an engine component: it is built in Awake only if the component
 * registers, and destroyed in OnDestroy.
 */
#include "audio/SoundManagerComponent.h"

namespace korvane {

void SoundManagerComponent::Awake() {
    _registered = RegisterSingle(this, "SoundManager", "SoundManager recreation attempt - Destroying new instance");
    if (_registered) _manager = std::make_unique<SoundManager>();
}

void SoundManagerComponent::Start() {
    // A refused duplicate has no manager, so its frame calls do nothing.
    if (_manager) _manager->Start();
}

void SoundManagerComponent::Update(float deltaSeconds) {
    if (_manager) _manager->Update(deltaSeconds);
}

void SoundManagerComponent::OnDestroy() {
    _manager.reset();
    UnregisterSingle(this, "SoundManager");
}

} // namespace korvane
