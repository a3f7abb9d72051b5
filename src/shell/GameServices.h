#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Manager.h"

namespace korvane {

class AnalyticsManager;
class BackendManager;
class ClientVersionManager;
class Player;
class UserDataManager;

// The game's model-side services in the frame loop: the save (loaded at once, attempted
// every frame, written on background and quit), the content catalogues, the player with
// the first grant, and the backend login. The launch sequence will take over their start
// order; until then this is where they live.
class GameServices : public Manager {
public:
    static GameServices* Instance() { return ManagerInstance<GameServices>::Instance(); }
    GameServices();
    ~GameServices() override;

    void Awake() override;
    void Update(float deltaSeconds) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GameServices"; }

    UserDataManager* userData() const { return _userData.get(); }
    Player* player() const { return _player.get(); }
    BackendManager* backend() const { return _backend.get(); }
    ClientVersionManager* clientVersion() const { return _clientVersion.get(); }
    // What was wrong with the content files (empty when they loaded cleanly).
    const std::vector<std::string>& contentProblems() const { return _contentProblems; }

private:
    bool _registered = false;
    bool _quitSaved = false;
    std::unique_ptr<UserDataManager> _userData;
    std::unique_ptr<Player> _player;
    std::unique_ptr<BackendManager> _backend;
    std::unique_ptr<ClientVersionManager> _clientVersion;
    std::unique_ptr<AnalyticsManager> _analytics;
    std::vector<std::string> _contentProblems;
};

} // namespace korvane
