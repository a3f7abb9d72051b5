#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

class DaysPlayed;
class UserData;

// The player's own counters. Nothing is kept here: every property reads and writes its
// key of the user data store, so the values are saved with it.
class Player {
public:
    static constexpr const char* kInitialPackKey = "initial_player_1";
    static constexpr const char* kInitialMissionKey = "1";

    // Stores a fresh days-played record (which already credits today) when the store has
    // none, and becomes the player the rules reach through Current() until it is destroyed.
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The game's player. Before the game manager has made one, a view of the store that
    // makes no record of its own (the properties are the same either way).
    static Player& Current();

    std::string playername() const;
    void setPlayername(const std::string& value);
    bool grantedInitialPack() const;
    void setGrantedInitialPack(bool value);
    int64_t supplies() const;
    void setSupplies(int64_t value);
    int64_t missionsCompleted() const;
    void setMissionsCompleted(int64_t value);
    int64_t korvanesKilled() const;
    void setKorvanesKilled(int64_t value);
    std::shared_ptr<DaysPlayed> daysPlayed() const;
    void setDaysPlayed(const std::shared_ptr<DaysPlayed>& value);
    // The last credited day of the calendar, 0 without one.
    int daysSurvived() const;

    // Never below 0.
    void SpendSupplies(int64_t spendCount);
    void GrantSupplies(int32_t grantCount);
    void CreditKorvaneKilled();
    void CreditMissionCompleted();

    // A new game's first cards and first mission, once per store. Returns false (with a
    // warning, granting nothing) when the content lacks the first pack recipe or mission;
    // the flag then stays unset so that content that has them grants them later.
    bool GrantInitialPackAndMission();

private:
    struct ViewOnly {};
    explicit Player(ViewOnly) {}
    static UserData* Store();
    // Stores a fresh days-played record when the store has none.
    void EnsureDaysPlayed();
    bool _registered = false;
};

} // namespace korvane
