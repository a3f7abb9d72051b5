#include "shell/KorvaneGameManager.h"

#include "rules/DaysPlayed.h"
#include "state/Player.h"
#include "state/UserDataManager.h"

namespace korvane {

KorvaneGameManager::KorvaneGameManager() = default;
KorvaneGameManager::~KorvaneGameManager() = default;

void KorvaneGameManager::Awake() {
    // It registers first and moves under the root in every case; a second one stays alive,
    // unregistered.
    _registered = ManagerInstance<KorvaneGameManager>::Register(this, "KorvaneGameManager recreation attempt");
    MoveUnderManagersGO("KorvaneGameManager");
    if (!_registered) return;
    isReady = false;
    thePlayer = std::make_unique<Player>();
}

void KorvaneGameManager::Start() { GrantOnceTheSaveHasLoaded(); }

void KorvaneGameManager::Update(float) { GrantOnceTheSaveHasLoaded(); }

void KorvaneGameManager::GrantOnceTheSaveHasLoaded() {
    if (!_registered || isReady || !thePlayer || !UserDataManager::FinishedInitialLoad()) return;
    // A save set aside as damaged leaves an empty store: it starts as a new player's does.
    if (!thePlayer->daysPlayed()) thePlayer->setDaysPlayed(std::make_shared<DaysPlayed>());
    thePlayer->GrantInitialPackAndMission();
    isReady = true;
}

void KorvaneGameManager::OnDestroy() {
    if (_registered) isReady = false;
    thePlayer.reset();
    ManagerInstance<KorvaneGameManager>::Unregister(this, "KorvaneGameManager");
}

} // namespace korvane
