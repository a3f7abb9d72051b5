/*
 * Runs a mission's life from offer to debrief and turns it into saved text and back. Control
 * follows the state: an offer is staffed, AcceptMission pays, starts the timer and draws
 * opponents, the clock brings the team to readiness, one of two resolutions records results and
 * frees the team, and the debrief offers follow-up missions. ReadyFor guards the launch,
 * resolutions and debrief, so these must be called in that order. Troops, tools and individual
 * results are parallel arrays indexed by slot, and mission and card keys are resolved through
 * MissionDB and CardDB when needed.
 */
#include "rules/InstanceMission.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "content/TroopTravelModifier.h"
#include "core/FixedOrderReader.h"
#include "core/JsonRecordReader.h"
#include "core/LogText.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "state/Player.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

// AcceptMission hands out the value and then increments it, so the first launch gets 1, while a
// mission never launched keeps its default of 0.
int32_t InstanceMission::nextMissionLaunchOrder = 1;

namespace {

// Without a user data store this does nothing, so a mission can be built and changed before one
// exists.
void MarkDirty() {
    if (UserData* store = UserDataManager::UserDataInstance()) store->SetUserDataDirty();
}

// The range is checked while the slot is still signed: -1 converted to size_t would become a huge
// index.
std::shared_ptr<InstanceCard> CardInSlot(const std::vector<Guid>& keys, int slot) {
    if (slot < 0 || slot >= int(keys.size())) return nullptr;
    return CardDB::GetInstanceCard(keys[size_t(slot)]);
}

// Writes the compact form that QuotedGuidArray reads back in ReadFixedOrder: no spaces, keys in
// slot order, and [] for an empty list. Empty slots are written too, since dropping them would
// shift later troops away from their tools.
std::string GuidArray(const std::vector<Guid>& keys) {
    std::string out = "[";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) out += ",";
        out += '"';
        out += keys[i].ToString();
        out += '"';
    }
    return out + "]";
}

} // namespace

InstanceMission::InstanceMission() : _key(Utility::GetNewUID()) {}

// Both steps are needed after a change to a saved field: the dirty mark alone would leave the old
// text in use, and forgetting the text alone would not tell the store that there is something to
// save.
void InstanceMission::Changed() {
    ForgetStoredText(_key);
    MarkDirty();
}

// The new mission is still eLocked; FakeOfferMission has to follow before it can be accepted. The
// slot arrays get their size here and the Clear calls only refill them, so a mission for three
// troops keeps three slots however often its team is cleared.
std::shared_ptr<InstanceMission> InstanceMission::CreateInstanceMission(const BaseMission* baseMission) {
    if (baseMission == nullptr) return nullptr;
    auto mission = std::make_shared<InstanceMission>();
    mission->_connectedBaseMission = baseMission->key();
    mission->_travellingSpan.SetDuration(baseMission->baseTravelTime());
    // A negative count becomes zero before the cast, which would otherwise ask for an enormous
    // array.
    size_t troops = size_t(std::max(0, baseMission->requiredTroopsOnMission()));
    mission->_troopsOnMission.assign(troops, Utility::kINVALID_UID);
    mission->_toolsAssignedToTroops.assign(troops, Utility::kINVALID_UID);
    mission->_missionIndividualResults.assign(troops, MissionIndividualResult::eSurvived);
    mission->ClearTeamMembers();
    mission->ClearResults();
    return mission;
}

// ---- Accessors -------------------------------------------------------------------------

MissionState InstanceMission::missionState() {
    UpdateMissionState();
    return _missionState;
}

// Reads the stored state without consulting the clock. The answer is the same either way, because
// a travelling mission whose time has run out becomes eReadyForAction, which also counts as in
// progress.
bool InstanceMission::missionState_inProgress() const {
    return _missionState == MissionState::eTravelling || _missionState == MissionState::eReadyForAction ||
           _missionState == MissionState::eReadyForDebrief;
}

// Looked up on every call instead of keeping a pointer, so the getters below must cope with a null
// record, each with its own fallback.
const BaseMission* InstanceMission::baseMission() const { return MissionDB::GetBaseMission(_connectedBaseMission); }

MissionType InstanceMission::missionType() const {
    const BaseMission* b = baseMission();
    return b ? b->missionType() : MissionType::Combat;
}
std::string InstanceMission::title() const {
    const BaseMission* b = baseMission();
    return b ? b->title() : std::string();
}
std::string InstanceMission::missionGraphicKey() const {
    const BaseMission* b = baseMission();
    return b ? b->missionGraphicKey() : std::string();
}
std::string InstanceMission::longDescription() const {
    const BaseMission* b = baseMission();
    return b ? b->longDescription() : std::string();
}
// With the record gone this gives 0, so missionFullyStaffed then holds only when no troop card is
// found in the slots.
int InstanceMission::requiredTroopsOnMission() const {
    const BaseMission* b = baseMission();
    return b ? b->requiredTroopsOnMission() : 0;
}
int InstanceMission::requiredSupplies() const {
    const BaseMission* b = baseMission();
    return b ? b->requiredSupplies() : 0;
}
TimeSpan InstanceMission::baseTravelTime() const {
    const BaseMission* b = baseMission();
    return b ? b->baseTravelTime() : TimeSpan::Zero();
}
std::string InstanceMission::rewardPackConfigKey() const {
    const BaseMission* b = baseMission();
    return b ? b->rewardPackConfigKey() : std::string();
}
int InstanceMission::combatHiddenCount() const {
    const BaseMission* b = baseMission();
    return b ? b->combatHiddenCount() : 0;
}

std::shared_ptr<InstanceCard> InstanceMission::GetTroopBySlot(int slot) const {
    return CardInSlot(_troopsOnMission, slot);
}
std::shared_ptr<InstanceCard> InstanceMission::GetToolBySlot(int slot) const {
    return CardInSlot(_toolsAssignedToTroops, slot);
}
std::shared_ptr<InstanceCard> InstanceMission::GetAshgridBySlot(int slot) const {
    return CardInSlot(_ashgridToEncounter, slot);
}

// Counts cards that can be found, not filled slots: a key whose card no longer exists leaves the
// mission short of staff.
int InstanceMission::troopsOnMissionCount() const {
    int n = 0;
    for (const Guid& k : _troopsOnMission)
        if (CardDB::GetInstanceCard(k)) ++n;
    return n;
}

// ---- Offer and team --------------------------------------------------------------------

void InstanceMission::FakeOfferMission() {
    // The state is set whatever it was before; no earlier state is required. The offer timer
    // starts only for a non-zero offer time.
    _missionState = MissionState::eOffered;
    const BaseMission* b = baseMission();
    if (b != nullptr && b->offerTime() != TimeSpan::Zero()) _offerSpan.StartNow(b->offerTime());
    Changed();
}

bool InstanceMission::IsTroopOnMission(const InstanceCard& troop) const {
    return std::find(_troopsOnMission.begin(), _troopsOnMission.end(), troop.key()) != _troopsOnMission.end();
}

bool InstanceMission::IsToolOnMission(const InstanceCard& tool) const {
    return std::find(_toolsAssignedToTroops.begin(), _toolsAssignedToTroops.end(), tool.key()) !=
           _toolsAssignedToTroops.end();
}

// The first empty slot is taken: with slots A, empty, empty, a new troop goes to slot 1. Changed
// runs even when the card was turned down.
void InstanceMission::AssignTroopToMission(const std::shared_ptr<InstanceCard>& card) {
    if (card && card->cardtype() == CardType::Troop && !IsTroopOnMission(*card)) {
        auto free = std::find(_troopsOnMission.begin(), _troopsOnMission.end(), Utility::kINVALID_UID);
        if (free != _troopsOnMission.end()) *free = card->key();
    }
    Changed();
}

// The tool is stored at the index of its troop, which is the only link between the two. The troop
// must therefore be assigned first, and a tool already in that slot is replaced.
void InstanceMission::AssignToolToTroop(const std::shared_ptr<InstanceCard>& tool,
                                        const std::shared_ptr<InstanceCard>& assignedTo) {
    if (tool && assignedTo && tool->cardtype() == CardType::Tool && !IsToolOnMission(*tool)) {
        auto slot = std::find(_troopsOnMission.begin(), _troopsOnMission.end(), assignedTo->key());
        size_t i = size_t(slot - _troopsOnMission.begin());
        if (slot != _troopsOnMission.end() && i < _toolsAssignedToTroops.size()) _toolsAssignedToTroops[i] = tool->key();
    }
    Changed();
}

// Slots are emptied, not removed, because AssignTroopToMission looks for an invalid key and cannot
// add a slot. The occupied flags of the cards are not touched here; FreeResources clears those.
void InstanceMission::ClearTeamMembers() {
    std::fill(_troopsOnMission.begin(), _troopsOnMission.end(), Utility::kINVALID_UID);
    std::fill(_toolsAssignedToTroops.begin(), _toolsAssignedToTroops.end(), Utility::kINVALID_UID);
    Changed();
}

void InstanceMission::ClearResults() {
    _missionTeamResult = MissionTeamResult::eUndetermined;
    std::fill(_missionIndividualResults.begin(), _missionIndividualResults.end(), MissionIndividualResult::eSurvived);
    Changed();
}

// ---- Travel time -----------------------------------------------------------------------

TimeSpan InstanceMission::CalculateAdjustedBaseTravelTime() const {
    return CalculateAdjustedBaseTravelTime(baseTravelTime(), _troopsOnMission);
}

TimeSpan InstanceMission::CalculateAdjustedBaseTravelTime(TimeSpan baseMissionTravelTime,
                                                          const std::vector<Guid>& troopsOnMission) {
    // An empty team keeps factor 1, which also avoids dividing by zero. Otherwise the modifiers
    // are averaged over all slots, filled or not: modifiers 0.5 and 1 give 1.5 / 2 = 0.75, so 1001
    // base ticks become 750.75 and are cut to 750.
    float factor = 1.0f;
    if (!troopsOnMission.empty()) {
        float sum = 0.0f;
        for (const Guid& k : troopsOnMission) {
            auto card = CardDB::GetInstanceCard(k);
            sum += TroopTravelModifier::GetTravelModifier(card.get());
        }
        factor = sum / float(troopsOnMission.size());
    }
    // The factor stays single precision, as it always has; only the product is double.
    return TimeSpan(int64_t(std::trunc(double(factor) * double(baseMissionTravelTime.ticks))));
}

TimeSpan InstanceMission::CalculateAdjustedBaseTravelTime(
    TimeSpan baseMissionTravelTime, const std::vector<std::shared_ptr<InstanceCard>>& troopCards) {
    // Cards are turned into keys so that both forms share one calculation. Null entries stay in
    // the list as invalid keys, which keeps them in the divisor.
    std::vector<Guid> keys;
    keys.reserve(troopCards.size());
    for (const auto& c : troopCards) keys.push_back(c ? c->key() : Utility::kINVALID_UID);
    return CalculateAdjustedBaseTravelTime(baseMissionTravelTime, keys);
}

// ---- Launch and state ------------------------------------------------------------------

void InstanceMission::AcceptMission() {
    // A second launch would spend the supplies and draw the machines again.
    if (!ReadyFor(MissionState::eOffered, "AcceptMission")) return;
    Player::Current().SpendSupplies(requiredSupplies());

    _missionLaunchOrder = nextMissionLaunchOrder++;

    // The duration is fixed from the team as it stands at launch and replaces the plain base time
    // set at creation. From here on fullAdjustedTravelTime reports this value.
    _travellingSpan.SetDuration(CalculateAdjustedBaseTravelTime());
    _travellingSpan.StartNow(_travellingSpan.duration());

    _ashgridToEncounter.clear();
    const BaseMission* b = baseMission();
    std::string combatKey = b ? b->combatPackConfigKey() : std::string();
    // An empty key and kNoCombatKey both mean that no machines are drawn. An unknown recipe only
    // logs a warning, and the mission still launches with nobody to meet.
    if (!combatKey.empty() && combatKey != kNoCombatKey) {
        const CardPackConfiguration* recipe = CardDB::GetCardPackConfiguration(combatKey);
        std::shared_ptr<CardPack> pack = recipe ? CardPack::AssembleCardPack(recipe) : nullptr;
        if (!recipe) Utility::DebugWarning("AcceptMission : no combat pack recipe named : " + combatKey);
        if (pack) {
            std::vector<Guid> drawn = pack->cardsRemainingInPack;
            // Every drawn card leaves the unrevealed ones, including those beyond the encounter
            // limit below.
            for (const Guid& k : drawn) CardDB::MoveFromUnrevealedToAshgrid(k);
            for (const Guid& k : drawn) {
                // The limit counts machines accepted, not keys tried. Were it 3, with five keys
                // drawn and the second finding no card, the first, third and fourth would be met.
                if (int(_ashgridToEncounter.size()) >= kMaxAshgridEncountered) break;
                if (CardDB::GetInstanceCard(k)) _ashgridToEncounter.push_back(k);
            }
        }
    }
    // One entry per machine met, at the same index; UpdateForCompletedCombat later overwrites the
    // zeros with the hit points left.
    _missionAshgridResults.assign(_ashgridToEncounter.size(), 0);

    // Set only after the timer has started, because UpdateMissionState takes a travelling mission
    // without a started timer for a damaged one and lets it arrive at once.
    _missionState = MissionState::eTravelling;

    // Empty slots and lost cards give null and are skipped. FreeResources walks the same slots to
    // undo these flags, so the team must not change in between.
    for (int s = 0; s < int(_troopsOnMission.size()); ++s)
        if (auto troop = GetTroopBySlot(s)) troop->SetOccupied(true);
    for (int s = 0; s < int(_toolsAssignedToTroops.size()); ++s)
        if (auto tool = GetToolBySlot(s)) tool->SetOccupied(true);
    Changed();
}

// Makes at most one move per call and saves only when the state really changes, so reading the
// state often costs no extra writes. States other than eTravelling and eOffered do not depend on
// the clock.
void InstanceMission::UpdateMissionState() {
    const TimeRangeState travel = _travellingSpan.progressState();
    if (_missionState == MissionState::eTravelling && travel == TimeRangeState::eComplete) {
        _missionState = MissionState::eReadyForAction;
        Changed();
    } else if (_missionState == MissionState::eTravelling &&
               (travel == TimeRangeState::eInvalid || travel == TimeRangeState::eStartUnscheduled)) {
        // A launched mission always has a started timer; one that was lost (a damaged saved
        // range) would never end and keep its team occupied for good, so the team arrives.
        Utility::DebugWarning("Mission " + _key.ToString() + " is travelling without a travel time; it arrives now");
        _missionState = MissionState::eReadyForAction;
        Changed();
    } else if (_missionState == MissionState::eOffered && _offerSpan.progressState() == TimeRangeState::eComplete) {
        _missionState = MissionState::eOfferExpired;
        Changed();
    }
}

// ---- Resolution ------------------------------------------------------------------------

bool InstanceMission::ReadyFor(MissionState expected, const char* operation) {
    // The clock is applied before the comparison. A mission stored as eTravelling whose time is up
    // therefore passes as eReadyForAction, and an offer that has run out is refused by
    // AcceptMission.
    UpdateMissionState();
    if (_missionState == expected) return true;
    // A second resolution or debrief (a repeated tap, a screen opened twice) would credit
    // the mission, its kills or its unlocks again.
    Utility::DebugWarning(std::string(operation) + " ignored for mission " + _key.ToString() + " in state " +
                          EnumNameString(_missionState));
    return false;
}

// Counts as a win in which everybody survived, and credits a completed mission but no kills.
void InstanceMission::UpdateForNoCombat() {
    if (!ReadyFor(MissionState::eReadyForAction, "UpdateForNoCombat")) return;
    Player::Current().CreditMissionCompleted();
    std::fill(_missionIndividualResults.begin(), _missionIndividualResults.end(), MissionIndividualResult::eSurvived);
    _missionTeamResult = MissionTeamResult::eWon;
    FreeResources();
    _missionState = MissionState::eReadyForDebrief;
    // Needed although FreeResources has already called Changed: the new state was set after that
    // call.
    Changed();
}

void InstanceMission::UpdateForCompletedCombat(const std::vector<Guid>& troopsKilled,
                                               const std::vector<Guid>& troopsRetreated,
                                               const std::vector<int>& korvanesRemainingHealth,
                                               MissionTeamResult result) {
    if (!ReadyFor(MissionState::eReadyForAction, "UpdateForCompletedCombat")) return;
    Player::Current().CreditMissionCompleted();
    // A saved mission may carry a short results array; every troop slot gets a result.
    _missionIndividualResults.resize(_troopsOnMission.size(), MissionIndividualResult::eSurvived);
    std::fill(_missionIndividualResults.begin(), _missionIndividualResults.end(), MissionIndividualResult::eSurvived);

    // Maps a card key to its slot, or -1 when it is not on the team. Invalid keys are turned away
    // first, since they would otherwise match the first empty slot.
    auto slotOf = [this](const Guid& k) {
        if (k.IsInvalid()) return -1;
        auto it = std::find(_troopsOnMission.begin(), _troopsOnMission.end(), k);
        return it == _troopsOnMission.end() ? -1 : int(it - _troopsOnMission.begin());
    };
    // A killed troop takes the tool in its slot with it; keys of troops not on this mission are
    // passed over.
    for (const Guid& k : troopsKilled) {
        int s = slotOf(k);
        if (s < 0) continue;
        _missionIndividualResults[size_t(s)] = MissionIndividualResult::eKilled;
        if (auto troop = GetTroopBySlot(s)) troop->DemolishCard();
        if (auto tool = GetToolBySlot(s)) tool->DemolishCard();
    }
    // Retreating changes only the recorded result; neither the troop nor its tool is demolished
    // for it.
    for (const Guid& k : troopsRetreated) {
        int s = slotOf(k);
        if (s >= 0) _missionIndividualResults[size_t(s)] = MissionIndividualResult::eRetreated;
    }

    // Brings a saved array of another length into step with the machines, keeping the values it
    // has and adding zeros.
    _missionAshgridResults.resize(_ashgridToEncounter.size(), 0);
    // For three machines and remaining health 0 and 12, slot 0 stores 0 and credits a kill, slot 1
    // stores 12, and slot 2 keeps its earlier entry with a warning and no kill, so a zero in the
    // results alone does not prove one.
    for (size_t i = 0; i < _ashgridToEncounter.size(); ++i) {
        if (i >= korvanesRemainingHealth.size()) {
            Utility::DebugWarning("UpdateForCompletedCombat : no hit points given for machine slot " +
                                  std::to_string(i));
            continue;
        }
        _missionAshgridResults[i] = korvanesRemainingHealth[i];
        if (korvanesRemainingHealth[i] <= 0) Player::Current().CreditKorvaneKilled();
    }
    _missionTeamResult = result;
    FreeResources();
    _missionState = MissionState::eReadyForDebrief;
    Changed();
}

// Clears only the occupied flags. The keys stay in their slots, so the team can still be looked up
// for the debrief, and the mission state is left to the caller.
void InstanceMission::FreeResources() {
    for (int s = 0; s < int(_troopsOnMission.size()); ++s)
        if (auto troop = GetTroopBySlot(s)) troop->SetOccupied(false);
    for (int s = 0; s < int(_toolsAssignedToTroops.size()); ++s)
        if (auto tool = GetToolBySlot(s)) tool->SetOccupied(false);
    Changed();
}

void InstanceMission::UpdateForCompletedDebrief() {
    if (!ReadyFor(MissionState::eReadyForDebrief, "UpdateForCompletedDebrief")) return;
    // Set before the unlocks are offered, so a second debrief started meanwhile would be refused
    // by ReadyFor.
    _missionState = MissionState::eFinished;
    const BaseMission* b = baseMission();
    // Any result other than eWon, eUndetermined included, takes the failure unlocks. Without a
    // catalogue record the mission still finishes but unlocks nothing.
    if (b != nullptr) {
        // Copied: offering adds catalogue-independent instances only, but keep the walk safe.
        std::vector<std::string> unlocks =
            _missionTeamResult == MissionTeamResult::eWon ? b->successUnlocks() : b->failureUnlocks();
        for (const std::string& k : unlocks) MissionDB::FakeCreateAPossibleOfferedMission(k);
    }
    Changed();
}

void InstanceMission::DebugSkipTravelTime() {
    // Applies the clock first, so a mission that has already arrived is not sent travelling for
    // another three seconds.
    UpdateMissionState();
    if (_missionState == MissionState::eTravelling &&
        _travellingSpan.progressState() == TimeRangeState::eInProgress) {
        _travellingSpan.SetFinishTimeFromNow(TimeSpan(3 * kTicksPerSecond));
        Changed();
    }
}

size_t InstanceMission::FreeCardsHeldByNoMission(UserData& store) {
    std::unordered_set<Guid> held;
    // No stored collection at all means that no mission holds a card, so every occupied one is
    // freed below. A collection of the wrong type is different: who is away cannot be known, and
    // nothing is freed.
    if (const StoredValue* value = store.Find(UserData::kMISSIONS_allInstanceMissions)) {
        const auto* rec = std::get_if<StoredRecord>(value);
        if (rec == nullptr || rec->kind == nullptr ||
            rec->kind->cppType != RecordKinds::TypeTag<GuidDictionary<InstanceMission>>())
            return 0;  // missions of a kind this build cannot read may well hold them
        for (const auto& [key, mission] : *store.missions_allInstanceMissions()) {
            // A team is away from the launch until the mission is resolved.
            if (!mission || (mission->_missionState != MissionState::eTravelling &&
                             mission->_missionState != MissionState::eReadyForAction))
                continue;
            // Teams of missions ready for debrief are not collected, because FreeResources already
            // released them at the resolution.
            held.insert(mission->_troopsOnMission.begin(), mission->_troopsOnMission.end());
            held.insert(mission->_toolsAssignedToTroops.begin(), mission->_toolsAssignedToTroops.end());
        }
    }
    size_t freed = 0;
    std::string names;
    // Demolished cards are searched as well as living ones. A collection that is absent or of
    // another type is skipped without stopping the search of the other.
    for (const char* key : {UserData::kCARDS_myCards_alive, UserData::kCARDS_myCards_demolished}) {
        const StoredValue* value = store.Find(key);
        const auto* rec = value ? std::get_if<StoredRecord>(value) : nullptr;
        if (rec == nullptr || rec->kind == nullptr ||
            rec->kind->cppType != RecordKinds::TypeTag<GuidDictionary<InstanceCard>>())
            continue;
        for (const auto& [id, card] : *store.GetInstanceCards(key)) {
            if (!card || !card->occupied() || held.count(id) != 0) continue;
            card->SetOccupied(false);
            // Only the first five names go into the warning while the count covers all: seven
            // freed cards give five names followed by an ellipsis.
            if (freed < 5) names += (freed ? ", " : "") + card->specificName() + " (" + id.ToString() + ")";
            ++freed;
        }
    }
    // A store in which nothing was freed is neither marked dirty nor warned about.
    if (freed > 0) {
        store.SetUserDataDirty();
        Utility::DebugWarning("InstanceMission", std::to_string(freed) +
                                                     " card(s) marked away on a mission that is not in the save are "
                                                     "free again: " +
                                                     LogText::Escaped(names) + (freed > 5 ? ", ..." : ""));
    }
    return freed;
}

// ---- Saved form ------------------------------------------------------------------------

std::string InstanceMission::ToJSON() const {
    // Field order, punctuation and the lack of spaces must match the literals in ReadFixedOrder.
    // If only one side changes, its strict match fails and FromJSON has to fall back to reading by
    // field name.
    std::string out;
    out.reserve(512);
    out += "{\"key\":\"";
    out += _key.ToString();
    out += '"';
    out += ",\"connectedBaseMission\":" + Utility_JSON::WriteJSONString(_connectedBaseMission);
    out += ",\"missionLaunchOrder\":" + std::to_string(_missionLaunchOrder);
    out += ",\"missionState\":\"";
    out += EnumName(_missionState);
    out += '"';
    // Each time range is JSON text stored inside a JSON string, so its own quotes are escaped. The
    // readers have to undo that extra level before they can parse the range.
    out += ",\"offerSpan\":" + Utility_JSON::WriteJSONString(_offerSpan.ToJSON());
    out += ",\"travellingSpan\":" + Utility_JSON::WriteJSONString(_travellingSpan.ToJSON());
    out += ",\"troopsOnMission\":" + GuidArray(_troopsOnMission);
    out += ",\"toolsAssignedToTroops\":" + GuidArray(_toolsAssignedToTroops);
    out += ",\"ashgridToEncounter\":" + GuidArray(_ashgridToEncounter);
    out += ",\"missionTeamResult\":\"";
    out += EnumName(_missionTeamResult);
    out += '"';
    out += ",\"missionIndividualResults\":[";
    for (size_t i = 0; i < _missionIndividualResults.size(); ++i) {
        if (i) out += ",";
        out += '"';
        out += EnumName(_missionIndividualResults[i]);
        out += '"';
    }
    out += "],\"missionAshgridResults\":[";
    for (size_t i = 0; i < _missionAshgridResults.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(_missionAshgridResults[i]);
    }
    out += "]}";
    return out;
}

std::shared_ptr<InstanceMission> InstanceMission::ReadFixedOrder(FixedOrderReader& r, int /*sourceVersion*/) {
    // Each literal spans the end of one value and the start of the next. That is why kOrder begins
    // with the quote closing the base mission text, while kState has none: the launch order before
    // it is a bare number.
    static const FixedOrderLiteral kOpen("{\"key\":\""), kBase("\",\"connectedBaseMission\":\""),
        kOrder("\",\"missionLaunchOrder\":"), kState(",\"missionState\":\""), kOffer("\",\"offerSpan\":\""),
        kTravel("\",\"travellingSpan\":\""), kTroops("\",\"troopsOnMission\":"),
        kTools(",\"toolsAssignedToTroops\":"), kAshgrid(",\"ashgridToEncounter\":"),
        kTeam(",\"missionTeamResult\":\""), kIndividual("\",\"missionIndividualResults\":"),
        kHitPoints(",\"missionAshgridResults\":"), kClose("}");
    auto m = std::make_shared<InstanceMission>();
    r.Literal(kOpen).GuidChars(m->_key).Literal(kBase).TextChars(m->_connectedBaseMission);
    r.Literal(kOrder).Integer(m->_missionLaunchOrder).Literal(kState).EnumName(m->_missionState).Literal(kOffer);
    // The two ranges are JSON texts of their own, one string deeper.
    FixedOrderReader offer = r.Deeper();
    TimeRange::ReadFixedOrder(offer, m->_offerSpan);
    // The inner reader has moved through the range on its own; the outer one must take over its
    // position before the next literal can match.
    r.Resume(offer);
    r.Literal(kTravel);
    FixedOrderReader travel = r.Deeper();
    TimeRange::ReadFixedOrder(travel, m->_travellingSpan);
    r.Resume(travel);
    r.Literal(kTroops).QuotedGuidArray(m->_troopsOnMission).Literal(kTools).QuotedGuidArray(m->_toolsAssignedToTroops);
    r.Literal(kAshgrid).QuotedGuidArray(m->_ashgridToEncounter).Literal(kTeam).EnumName(m->_missionTeamResult);
    r.Literal(kIndividual).QuotedEnumArray(m->_missionIndividualResults);
    r.Literal(kHitPoints).IntegerArray(m->_missionAshgridResults).Literal(kClose);
    // Success is checked once, after the whole chain, and a partly filled mission is dropped. Text
    // after the record is not an error here; FromJSON checks for that itself.
    if (!r.ok() || m->_key.IsInvalid()) return nullptr;
    return m;
}

// Tries the strict reader first and falls back to parsing by field name, for instance when fields
// stand in another order. The fallback starts with a new mission, so nothing from a failed first
// attempt is carried over.
std::shared_ptr<InstanceMission> InstanceMission::FromJSON(const std::string& instr, int sourceVersion) {
    FixedOrderReader fast(instr, TextLevel{});
    if (auto m = ReadFixedOrder(fast, sourceVersion); m && fast.AtEnd()) return m;
    Json parsed = Utility_JSON::ParseOrDiscarded(instr);
    JsonRecordReader r(parsed, {kJSONKey_Key, kJSONKey_ConnectedBaseMission, kJSONKey_MissionLaunchOrder,
                                kJSONKey_MissionState, kJSONKey_OfferSpan, kJSONKey_TravellingSpan,
                                kJSONKey_TroopsOnMission, kJSONKey_ToolsAssignedToTroops, kJSONKey_AshgridToEncounter,
                                kJSONKey_MissionTeamResult, kJSONKey_MissionIndividualResults,
                                kJSONKey_MissionAshgridResults});
    auto m = std::make_shared<InstanceMission>();
    // The ranges are first read as plain strings, because they are JSON texts of their own, and
    // are parsed only once the rest of the record has been accepted.
    std::string offer, travel;
    r.Read(kJSONKey_Key, m->_key)
        .Read(kJSONKey_ConnectedBaseMission, m->_connectedBaseMission)
        .Read(kJSONKey_MissionLaunchOrder, m->_missionLaunchOrder)
        .Read(kJSONKey_MissionState, m->_missionState)
        .Read(kJSONKey_OfferSpan, offer)
        .Read(kJSONKey_TravellingSpan, travel)
        .ReadArray(kJSONKey_TroopsOnMission, m->_troopsOnMission)
        .ReadArray(kJSONKey_ToolsAssignedToTroops, m->_toolsAssignedToTroops)
        .ReadArray(kJSONKey_AshgridToEncounter, m->_ashgridToEncounter)
        .Read(kJSONKey_MissionTeamResult, m->_missionTeamResult)
        .ReadArray(kJSONKey_MissionIndividualResults, m->_missionIndividualResults)
        .ReadWholeNumbers(kJSONKey_MissionAshgridResults, m->_missionAshgridResults);
    // A record that fails the checks or has no usable key gives null instead of a half-read
    // mission, so callers must test the result.
    if (!r.valid() || m->_key.IsInvalid()) return nullptr;
    m->_offerSpan = TimeRange::FromJSON(offer, sourceVersion);
    m->_travellingSpan = TimeRange::FromJSON(travel, sourceVersion);
    return m;
}

} // namespace korvane
