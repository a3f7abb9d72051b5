/*
 * Creates the model-side services in the order they depend on each other, drives them from the
 * frame loop and takes them down in reverse. Awake does the whole setup in one go; after that,
 * frame and pause events go to the save and the backend, while quitting concerns the save alone.
 */
#include "shell/GameServices.h"

#include "backend/BackendManager.h"
#include "backend/ClientVersionManager.h"
#include "core/AnalyticsManager.h"
#include "content/JSON_Loader.h"
#include "core/Utility.h"
#include "rules/CardRecordKinds.h"
#include "rules/RulesRecordKinds.h"
#include "state/Player.h"
#include "state/UserDataManager.h"

namespace korvane {

// Defined here, where the service types are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
GameServices::GameServices() = default;
GameServices::~GameServices() = default;

void GameServices::Awake() {
    _registered = RegisterSingle(this, "GameServices");
    // A second instance stops here without services, and the other callbacks test _registered for
    // the same reason.
    if (!_registered) return;
    _analytics = std::make_unique<AnalyticsManager>();
    // The store must know every record kind before the save is read.
    CardRecordKinds::Register();
    RulesRecordKinds::Register();

    _userData = std::make_unique<UserDataManager>();
    _userData->LoadLocalSave();
    if (!_userData->damagedSaveKeptAside().empty())
        Utility::DebugWarning("GameServices", "the save could not be read (" + _userData->damagedSaveReason() +
                                                  "); it was kept as " + _userData->damagedSaveKeptAside() +
                                                  " and play starts fresh");

    JSON_Loader loader;
    auto report = loader.Load();
    _contentProblems = report.problems;
    for (const auto& p : _contentProblems) Utility::DebugWarning("GameServices", "content : " + p);

    _player = std::make_unique<Player>();
    // Comes after the save is loaded, so the grant is made on the loaded store.
    _player->GrantInitialPackAndMission();

    // With no backend address configured every login fails at once and is retried later.
    _backend = std::make_unique<BackendManager>();
    _clientVersion = std::make_unique<ClientVersionManager>();
}

void GameServices::Update(float) {
    if (!_registered) return;
    if (_userData) _userData->Update();
    if (_backend) _backend->Update();
}

void GameServices::OnApplicationPause(bool paused) {
    if (!_registered) return;
    if (_userData) _userData->OnApplicationPause(paused);
    if (_backend) _backend->OnApplicationPause(paused);
}

void GameServices::OnApplicationQuit() {
    // OnDestroy calls this again after a normal quit; the flag makes that second call do nothing.
    if (!_registered || _quitSaved) return;
    _quitSaved = true;
    if (_userData) _userData->OnApplicationQuit();
}

void GameServices::OnDestroy() {
    if (!_registered) {
        if (Instance() != this) UnregisterSingle(this, "GameServices");
        return;
    }
    // A window closed without a quit notice still keeps what was played.
    OnApplicationQuit();
    _clientVersion.reset();
    _backend.reset();
    _player.reset();
    _userData.reset();
    _analytics.reset();
    UnregisterSingle(this, "GameServices");
}

} // namespace korvane
