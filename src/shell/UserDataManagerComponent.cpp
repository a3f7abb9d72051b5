#include "shell/UserDataManagerComponent.h"

#include "rules/CardRecordKinds.h"
#include "rules/RulesRecordKinds.h"

namespace korvane {

void UserDataManagerComponent::Awake() {
    // The store must know every record kind before the save is read.
    CardRecordKinds::Register();
    RulesRecordKinds::Register();
    ModelManager::Awake();
}

void UserDataManagerComponent::Update(float) {
    if (_model) _model->Update();
}

void UserDataManagerComponent::OnApplicationPause(bool paused) {
    if (_model) _model->OnApplicationPause(paused);
}

void UserDataManagerComponent::OnApplicationQuit() {
    if (!_model || _quitSaved) return;
    _quitSaved = true;
    _model->OnApplicationQuit();
}

void UserDataManagerComponent::OnDestroy() {
    // A window closed without a quit notice still keeps what was played.
    OnApplicationQuit();
    ModelManager::OnDestroy();
}

} // namespace korvane
