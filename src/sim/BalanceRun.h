#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "sim/BalancePolicy.h"
#include "sim/RunRecord.h"

namespace korvane {

class CalendarManager;
class CardPack;
class InstanceMission;
class ManualClock;
class Player;

// One simulated player, one seed: a new game played day by day, session by session, with
// the game's own rules on the manual clock. The player's choices come from the policy; what
// each screen does with them is done through the model functions the screens call. The
// content, a store and the manual clock must already be in place (see BalanceSimulator).
class BalanceRun {
public:
    // Seconds a player spends on each screen, on top of the waiting: the sessions are of a
    // set length, so play itself takes part of them.
    static constexpr double kLaunchSeconds = 50.0;         // details, team selection, confirmation
    static constexpr double kCombatSeconds = 40.0;
    static constexpr double kNoCombatSeconds = 5.0;
    static constexpr double kDebriefSeconds = 15.0;
    static constexpr double kSecondsPerRevealedCard = 2.0;
    static constexpr double kDailyScreenSeconds = 10.0;
    static constexpr double kReplicatorSeconds = 10.0;
    static constexpr double kStoreSeconds = 15.0;
    static constexpr double kTutorialStepSeconds = 40.0;   // reading a tutorial step's overlays

    BalanceRun(const BalancePolicy& policy, uint64_t seed, int days, TimeSpan sessionLength, ManualClock& clock);
    ~BalanceRun();
    BalanceRun(const BalanceRun&) = delete;
    BalanceRun& operator=(const BalanceRun&) = delete;

    // A line per thing the player does, for a designer following one run.
    void SetTrace(std::function<void(const std::string&)> trace) { _trace = std::move(trace); }

    RunRecord Play();

    // The day a run starts on, at midnight (local time is UTC on the simulator's clock).
    static DateTime FirstDay();
    // The campaign step of a mission key: its leading number ("5b" is 5); 0 for none.
    static int CampaignStep(const std::string& missionKey);

private:
    struct Day;

    void StartNewGame();
    void PlaySession(DateTime end, Day& today);
    bool TakeAction(Day& today);
    bool HeldByTutorial() const;

    bool DailyScreen();
    bool RevealPendingPacks();
    bool ResolveArrival();
    void Resolve(const std::shared_ptr<InstanceMission>& mission);
    // False when the fight could not be started (the mission stays ready for action).
    bool Fight(const std::shared_ptr<InstanceMission>& mission);
    bool CollectReplicator();
    bool StartReplicator();
    bool TakeSupplyPackage();
    bool Shop(Day& today, bool recruitmentTutorial);
    bool TryLaunch(Day& today, bool leaving);
    void Launch(const std::shared_ptr<InstanceMission>& mission);
    void RevealAll(const std::shared_ptr<CardPack>& pack);

    DateTime NextEvent() const;
    void AdvanceTo(DateTime instant);
    void Spend(double seconds);
    DateTime Now() const;
    int AliveTroops() const;
    int FurthestMission() const;
    void Trace(const std::string& line);

    const BalancePolicy& _policy;
    uint64_t _seed;
    int _days;
    TimeSpan _sessionLength;
    ManualClock& _clock;
    PlayerMind _mind;
    RunRecord _record;
    std::unique_ptr<CalendarManager> _calendar;
    std::unique_ptr<Player> _player;
    int _day = 0;
    std::function<void(const std::string&)> _trace;
};

} // namespace korvane
