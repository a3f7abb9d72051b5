#pragma once
#include <memory>

#include "core/ManagerInstance.h"
#include "platform/Manager.h"

namespace korvane {

class Player;

// Owns the player record. A new game's first pack and mission are granted before the manager
// does anything else, and only then is it ready (others, the daily tracking among them, wait
// for that). The grant waits for the save to have loaded: a grant made on the empty store
// before the load would be lost when the load replaces the store, and a player whose save
// was damaged and set aside would start with nothing.
class KorvaneGameManager : public Manager {
public:
    static KorvaneGameManager* Instance() { return ManagerInstance<KorvaneGameManager>::Instance(); }
    static bool InstanceIsReady() { return isReady; }

    KorvaneGameManager();
    ~KorvaneGameManager() override;

    std::unique_ptr<Player> thePlayer;

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "KorvaneGameManager"; }

private:
    void GrantOnceTheSaveHasLoaded();
    static inline bool isReady = false;
    bool _registered = false;
};

} // namespace korvane
