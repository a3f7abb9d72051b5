/*
 * Passes each frame and each return from the background on to the calendar model, if there is one.
 */
#include "shell/CalendarManagerComponent.h"

#include "shell/KorvaneGameManager.h"

namespace korvane {

void CalendarManagerComponent::Update(float) {
    if (_model) _model->UpdateDailyTracking(KorvaneGameManager::InstanceIsReady());
}

void CalendarManagerComponent::OnApplicationPause(bool paused) {
    if (_model && !paused) _model->ReturnedFromBackground();
}

} // namespace korvane
