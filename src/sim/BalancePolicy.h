#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CardEnums.h"

namespace korvane {

class InstanceCard;
class InstanceMission;
struct TroopStoreOffer;

using CardList = std::vector<std::shared_ptr<InstanceCard>>;

// What the player sees of a fight once the cards are dealt: the five troops with their
// tools, and the machines, of which the face-down ones show nothing.
struct CombatSight {
    struct Troop {
        bool present = false;
        Suit suit = Suit::Melee;
        int rank = 0;
        int toolRank = -1;
    };
    struct Machine {
        bool faceDown = false;
        Suit suit = Suit::Melee;  // unknown (left Melee) when face down
        int rank = 0;             // unknown (left 0) when face down
    };
    std::vector<Troop> troops;
    std::vector<Machine> machines;
    bool tutorial = false;  // the first combat: exactly three troops fight
    std::string missionKey;  // the catalogue mission the fight is on
};

// What the player keeps in mind between decisions. A player's whims are drawn from the game's
// one generator too, so a seed replays the whole run.
struct PlayerMind {
    // The weakest and strongest machines met so far (-1: none yet).
    int lowestMachineRankSeen = -1;
    int highestMachineRankSeen = -1;
    // The suits of the machines met on each mission (by catalogue key): a retry brings a team
    // that hits those suits hard.
    std::map<std::string, std::vector<Suit>> suitsMet;
};

// The offers the player could launch now (supplies and troops suffice), in the hub's order.
struct LaunchSight {
    std::vector<std::shared_ptr<InstanceMission>> launchable;
    int availableTroops = 0;
    bool storyUnderWay = false;  // a mission that moves the story on is travelling
    bool leaving = false;        // the player is about to close the game
};

// The camp as the player sees it when thinking about the store.
struct StoreSight {
    int64_t supplies = 0;
    int aliveTroops = 0;
    int availableTroops = 0;
    int schematicsOwned = 0;
    bool campIdle = false;          // nothing under way
    bool shortOfTroops = false;     // an offer waits and too few troops are at home
    int nextMissionCost = 0;        // the supplies the next mission the player wants takes
    bool recruitmentTutorial = false;  // the tutorial points at the troop store
};

// A player style: when the player plays, and every choice the game leaves to the player.
// The rules are never decided here; the run carries the choices out through the model.
class BalancePolicy {
public:
    virtual ~BalancePolicy() = default;

    virtual std::string name() const = 0;
    virtual std::string description() const = 0;

    // Local hours at which the day's sessions start (day 1 is the first); none: not played.
    virtual std::vector<double> SessionHours(int day) const = 0;

    virtual std::shared_ptr<InstanceCard> PickLeader(const CardList& dealt, const InstanceMission& mission,
                                                     PlayerMind& mind) const = 0;
    virtual CardList PickVolunteers(const CardList& dealt, const InstanceCard& leader, int count,
                                    const InstanceMission& mission, PlayerMind& mind) const = 0;
    // Per troop slot: the machine slot it attacks, or -1 to keep it in the hand.
    virtual std::vector<int> CombatOrders(const CombatSight& sight, PlayerMind& mind) const = 0;
    // Which of the offers that can be launched now to launch, or null.
    virtual std::shared_ptr<InstanceMission> ChooseLaunch(const LaunchSight& sight, PlayerMind& mind) const = 0;
    // An offer of the troop store to buy now, or null.
    virtual const TroopStoreOffer* ChoosePurchase(const StoreSight& sight, PlayerMind& mind) const = 0;
    // A schematic (catalogue key) to start on an idle replicator, from those owned; empty: none.
    virtual std::string ChooseSchematic(const std::vector<std::string>& owned, PlayerMind& mind) const = 0;

    // The styles by name: "daily", "three-a-day", "four-day-absence", "careless".
    static std::vector<std::string> StyleNames();
    // Null for an unknown name.
    static std::unique_ptr<BalancePolicy> Create(const std::string& styleName);

    // Whether a mission moves the story on (it unlocks some other mission), as its briefing
    // tells the player; side trips unlock nothing new.
    static bool MovesTheStoryOn(const InstanceMission& mission);
    // Whether the briefing promises a fight.
    static bool ExpectsAFight(const InstanceMission& mission);
};

} // namespace korvane
