#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/BaseMission.h"
#include "core/EnumNames.h"
#include "core/Guid.h"
#include "core/Utility_Timers.h"
#include "state/StoredText.h"

namespace korvane {

class FixedOrderReader;
class InstanceCard;
class UserData;

enum class MissionState {
    eLocked = 0,
    eAvailable_NotYetOffered = 1,
    eOffered = 2,
    eOfferExpired = 3,
    eTravelling = 4,
    eReadyForAction = 5,
    eReadyForDebrief = 6,
    eFinished = 7,
    eArchived = 8
};
KORVANE_ENUM_NAMES(MissionState, KORVANE_ENUM_ENTRY(MissionState, eLocked),
                   KORVANE_ENUM_ENTRY(MissionState, eAvailable_NotYetOffered),
                   KORVANE_ENUM_ENTRY(MissionState, eOffered), KORVANE_ENUM_ENTRY(MissionState, eOfferExpired),
                   KORVANE_ENUM_ENTRY(MissionState, eTravelling), KORVANE_ENUM_ENTRY(MissionState, eReadyForAction),
                   KORVANE_ENUM_ENTRY(MissionState, eReadyForDebrief), KORVANE_ENUM_ENTRY(MissionState, eFinished),
                   KORVANE_ENUM_ENTRY(MissionState, eArchived))

enum class MissionTeamResult { eUndetermined = 0, eWon = 1, eLost = 2 };
KORVANE_ENUM_NAMES(MissionTeamResult, KORVANE_ENUM_ENTRY(MissionTeamResult, eUndetermined),
                   KORVANE_ENUM_ENTRY(MissionTeamResult, eWon), KORVANE_ENUM_ENTRY(MissionTeamResult, eLost))

enum class MissionIndividualResult { eSurvived = 0, eRetreated = 1, eKilled = 2 };
KORVANE_ENUM_NAMES(MissionIndividualResult, KORVANE_ENUM_ENTRY(MissionIndividualResult, eSurvived),
                   KORVANE_ENUM_ENTRY(MissionIndividualResult, eRetreated),
                   KORVANE_ENUM_ENTRY(MissionIndividualResult, eKilled))

// One concrete mission of the player: offered, staffed, launched, resolved, debriefed.
// Time-driven moves (end of travel, end of offer) happen when the state is read. It keeps its
// stored text until it changes: every change goes through Changed().
class InstanceMission : public StoredTextHolder {
public:
    static constexpr const char* kJSONKey_Key = "key";
    static constexpr const char* kJSONKey_ConnectedBaseMission = "connectedBaseMission";
    static constexpr const char* kJSONKey_MissionLaunchOrder = "missionLaunchOrder";
    static constexpr const char* kJSONKey_MissionState = "missionState";
    static constexpr const char* kJSONKey_OfferSpan = "offerSpan";
    static constexpr const char* kJSONKey_TravellingSpan = "travellingSpan";
    static constexpr const char* kJSONKey_TroopsOnMission = "troopsOnMission";
    static constexpr const char* kJSONKey_ToolsAssignedToTroops = "toolsAssignedToTroops";
    static constexpr const char* kJSONKey_AshgridToEncounter = "ashgridToEncounter";
    static constexpr const char* kJSONKey_MissionTeamResult = "missionTeamResult";
    static constexpr const char* kJSONKey_MissionIndividualResults = "missionIndividualResults";
    static constexpr const char* kJSONKey_MissionAshgridResults = "missionAshgridResults";
    static constexpr const char* kNoCombatKey = "none";
    static constexpr int kMaxAshgridEncountered = BaseMission::kMaxAshgridMet;

    // Launch numbers start again at 1 in every run; nothing orders missions by them.
    static int32_t nextMissionLaunchOrder;
    // What a new run would do (tests).
    static void ResetNextMissionLaunchOrder() { nextMissionLaunchOrder = 1; }

    // New key, eLocked, no catalogue record yet.
    InstanceMission();

    // Null for a null record.
    static std::shared_ptr<InstanceMission> CreateInstanceMission(const BaseMission* baseMission);

    Guid key() const { return _key; }
    const std::string& connectedBaseMission() const { return _connectedBaseMission; }
    int32_t missionLaunchOrder() const { return _missionLaunchOrder; }
    // Brings the state up to date first.
    MissionState missionState();
    // The stored state, not brought up to date.
    MissionState storedMissionState() const { return _missionState; }
    bool missionState_inProgress() const;
    MissionTeamResult missionTeamResult() const { return _missionTeamResult; }
    const std::vector<MissionIndividualResult>& missionIndividualResults() const { return _missionIndividualResults; }
    const std::vector<int32_t>& missionAshgridResults() const { return _missionAshgridResults; }
    const std::vector<Guid>& troopsOnMission() const { return _troopsOnMission; }
    const std::vector<Guid>& toolsAssignedToTroops() const { return _toolsAssignedToTroops; }
    const std::vector<Guid>& ashgridToEncounter() const { return _ashgridToEncounter; }
    const TimeRange& offerSpan() const { return _offerSpan; }
    const TimeRange& travellingSpan() const { return _travellingSpan; }

    // Read through the catalogue record, with fallbacks when it is gone.
    const BaseMission* baseMission() const;
    MissionType missionType() const;
    std::string title() const;
    std::string missionGraphicKey() const;
    std::string longDescription() const;
    int requiredTroopsOnMission() const;
    int requiredSupplies() const;
    TimeSpan baseTravelTime() const;
    std::string rewardPackConfigKey() const;
    int combatHiddenCount() const;

    TimeSpan adjustedBaseTravelTime() const { return CalculateAdjustedBaseTravelTime(); }
    TimeSpan fullAdjustedTravelTime() const { return _travellingSpan.duration(); }
    TimeSpan travelTimeRemaining() const { return _travellingSpan.remaining(); }

    // Null beyond the array or when the key finds no card.
    std::shared_ptr<InstanceCard> GetTroopBySlot(int slot) const;
    std::shared_ptr<InstanceCard> GetToolBySlot(int slot) const;
    std::shared_ptr<InstanceCard> GetAshgridBySlot(int slot) const;
    int troopsOnMissionCount() const;
    bool missionFullyStaffed() const { return troopsOnMissionCount() == requiredTroopsOnMission(); }
    int ashgridCount() const { return int(_ashgridToEncounter.size()); }

    // Offers the mission; a zero offer time never expires.
    void FakeOfferMission();

    bool IsTroopOnMission(const InstanceCard& troop) const;
    bool IsToolOnMission(const InstanceCard& tool) const;
    // A full team, a troop already on it or a card that is not a troop change nothing.
    void AssignTroopToMission(const std::shared_ptr<InstanceCard>& newTroopInstanceCard);
    // The tool goes to the slot of `assignedTo`; a tool already on the mission, a non-tool or
    // a troop not on the mission change nothing.
    void AssignToolToTroop(const std::shared_ptr<InstanceCard>& tool, const std::shared_ptr<InstanceCard>& assignedTo);
    void ClearTeamMembers();
    void ClearResults();

    // The base time scaled by the mean travel modifier of the slots (an empty slot counts 1).
    TimeSpan CalculateAdjustedBaseTravelTime() const;
    static TimeSpan CalculateAdjustedBaseTravelTime(TimeSpan baseMissionTravelTime,
                                                    const std::vector<Guid>& troopsOnMission);
    // Over the cards a screen shows; a null entry counts as an empty slot, so a partly chosen
    // team is averaged over its chosen members.
    static TimeSpan CalculateAdjustedBaseTravelTime(TimeSpan baseMissionTravelTime,
                                                    const std::vector<std::shared_ptr<InstanceCard>>& troopCards);

    // The launch: spends supplies, starts the travel, draws the machines to meet, occupies
    // the team. Callers launch only fully staffed missions the player can pay for; a mission
    // that is not on offer (already launched, expired) is left as it is, with a warning.
    void AcceptMission();
    void UpdateMissionState();

    // The resolutions act only on a mission ready for action, the debrief only on one ready
    // for debrief; anything else is ignored with a warning.
    void UpdateForNoCombat();
    // `korvanesRemainingHealth` holds the hit points left per machine slot.
    void UpdateForCompletedCombat(const std::vector<Guid>& troopsKilled, const std::vector<Guid>& troopsRetreated,
                                  const std::vector<int>& korvanesRemainingHealth, MissionTeamResult result);
    void FreeResources();
    // Finishes the mission and offers the missions its win or loss unlocks.
    void UpdateForCompletedDebrief();

    std::string ToJSON() const;
    static std::shared_ptr<InstanceMission> FromJSON(const std::string& instr, int sourceVersion = 0);
    // The record exactly as ToJSON writes it, where it stands; null for anything else.
    static std::shared_ptr<InstanceMission> ReadFixedOrder(FixedOrderReader& reader, int sourceVersion = 0);

    // Frees every occupied card of the player that no loaded mission holds (its mission did
    // not read, or the save was edited), with a warning; such a card would stay away for good.
    // Returns how many were freed. A mission collection this build cannot read frees nothing.
    static size_t FreeCardsHeldByNoMission(UserData& store);

    // Debug screen only: a travelling mission arrives in 3 seconds.
    void DebugSkipTravelTime();

private:
    bool ReadyFor(MissionState expected, const char* operation);
    // Forgets the stored text and marks the store dirty.
    void Changed();

    Guid _key;
    std::string _connectedBaseMission = "INVALID";
    int32_t _missionLaunchOrder = 0;
    MissionState _missionState = MissionState::eLocked;
    TimeRange _offerSpan;
    TimeRange _travellingSpan;
    std::vector<Guid> _troopsOnMission;
    std::vector<Guid> _toolsAssignedToTroops;
    std::vector<Guid> _ashgridToEncounter;
    MissionTeamResult _missionTeamResult = MissionTeamResult::eUndetermined;
    std::vector<MissionIndividualResult> _missionIndividualResults;
    std::vector<int32_t> _missionAshgridResults;
};

} // namespace korvane
