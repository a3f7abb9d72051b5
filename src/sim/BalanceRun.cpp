/*
 * Plays one simulated game from a new player's start to the last day, with a policy making the
 * choices and the game's own rules carrying them out. Play sets up the game and opens each day's
 * sessions; PlaySession repeats TakeAction, waits for the next finish time when nothing can be
 * done, and tries to send a last team as it ends. The steps move the manual clock by the time they
 * would take a player and add to _record, which Play returns. StartNewGame clears player state
 * reached through static calls, so runs must follow one another.
 */
#include "sim/BalanceRun.h"

#include <algorithm>
#include <cctype>

#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "content/KorvaneUtility.h"
#include "content/MissionDB.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/Utility.h"
#include "rules/CalendarManager.h"
#include "rules/CardPack.h"
#include "rules/DailySupplies.h"
#include "rules/DebriefRewards.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/LaunchPrerequisites.h"
#include "rules/MissionCombat.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "rules/TeamSelectionRules.h"
#include "rules/TroopStore.h"
#include "rules/TutorialProgress.h"
#include "state/Player.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

// What one day of play came to, for the day's figures.
struct BalanceRun::Day {
    bool played = false;
    bool launched = false;
    bool blocked = false;           // the camp stood idle with offers it could not launch
    bool blockedBySupplies = false;  // ... and troops were enough
    bool supplyChoice = false;       // the supplies covered a mission or a store pack, not both
};

namespace {

UserData& Store() { return *UserDataManager::UserDataInstance(); }

std::string Clock2(DateTime t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour(), t.Minute(), t.Second());
    return buf;
}

// The printed figure is the rank plus 2, so rank 0 reads 2 and rank 5 reads 7. This is for the
// trace only; the policy gets the raw ranks.
std::string CardText(const InstanceCard& c) {
    return c.genericName() + "(" + KorvaneUtility::SuitToString(c.suit()) + std::to_string(c.rank() + 2) + ")";
}

} // namespace

BalanceRun::BalanceRun(const BalancePolicy& policy, uint64_t seed, int days, TimeSpan sessionLength,
                       ManualClock& clock)
    : _policy(policy), _seed(seed), _days(days), _sessionLength(sessionLength), _clock(clock) {}

BalanceRun::~BalanceRun() = default;

DateTime BalanceRun::FirstDay() { return DateTime::FromCivil(2026, 3, 2); }

// Reads the digits a key starts with: "7b" gives 7, and a key without a leading digit gives 0.
// Reading stops once n reaches 1000, so a long row of digits cannot overflow it: "12345" gives
// 1234. The cast is needed because isdigit is undefined for negative char values.
int BalanceRun::CampaignStep(const std::string& missionKey) {
    int n = 0;
    size_t i = 0;
    while (i < missionKey.size() && std::isdigit(static_cast<unsigned char>(missionKey[i])) && n < 1000)
        n = n * 10 + (missionKey[i++] - '0');
    return n;
}

DateTime BalanceRun::Now() const { return _clock.UtcNow(); }

// An instant already past leaves the clock alone, so a session that overran the start of the next
// one makes that one begin late and does not turn time back.
void BalanceRun::AdvanceTo(DateTime instant) {
    if (instant > Now()) _clock.Advance(instant - Now());
}

void BalanceRun::Spend(double seconds) { _clock.Advance(TimeSpan::FromSeconds(seconds)); }

void BalanceRun::Trace(const std::string& line) {
    if (_trace) _trace("day " + std::to_string(_day) + " " + Clock2(Now()) + "  " + line);
}

int BalanceRun::AliveTroops() const { return CardDB::MyCardsByType_alive_Count(CardType::Troop); }

// No state is checked here, so a mission that is merely offered counts as reached. The value is
// the highest leading number among the keys, and a key without one adds 0.
int BalanceRun::FurthestMission() const {
    int furthest = 0;
    if (auto missions = MissionDB::allInstanceMissions())
        for (const auto& [key, m] : *missions)
            if (m) furthest = std::max(furthest, CampaignStep(m->connectedBaseMission()));
    return furthest;
}

// ---- The run ---------------------------------------------------------------------------------

void BalanceRun::StartNewGame() {
    // Seeding comes before the databases are filled and the first pack is granted, so whatever
    // those steps draw repeats with the seed. The mind and the record start afresh as well, or an
    // earlier game would leak into this one.
    Random::Seed(_seed);
    _mind = PlayerMind{};
    _record = RunRecord{};
    _record.style = _policy.name();
    _record.seed = _seed;

    // Day 1 opens at the hour of the first session found, even if that session falls on a later
    // day, or at noon when there is none. SetUtcNow is used because the clock comes from outside
    // and may stand later than this, where AdvanceTo would do nothing.
    std::vector<double> firstHours;
    for (int d = 1; d <= _days && firstHours.empty(); ++d) firstHours = _policy.SessionHours(d);
    _clock.SetUtcNow(FirstDay() + TimeSpan::FromHours(firstHours.empty() ? 12.0 : firstHours.front()));

    // A new player's store, as the first launch makes it.
    _player.reset();
    _calendar.reset();
    Store().Clear();
    InstanceMission::ResetNextMissionLaunchOrder();
    CardDB::InitPlayerCollections();
    CardDB::RebuildMyCardsByType();
    MissionDB::InitPlayerMissions();
    ReplicatorDB::ResetForTests();
    ReplicatorDB::InitDB();
    _calendar = std::make_unique<CalendarManager>();
    _player = std::make_unique<Player>();
    _player->GrantInitialPackAndMission();
    _record[eRunCount::eInitialTroops] = AliveTroops();
}

RunRecord BalanceRun::Play() {
    StartNewGame();
    int streak = 0;
    bool lastPlayedUnable = false;
    for (_day = 1; _day <= _days; ++_day) {
        Day today;
        DateTime midnight = FirstDay() + TimeSpan::FromDays(_day - 1);
        for (double hour : _policy.SessionHours(_day)) {
            DateTime start = midnight + TimeSpan::FromHours(hour);
            AdvanceTo(start);
            Trace("session begins, supplies " + std::to_string(Player::Current().supplies()) + ", troops " +
                  std::to_string(AliveTroops()));
            PlaySession(start + _sessionLength, today);
        }
        // Taken after the day's last session, and on days without one too, so each list gets one
        // entry per day; a day away repeats the figures of the day before.
        _record.suppliesByDay.push_back(Player::Current().supplies());
        _record.troopsByDay.push_back(AliveTroops());
        _record.furthestMissionByDay.push_back(FurthestMission());
        if (!today.played) continue;
        ++_record[eRunCount::eDaysPlayed];
        // One launch in any session clears the day: blocked at 08:00 but launched at 13:00 is not
        // a day unable to launch.
        bool unable = today.blocked && !today.launched;
        if (unable) {
            ++_record[eRunCount::eDaysUnableToLaunch];
            if (today.blockedBySupplies) ++_record[eRunCount::eDaysShortOfSupplies];
        }
        // Days without a session skip this line, so an absence neither lengthens nor breaks a
        // streak: unable on day 3, away on days 4 to 7 and unable on day 8 make a streak of 2.
        streak = unable ? streak + 1 : 0;
        _record[eRunCount::eLongestUnableStreak] = std::max<int64_t>(_record[eRunCount::eLongestUnableStreak], streak);
        if (today.supplyChoice) ++_record[eRunCount::eDaysWithSupplyChoice];
        lastPlayedUnable = unable;
    }
    // A team still out could bring something home, so a run counts as stuck only if the last
    // played day was unable and nothing is under way.
    _record[eRunCount::eEndsStuck] = lastPlayedUnable && MissionDB::GetInProgressMissions().empty();
    _player.reset();
    _calendar.reset();
    return _record;
}

void BalanceRun::PlaySession(DateTime end, Day& today) {
    today.played = true;
    while (Now() < end) {
        if (TakeAction(today)) continue;
        DateTime next = NextEvent();
        // The wait goes one second beyond the finish time, so that the next TakeAction finds the
        // work done: a team due at 19:10:00 is met at 19:10:01. Anything due after `end` is left
        // for a later session.
        if (!next.IsUnset() && next <= end) {
            // Waiting in the camp for a team or a replicator.
            AdvanceTo(next + TimeSpan::FromSeconds(1));
            continue;
        }
        // Nothing more comes before the player puts the phone away: send out what can go.
        if (!HeldByTutorial() && TryLaunch(today, true)) continue;
        break;
    }
    // Time is up: a last team goes out as the player leaves.
    if (!HeldByTutorial()) TryLaunch(today, true);
}

// While this holds, PlaySession sends out no team on leaving, because the overlay would keep the
// player from the hub.
bool BalanceRun::HeldByTutorial() const {
    // These overlays block the hub until their step is taken; the others can be waited out
    // when their step cannot be taken yet.
    eTutorialStep step = TutorialProgress::FirstStepNeeded(Store());
    if (step == eTutorialStep::eFirstCombat) {
        // Only a fight ends this step; without one under way nothing would.
        for (const auto& m : MissionDB::GetInProgressMissions())
            if (m->ashgridCount() > 0) return true;
        return false;
    }
    return step == eTutorialStep::eIntroAndFirstMissionLaunch || step == eTutorialStep::eFirstSupplies;
}

// Does the first thing that can be done and reports whether there was one, so after each action
// the list is gone through again from the top. The store comes before launching, so a purchase can
// use up supplies a mission needs; Shop passes nextMissionCost to the policy for weighing that.
bool BalanceRun::TakeAction(Day& today) {
    if (DailyScreen()) return true;
    if (RevealPendingPacks()) return true;
    switch (TutorialProgress::FirstStepNeeded(Store())) {
    // The overlay points at the offer: it goes out, whatever it is.
    case eTutorialStep::eIntroAndFirstMissionLaunch: return TryLaunch(today, true);
    // While held, only an arrival is dealt with, and a false result lets PlaySession wait for the
    // team. When not held, play goes on below, since a mission with a fight has to be launched
    // before this step can end.
    case eTutorialStep::eFirstCombat:
        if (HeldByTutorial()) return ResolveArrival();
        break;
    case eTutorialStep::eFirstTools:
        if (StartReplicator()) return true;
        // No schematic or no idle replicator: the step cannot be taken, and play goes on.
        break;
    case eTutorialStep::eFirstSupplies: return TakeSupplyPackage();
    case eTutorialStep::eFirstTroops:
        if (Shop(today, true)) return true;
        break;  // the first recruitment cannot be paid yet
    case eTutorialStep::eNone: break;
    }
    if (ResolveArrival()) return true;
    if (CollectReplicator()) return true;
    if (StartReplicator()) return true;
    if (Shop(today, false)) return true;
    return TryLaunch(today, false);
}

// Gives the earliest finish time among travelling teams and working replicators. An unset result
// means that there is nothing to wait for, and PlaySession then turns to leaving.
DateTime BalanceRun::NextEvent() const {
    DateTime next;
    auto consider = [&next](DateTime t) {
        if (!t.IsUnset() && (next.IsUnset() || t < next)) next = t;
    };
    for (const auto& m : MissionDB::GetInProgressMissions())
        if (m->storedMissionState() == MissionState::eTravelling) consider(m->travellingSpan().finishTime());
    for (int slot = 0; slot < ReplicatorDB::replicatorCount(); ++slot)
        if (auto r = ReplicatorDB::GetReplicatorBySlot(slot))
            if (r->replicatorState() == Replicator::ReplicatorState::eReplicating)
                consider(r->replicationSpan().finishTime());
    return next;
}

// ---- Screens ---------------------------------------------------------------------------------

void BalanceRun::RevealAll(const std::shared_ptr<CardPack>& pack) {
    if (!pack) return;
    // The loop walks a copy, so it stays valid if UpdateForCardRevealed changes the pack's own
    // list.
    const std::vector<Guid> cards = pack->cardsRemainingInPack;
    std::string shown;
    for (const Guid& id : cards) {
        if (auto card = CardDB::GetInstanceCard(id)) {
            if (card->cardtype() == CardType::Troop) ++_record[eRunCount::eRecruits];
            if (card->cardtype() == CardType::Supplies) _record[eRunCount::eSuppliesFromCrates] += card->supplyValue();
            if (_trace) {
                shown += card->cardtype() == CardType::Supplies ? " +" + std::to_string(card->supplyValue())
                         : card->cardtype() == CardType::Troop  ? " " + CardText(*card)
                                                                : " " + card->genericName();
            }
        }
        pack->UpdateForCardRevealed(id);
        Spend(kSecondsPerRevealedCard);
    }
    Trace("reveals" + shown);
}

bool BalanceRun::RevealPendingPacks() {
    auto pending = CardDB::pendingRewardPacks();
    if (!pending) return false;
    // A copy again, as revealing may change the pending list. Only the first pack with cards left
    // is opened, and empty ones are passed over, or they would be reported as an action without
    // end.
    for (const auto& pack : std::vector<std::shared_ptr<CardPack>>(*pending)) {
        if (pack && !pack->cardsRemainingInPack.empty()) {
            RevealAll(pack);
            return true;
        }
    }
    return false;
}

bool BalanceRun::DailyScreen() {
    _calendar->CheckIfUncollectedForToday();
    if (!_calendar->pendingDailyPlayReward()) return false;
    DateTime today = CalendarManager::LocalDateNow();
    DailySupplies::Plan plan = DailySupplies::PlanForDay(today);
    auto pack = DailySupplies::Apply(plan, today);
    _record[eRunCount::eSuppliesEaten] += plan.consumed;
    Spend(kDailyScreenSeconds);
    Trace("daily: " + std::to_string(plan.days) + " day(s) eat " + std::to_string(plan.consumed) + ", pack " +
          plan.rewardPackKey);
    RevealAll(pack);
    return true;
}

bool BalanceRun::ResolveArrival() {
    for (const auto& m : MissionDB::GetInProgressMissions()) {
        if (m->missionState() == MissionState::eReadyForAction) {
            Resolve(m);
            return true;
        }
    }
    return false;
}

// The result has to stand before the debrief, so the fight or UpdateForNoCombat comes first. When
// Fight fails, the early return leaves the mission counted neither as won nor as lost, and no
// reward is collected.
void BalanceRun::Resolve(const std::shared_ptr<InstanceMission>& mission) {
    auto& tally = _record.missions[mission->connectedBaseMission()];
    if (mission->ashgridCount() == 0) {
        mission->UpdateForNoCombat();
        Spend(kNoCombatSeconds);
    } else if (!Fight(mission)) {
        return;
    }
    // The debrief: the mission is finished (its unlocks offered), then the reward collected.
    mission->UpdateForCompletedDebrief();
    Spend(kDebriefSeconds);
    bool won = mission->missionTeamResult() == MissionTeamResult::eWon;
    ++(won ? tally.won : tally.lost);
    Trace("mission " + mission->connectedBaseMission() + (won ? " won" : " lost"));
    RevealAll(DebriefRewards::CollectRewardPack(*mission));
}

// Builds the player's view of the table, has the policy give its orders, plays them through
// MissionCombat and adds troops if the fight cannot start yet. False means that it did not start,
// and then neither deaths nor the player's memory of the machines are updated.
bool BalanceRun::Fight(const std::shared_ptr<InstanceMission>& mission) {
    MissionCombat combat(mission);
    combat.FinishIntro();
    CombatSight sight;
    sight.tutorial = combat.tutorial();
    sight.missionKey = mission->connectedBaseMission();
    std::string troopsText, machinesText;
    // Empty slots get an entry too, with `present` false, so that an index into sight.troops, and
    // so into the orders, is the slot number itself.
    for (int s = 0; s < MissionCombat::kTroopSlots; ++s) {
        CombatSight::Troop t;
        if (auto troop = mission->GetTroopBySlot(s)) {
            t.present = true;
            t.suit = troop->suit();
            t.rank = troop->rank();
            auto tool = mission->GetToolBySlot(s);
            t.toolRank = tool ? tool->rank() : -1;
            if (_trace) troopsText += " " + CardText(*troop) + (tool ? "+" + std::to_string(tool->rank() + 2) : "");
        }
        sight.troops.push_back(t);
    }
    for (int i = 0; i < combat.korvaneCount(); ++i) {
        CombatSight::Machine m;
        m.faceDown = combat.korvaneFaceDown(i);
        auto card = mission->GetAshgridBySlot(i);
        // For a face-down machine suit and rank keep their defaults, so the policy cannot act on
        // what a player would not see. Only the trace names the hidden card.
        if (!m.faceDown && card) {
            m.suit = card->suit();
            m.rank = card->rank();
        }
        if (_trace && card) machinesText += " " + CardText(*card) + (m.faceDown ? "[hidden]" : "");
        sight.machines.push_back(m);
    }

    const std::vector<int> orders = _policy.CombatOrders(sight, _mind);
    std::string ordersText;
    for (size_t s = 0; s < orders.size(); ++s) {
        ordersText += orders[s] < 0 ? "-" : std::to_string(orders[s]);
        if (orders[s] < 0) continue;
        combat.ChooseCombatant(int(s));
        if (combat.combatPhase() != eCombatPhases::eDecidingOnCard) continue;  // the tutorial took three
        int target = orders[s];
        // An order that cannot be carried out moves to the other machine: against a single
        // machine, order 1 becomes 0. An order of 2 against two machines becomes -1, which the
        // range check below catches, and the troop goes back to the hand.
        if (target >= combat.korvaneCount() || !combat.CanAttack(target)) target = 1 - target;
        if (target >= 0 && target < combat.korvaneCount() && combat.CanAttack(target))
            combat.ChooseKorvane(target);
        else
            combat.SelectedHand();
    }
    // The fight button stays away while a machine has no attacker (and, in the first combat,
    // until three fight): the player sends more troops until it shows.
    for (int s = 0; s < MissionCombat::kTroopSlots && !combat.SelectCombat(); ++s) {
        if (combat.troopSelectionStatus(s) != TroopSelectionStatus::eUnselected) continue;
        combat.ChooseCombatant(s);
        if (combat.combatPhase() != eCombatPhases::eDecidingOnCard) continue;
        int a, b, attacked, attackers;
        combat.CountAttackersHelper(a, b, attacked, attackers);
        // With two machines the extra troop goes to the second only when b is below a, and to the
        // first on a tie: 2 and 1 give target 1, 1 and 1 give target 0.
        int target = (combat.korvaneCount() == 2 && b < a) ? 1 : 0;
        if (combat.CanAttack(target)) combat.ChooseKorvane(target);
        else combat.SelectedHand();
    }
    if (combat.combatPhase() != eCombatPhases::eCombat) {
        // Only a mission without a troop to send could come here.
        Utility::DebugWarning("Balance run : the fight of mission " + mission->connectedBaseMission() +
                              " could not be started");
        // Time has to pass here as well: ResolveArrival still reports an action, and the session
        // ends only when the clock reaches its end.
        Spend(kCombatSeconds);
        return false;
    }
    combat.SelectFinished();
    Spend(kCombatSeconds + (sight.tutorial ? kTutorialStepSeconds : 0.0));
    _record[eRunCount::eDeaths] += int64_t(combat.killedSlots().size());
    // Every machine is face up once fought: the player remembers them.
    auto& met = _mind.suitsMet[mission->connectedBaseMission()];
    for (int i = 0; i < combat.korvaneCount(); ++i) {
        auto card = mission->GetAshgridBySlot(i);
        if (!card) continue;
        // The -1 for "none yet" works by itself with max but would win each min, so the lowest
        // rank is handled apart: ranks 5 and then 3 take it from -1 to 5 to 3, and the highest
        // from -1 to 5.
        _mind.highestMachineRankSeen = std::max(_mind.highestMachineRankSeen, card->rank());
        int& lowest = _mind.lowestMachineRankSeen;
        lowest = lowest < 0 ? card->rank() : std::min(lowest, card->rank());
        if (std::find(met.begin(), met.end(), card->suit()) == met.end()) met.push_back(card->suit());
    }
    Trace("fight " + mission->connectedBaseMission() + ":" + troopsText + " vs" + machinesText + " orders " +
          ordersText + " -> " + (combat.result() == MissionTeamResult::eWon ? "won" : "lost") + ", " +
          std::to_string(combat.killedSlots().size()) + " killed");
    return true;
}

bool BalanceRun::CollectReplicator() {
    for (int slot = 0; slot < ReplicatorDB::replicatorCount(); ++slot) {
        auto r = ReplicatorDB::GetReplicatorBySlot(slot);
        if (!r || r->replicatorState() != Replicator::ReplicatorState::eReadyForCollection) continue;
        auto pack = r->CollectReplication();
        if (pack) ++_record[eRunCount::eToolsMade];
        Spend(kReplicatorSeconds);
        RevealAll(pack);
        return true;
    }
    return false;
}

bool BalanceRun::StartReplicator() {
    std::shared_ptr<Replicator> idle;
    for (int slot = 0; slot < ReplicatorDB::replicatorCount() && !idle; ++slot) {
        auto r = ReplicatorDB::GetReplicatorBySlot(slot);
        if (r && r->replicatorState() == Replicator::ReplicatorState::eIdle) idle = r;
    }
    if (!idle) return false;
    // Each key is listed once however many copies are owned, so the policy chooses between kinds
    // of schematic and duplicates add no weight.
    std::vector<std::string> owned;
    auto alive = CardDB::myCards_alive();
    for (const Guid& id : CardDB::GetMyCardsByType_Alive(CardType::Schematic)) {
        auto card = alive ? alive->Get(id) : nullptr;
        if (card && std::find(owned.begin(), owned.end(), card->basecardkey()) == owned.end())
            owned.push_back(card->basecardkey());
    }
    if (owned.empty()) return false;
    std::string key = _policy.ChooseSchematic(owned, _mind);
    if (key.empty()) return false;
    // Read before the flag is cleared below, because the extra tutorial time is added only
    // afterwards.
    bool tutorial = Store().ftue_needs_enterFirstTools();
    // The replicator screen's start: the machine takes the schematic and the tutorial step is done.
    idle->StartReplication(key);
    Store().setFtue_needs_enterFirstTools(false);
    Trace("replicator starts " + key + " for " + idle->replicationTimeRemaining().ToString());
    Spend(kReplicatorSeconds + (tutorial ? kTutorialStepSeconds : 0.0));
    return true;
}

bool BalanceRun::TakeSupplyPackage() {
    auto pack = TroopStore::TakeTutorialSupplyPackage();
    Spend(kStoreSeconds + kTutorialStepSeconds);
    Trace("takes the tutorial's supply package");
    RevealAll(pack);
    return true;
}

bool BalanceRun::Shop(Day& today, bool recruitmentTutorial) {
    StoreSight sight;
    sight.supplies = Player::Current().supplies();
    sight.aliveTroops = AliveTroops();
    sight.availableTroops = int(CardDB::GetAvailableTroops().size());
    sight.schematicsOwned = CardDB::MyCardsByType_alive_Count(CardType::Schematic);
    sight.campIdle = MissionDB::GetInProgressMissions().empty();
    sight.recruitmentTutorial = recruitmentTutorial;
    auto offers = MissionDB::GetOfferedMissions();
    // Only missions that move the story on set this price. It stays -1 when none is offered, which
    // the policy sees as a cost of 0.
    int cheapestMission = -1;
    for (const auto& m : offers) {
        if (sight.availableTroops < m->requiredTroopsOnMission()) sight.shortOfTroops = true;
        if (BalancePolicy::MovesTheStoryOn(*m) && (cheapestMission < 0 || m->requiredSupplies() < cheapestMission))
            cheapestMission = m->requiredSupplies();
    }
    sight.nextMissionCost = std::max(0, cheapestMission);
    int cheapestPack = -1;
    for (const auto& o : TroopStore::Offers())
        if (cheapestPack < 0 || o.cost < cheapestPack) cheapestPack = o.cost;
    // The day offers a choice when supplies cover either the cheapest pack or the cheapest story
    // mission but not both: with a pack at 50 and a mission at 80, that is 80 to 129. A free
    // mission is no choice. Without store offers cheapestPack stays -1 and the conditions cannot
    // all hold. The mark stays for the day, whether or not something is bought.
    if (cheapestMission > 0 && sight.supplies >= cheapestPack && sight.supplies >= cheapestMission &&
        sight.supplies < cheapestPack + cheapestMission)
        today.supplyChoice = true;

    const TroopStoreOffer* offer = _policy.ChoosePurchase(sight, _mind);
    if (!offer) return false;
    std::shared_ptr<CardPack> pack;
    // A refused purchase must return false: true would make TakeAction start over and ask for the
    // same purchase again instead of going on to the launch.
    if (TroopStore::Buy(*offer, &pack) != TroopStore::ePurchase::eBought) return false;
    ++_record[eRunCount::ePurchases];
    _record[eRunCount::eSuppliesInStore] += offer->cost;
    Spend(kStoreSeconds + (recruitmentTutorial ? kTutorialStepSeconds : 0.0));
    Trace("buys " + offer->title + " for " + std::to_string(offer->cost));
    RevealAll(pack);
    return true;
}

bool BalanceRun::TryLaunch(Day& today, bool leaving) {
    auto offers = MissionDB::GetOfferedMissions();
    if (offers.empty()) return false;
    const int available = int(CardDB::GetAvailableTroops().size());
    LaunchSight sight;
    sight.availableTroops = available;
    sight.leaving = leaving;
    // Set only by an offer that lacks supplies while its troops are at home. With 3 troops
    // available, an offer that needs 5 leaves this false however few supplies there are.
    bool shortOfSupplies = false;
    for (const auto& m : offers) {
        // The details screen's check before team selection.
        auto check = LaunchPrerequisites::ForMission(*m);
        if (check.shortage == LaunchPrerequisites::eShortage::eNone) sight.launchable.push_back(m);
        // For the day's figures: supplies were what was missing, troops were enough.
        if (check.shortage == LaunchPrerequisites::eShortage::eSupplies && available >= m->requiredTroopsOnMission())
            shortOfSupplies = true;
    }
    auto underWay = MissionDB::GetInProgressMissions();
    for (const auto& m : underWay)
        if (BalancePolicy::MovesTheStoryOn(*m)) sight.storyUnderWay = true;
    if (sight.launchable.empty()) {
        // Only an idle camp counts as blocked; with a team out, the player is merely waiting. The
        // trace speaks up once a day, but blockedBySupplies can still be set by a later attempt.
        if (underWay.empty()) {
            if (!today.blocked)
                Trace(std::string("cannot launch: ") + (shortOfSupplies ? "too few supplies" : "too few troops") +
                      " for " + std::to_string(offers.size()) + " offer(s)");
            today.blocked = true;
            if (shortOfSupplies) today.blockedBySupplies = true;
        }
        return false;
    }
    auto chosen = _policy.ChooseLaunch(sight, _mind);
    // The policy may hold back although something could go. That does not mark the day as blocked,
    // since the camp was able to launch.
    if (!chosen) return false;
    Launch(chosen);
    today.launched = true;
    return true;
}

void BalanceRun::Launch(const std::shared_ptr<InstanceMission>& mission) {
    // Read now because accepting clears the flag, while the tutorial's extra time is added after
    // that.
    bool tutorial = Store().ftue_needs_introAndFirstMissionLaunch();
    // Team selection: a leader from the dealt candidates, then volunteers, then the tools.
    mission->ClearTeamMembers();
    // The leader comes first because the volunteers are dealt to suit him, and he fills one place
    // himself: a mission for 5 troops asks for 4 volunteers.
    auto leader = _policy.PickLeader(TeamSelectionRules::DealLeaders(), *mission, _mind);
    if (!leader) return;
    mission->AssignTroopToMission(leader);
    for (const auto& v : _policy.PickVolunteers(TeamSelectionRules::DealVolunteers(*leader),
                                                *leader, mission->requiredTroopsOnMission() - 1, *mission, _mind))
        mission->AssignTroopToMission(v);
    if (!mission->missionFullyStaffed()) {
        Utility::DebugWarning("Balance run : the team of mission " + mission->connectedBaseMission() +
                              " could not be completed");
        mission->ClearTeamMembers();
        return;
    }
    TeamSelectionRules::HandOutTools(*mission);
    // The confirmation's accept.
    Store().setFtue_needs_introAndFirstMissionLaunch(false);
    _record[eRunCount::eSuppliesOnMissions] += mission->requiredSupplies();
    MissionDB::AcceptMission(mission);
    ++_record[eRunCount::eLaunches];
    ++_record.missions[mission->connectedBaseMission()].launched;
    Spend(kLaunchSeconds + (tutorial ? kTutorialStepSeconds : 0.0));
    if (_trace) {
        std::string team;
        for (int s = 0; s < mission->requiredTroopsOnMission(); ++s)
            if (auto t = mission->GetTroopBySlot(s)) team += " " + CardText(*t);
        Trace("launches " + mission->connectedBaseMission() + " (" + std::to_string(mission->requiredSupplies()) +
              " supplies, " + mission->fullAdjustedTravelTime().ToString() + "):" + team);
    }
}

} // namespace korvane
