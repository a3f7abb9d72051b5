/*
 * Passes frame updates and pause changes on to the backend model while there is one.
 */
#include "shell/BackendManagerComponent.h"

namespace korvane {

void BackendManagerComponent::Update(float) {
    if (_model) _model->Update();
}

void BackendManagerComponent::OnApplicationPause(bool paused) {
    if (_model) _model->OnApplicationPause(paused);
}

} // namespace korvane
