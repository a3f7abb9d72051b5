#include "sim/SensiblePolicy.h"

#include <algorithm>
#include <array>
#include <functional>

#include "content/BaseCard.h"
#include "content/BaseMission.h"
#include "content/CardDB.h"
#include "content/TroopTravelModifier.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/MissionCombat.h"
#include "rules/TroopStore.h"

namespace korvane {

namespace {

constexpr std::array<Suit, 4> kSuits = {Suit::Melee, Suit::Tank, Suit::Support, Suit::Ranged};

// How hard a troop hits each suit, before any tool (the tools are handed out later, at random).
std::array<int, 4> DamageBySuit(const InstanceCard& card) {
    std::array<int, 4> d{};
    for (size_t i = 0; i < kSuits.size(); ++i) d[i] = card.DamageAgainstSuit(kSuits[i], nullptr);
    return d;
}

double MeanDamage(const InstanceCard& card, const std::vector<Suit>& suits) {
    double sum = 0.0;
    for (Suit s : suits) sum += card.DamageAgainstSuit(s, nullptr);
    return sum / double(suits.size());
}

float Travel(const InstanceCard& card) { return TroopTravelModifier::GetTravelModifierForSuit(card.suit()); }

// The suits a team must be ready for: those met on this mission before, or any.
std::vector<Suit> SuitsToFace(const InstanceMission& mission, const PlayerMind& mind) {
    auto it = mind.suitsMet.find(mission.connectedBaseMission());
    if (it == mind.suitsMet.end() || it->second.empty()) return {kSuits.begin(), kSuits.end()};
    return it->second;
}

// A team is as strong as its blows against the suit it is weakest against, with a little
// weight on the rest: the machines are drawn only when the team sets out.
double TeamScore(const std::vector<const std::array<int, 4>*>& team, const std::vector<Suit>& suits) {
    std::array<int, 4> total{};
    for (const auto* d : team)
        for (size_t i = 0; i < total.size(); ++i) total[i] += (*d)[i];
    int worst = -1;
    for (Suit s : suits) {
        int t = total[size_t(std::find(kSuits.begin(), kSuits.end(), s) - kSuits.begin())];
        if (worst < 0 || t < worst) worst = t;
    }
    double mean = (total[0] + total[1] + total[2] + total[3]) / 4.0;
    return worst + 0.25 * mean;
}

// Every way of choosing k of n, in lexicographic order, until the visitor returns false.
bool ForEachCombination(int n, int k, const std::function<bool(const std::vector<int>&)>& visit) {
    if (k > n || k < 0) return true;
    std::vector<int> idx(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) idx[size_t(i)] = i;
    while (true) {
        if (!visit(idx)) return false;
        int i = k - 1;
        while (i >= 0 && idx[size_t(i)] == n - k + i) --i;
        if (i < 0) return true;
        ++idx[size_t(i)];
        for (int j = i + 1; j < k; ++j) idx[size_t(j)] = idx[size_t(j - 1)] + 1;
    }
}

// The fights the player imagines: a face-down machine could be of any suit (of those met on
// this mission before, when there are some the player cannot see now), as weak as the weakest
// machine met so far (or in sight) or as strong as the strongest.
std::vector<std::vector<MissionCombat::Machine>> ImaginedMachines(const CombatSight& sight, const PlayerMind& mind) {
    int lo = mind.lowestMachineRankSeen, hi = mind.highestMachineRankSeen;
    std::vector<Suit> seen;
    for (const auto& m : sight.machines) {
        if (m.faceDown) continue;
        lo = lo < 0 ? m.rank : std::min(lo, m.rank);
        hi = std::max(hi, m.rank);
        seen.push_back(m.suit);
    }
    if (lo < 0) lo = hi = 0;
    // The strong guess first: orders that lose to it are given up soonest.
    std::vector<int> ranks = {hi, lo};
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    std::vector<Suit> suits;
    auto met = mind.suitsMet.find(sight.missionKey);
    if (met != mind.suitsMet.end())
        for (Suit s : met->second)
            if (std::find(seen.begin(), seen.end(), s) == seen.end()) suits.push_back(s);
    if (suits.empty()) suits.assign(kSuits.begin(), kSuits.end());

    std::vector<std::vector<MissionCombat::Machine>> scenarios(1);
    for (const auto& m : sight.machines) {
        std::vector<std::vector<MissionCombat::Machine>> next;
        for (const auto& s : scenarios) {
            if (!m.faceDown) {
                next.push_back(s);
                next.back().push_back({m.suit, m.rank});
                continue;
            }
            for (Suit suit : suits)
                for (int rank : ranks) {
                    next.push_back(s);
                    next.back().push_back({suit, rank});
                }
        }
        scenarios = std::move(next);
    }
    return scenarios;
}

struct Reckoning {
    double winChance = 0.0;
    double deaths = 0.0;
};

// The player tries the orders out in the head, fight by fight, with the game's own combat.
// Orders that can no longer reach `toBeat` wins are given up early (a chance of -1).
Reckoning Reckon(const CombatSight& sight, const std::vector<int>& orders,
                 const std::vector<std::vector<MissionCombat::Machine>>& scenarios, double toBeat) {
    std::vector<MissionCombat::Troop> troops;
    for (const auto& t : sight.troops) troops.push_back({Guid(), t.suit, t.rank, t.toolRank});
    Reckoning r;
    size_t left = scenarios.size();
    for (const auto& machines : scenarios) {
        if (r.winChance + double(left) < toBeat - 1e-9) return Reckoning{-1.0, 0.0};
        --left;
        MissionCombat fight(troops, machines, 0);
        fight.FinishIntro();
        for (size_t s = 0; s < orders.size(); ++s) {
            if (orders[s] < 0) continue;
            fight.ChooseCombatant(int(s));
            fight.ChooseKorvane(orders[s]);
        }
        if (!fight.SelectCombat()) return Reckoning{-1.0, 0.0};
        if (fight.result() == MissionTeamResult::eWon) r.winChance += 1.0;
        r.deaths += double(fight.killedSlots().size());
    }
    r.winChance /= double(scenarios.size());
    r.deaths /= double(scenarios.size());
    return r;
}

// Every split of the chosen attackers over the machines that leaves no machine unattacked,
// until the visitor returns false.
bool ForEachSplit(const std::vector<int>& attackers, int slots, int machines,
                  const std::function<bool(const std::vector<int>&)>& visit) {
    int n = int(attackers.size());
    int ways = 1;
    for (int i = 0; i < n; ++i) ways *= machines;
    for (int code = 0; code < ways; ++code) {
        std::vector<int> orders(size_t(slots), -1);
        std::array<int, 2> count{};
        int c = code;
        for (int i = 0; i < n; ++i) {
            int m = c % machines;
            c /= machines;
            orders[size_t(attackers[size_t(i)])] = m;
            ++count[size_t(m)];
        }
        if (count[0] == 0 || (machines == 2 && count[1] == 0)) continue;
        if (!visit(orders)) return false;
    }
    return true;
}

} // namespace

SensiblePolicy::SensiblePolicy(std::string name, std::string description, Schedule schedule)
    : _name(std::move(name)), _description(std::move(description)), _schedule(std::move(schedule)) {}

std::vector<double> SensiblePolicy::SessionHours(int day) const {
    if (_schedule.awayFromDay > 0 && day >= _schedule.awayFromDay && day <= _schedule.awayToDay) return {};
    return _schedule.hours;
}

std::shared_ptr<InstanceCard> SensiblePolicy::PickLeader(const CardList& dealt, const InstanceMission& mission,
                                                         PlayerMind& mind) const {
    if (dealt.empty()) return nullptr;
    if (ExpectsAFight(mission)) {
        const auto suits = SuitsToFace(mission, mind);
        return *std::max_element(dealt.begin(), dealt.end(), [&](const auto& a, const auto& b) {
            return MeanDamage(*a, suits) < MeanDamage(*b, suits);
        });
    }
    // A trip without a fight: the quickest, and the strong ones stay home.
    return *std::min_element(dealt.begin(), dealt.end(), [](const auto& a, const auto& b) {
        return std::make_pair(Travel(*a), a->rank()) < std::make_pair(Travel(*b), b->rank());
    });
}

CardList SensiblePolicy::PickVolunteers(const CardList& dealt, const InstanceCard& leader, int count,
                                        const InstanceMission& mission, PlayerMind& mind) const {
    count = std::min(count, int(dealt.size()));
    if (!ExpectsAFight(mission)) {
        CardList sorted = dealt;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return std::make_pair(Travel(*a), a->rank()) < std::make_pair(Travel(*b), b->rank());
        });
        sorted.resize(size_t(count));
        return sorted;
    }
    const auto suits = SuitsToFace(mission, mind);
    const std::array<int, 4> leaderBlows = DamageBySuit(leader);
    std::vector<std::array<int, 4>> blows;
    for (const auto& c : dealt) blows.push_back(DamageBySuit(*c));
    std::vector<int> best;
    double bestScore = -1.0;
    ForEachCombination(int(dealt.size()), count, [&](const std::vector<int>& pick) {
        std::vector<const std::array<int, 4>*> team{&leaderBlows};
        for (int i : pick) team.push_back(&blows[size_t(i)]);
        double score = TeamScore(team, suits);
        if (score > bestScore) {
            bestScore = score;
            best = pick;
        }
        return true;
    });
    CardList out;
    for (int i : best) out.push_back(dealt[size_t(i)]);
    return out;
}

std::vector<int> SensiblePolicy::CombatOrders(const CombatSight& sight, PlayerMind& mind) const {
    const int slots = int(sight.troops.size());
    const int machines = std::min(2, int(sight.machines.size()));
    std::vector<int> present;
    for (int s = 0; s < slots; ++s)
        if (sight.troops[size_t(s)].present) present.push_back(s);
    std::vector<int> bestOrders(size_t(slots), -1);
    if (machines == 0 || present.empty()) return bestOrders;

    const auto scenarios = ImaginedMachines(sight, mind);
    Reckoning best{-1.0, 0.0};
    auto consider = [&](const std::vector<int>& orders) {
        Reckoning r = Reckon(sight, orders, scenarios, best.winChance * double(scenarios.size()));
        if (r.winChance < 0) return true;
        if (r.winChance > best.winChance + 1e-9 ||
            (r.winChance > best.winChance - 1e-9 && r.deaths < best.deaths - 1e-9)) {
            best = r;
            bestOrders = orders;
        }
        // A sure win loses nobody: nothing can beat it.
        return best.winChance < 1.0 - 1e-9;
    };
    // The first combat takes exactly three; otherwise everyone fights, since a troop more on
    // a machine never lowers the chance and those on the winning side all live.
    int attackers = sight.tutorial ? std::min(3, int(present.size())) : int(present.size());
    ForEachCombination(int(present.size()), attackers, [&](const std::vector<int>& pick) {
        std::vector<int> chosen;
        for (int i : pick) chosen.push_back(present[size_t(i)]);
        return ForEachSplit(chosen, slots, machines, consider);
    });
    if (best.winChance > 0.0 || sight.tutorial) return bestOrders;

    // A fight that cannot be won: one troop, the weakest, on each machine, so that few die.
    std::vector<int> weakest = present;
    std::stable_sort(weakest.begin(), weakest.end(), [&](int a, int b) {
        const auto& ta = sight.troops[size_t(a)];
        const auto& tb = sight.troops[size_t(b)];
        return ta.rank + std::max(0, ta.toolRank + 2) < tb.rank + std::max(0, tb.toolRank + 2);
    });
    std::vector<int> orders(size_t(slots), -1);
    for (int m = 0; m < machines && m < int(weakest.size()); ++m) orders[size_t(weakest[size_t(m)])] = m;
    return orders;
}

std::shared_ptr<InstanceMission> SensiblePolicy::ChooseLaunch(const LaunchSight& sight, PlayerMind&) const {
    for (const auto& m : sight.launchable)
        if (MovesTheStoryOn(*m)) return m;
    // A side trip while its troops are not wanted for the story: when leaving, while the
    // story's team is away anyway, or with a second team at home.
    for (const auto& m : sight.launchable) {
        int team = m->requiredTroopsOnMission();
        if (sight.leaving || sight.storyUnderWay || sight.availableTroops - team >= team) return m;
    }
    return nullptr;
}

const TroopStoreOffer* SensiblePolicy::ChoosePurchase(const StoreSight& sight, PlayerMind&) const {
    const auto& offers = TroopStore::Offers();
    const TroopStoreOffer& troops = offers[0];
    const TroopStoreOffer& supportTroops = offers[1];
    const TroopStoreOffer& schematics = offers[2];
    if (sight.recruitmentTutorial) {
        if (sight.supplies >= troops.cost) return &troops;
        if (sight.supplies >= schematics.cost) return &schematics;
        return nullptr;
    }
    // Troops are what keeps the camp from going out at all.
    if (sight.shortOfTroops && sight.campIdle && sight.supplies >= troops.cost) return &troops;
    const int64_t keep = sight.nextMissionCost + 50;
    if (sight.aliveTroops < kWantedTroops && sight.supplies - troops.cost >= keep) return &troops;
    if (sight.schematicsOwned < 3 && sight.supplies - schematics.cost >= keep + 100) return &schematics;
    if (sight.aliveTroops < kWantedTroops + 4 && sight.supplies - supportTroops.cost >= keep + 200)
        return &supportTroops;
    return nullptr;
}

std::string SensiblePolicy::ChooseSchematic(const std::vector<std::string>& owned, PlayerMind&) const {
    std::string best;
    int bestTool = -1;
    TimeSpan bestTime;
    for (const std::string& key : owned) {
        const BaseCard* schematic = CardDB::GetBaseCard(key);
        const BaseCard* tool = schematic ? CardDB::GetBaseCard(schematic->linkedBaseCard()) : nullptr;
        if (!tool) continue;
        int value = tool->ranklo() + tool->rankhi();
        if (value > bestTool || (value == bestTool && schematic->replicationTime() < bestTime)) {
            best = key;
            bestTool = value;
            bestTime = schematic->replicationTime();
        }
    }
    return best;
}

} // namespace korvane
