// The texts a save is written with: store keys, value type names, record field names and
// file names. Renaming one in the code would silently drop every player's value of it, so each
// is pinned here, written out as the saves have it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/Utility_Timers.h"
#include "rules/CardPack.h"
#include "rules/CardRecordKinds.h"
#include "rules/DaysPlayed.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/Replicator.h"
#include "rules/RulesRecordKinds.h"
#include "state/RecordKinds.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "support/TestFiles.h"

using namespace korvane;

namespace {

// Pairs the value the code has now with a literal typed out by hand. The literal must not be built
// from the constant, or both sides would change together and the check would prove nothing.
struct StoredText {
    std::string constant; // as written in its header, "kPLAYER_Supplies_Key"
    std::string code;     // the constant's value
    std::string saved;    // what the saves hold
};
// A macro is needed because one argument supplies both the constant's name, through #constant, and
// its value. The text after the last colon is kept, so UserData::kPLAYER_Supplies_Key gives
// kPLAYER_Supplies_Key, and nested scopes such as Utility_Timers::TimeRange:: are cut off as well.
// The bare name is what the header scan in the test finds.
#define KEY(constant, saved) \
    StoredText { std::string(#constant).substr(std::string(#constant).rfind(':') + 1), constant, saved }

// Built on the first call and shared by reference afterwards. Rows are grouped by the header that
// declares the constant, and a group for a further header also needs that header in the test's
// list. The saved text need not resemble the constant's name: kCARDS_myCards_alive is stored as
// key_player_PlayerCards_alive. A failing row therefore calls for restoring the constant's value,
// not for editing the literal, unless old saves are converted.
const std::vector<StoredText>& Table() {
    static const std::vector<StoredText> table = {
        // src/state/UserData.h
        KEY(UserData::kSaveVersionKey, "saveFormatVersion"),
        KEY(UserData::kCompletedFTUILevelKey, "completedFTUILevelKey"),
        KEY(UserData::kLOCALAnalyticsIdentityKey, "key_local_AnalyticsIdentityKey"),
        KEY(UserData::kLOCALBackendIdentityKey, "key_local_PlayfabIdentityKey"),
        KEY(UserData::kLOCALUpgradeOfferedLastTimeKey, "key_local_UpgradeOfferedTime"),
        KEY(UserData::kLOCALLastRecievedBackendIDKey, "key_local_LastRecievedPlayFabID"),
        KEY(UserData::kPLAYER_PlayerName_Key, "key_player_PlayerName"),
        KEY(UserData::kPLAYER_GrantedInitialPack_Key, "key_player_GrantedInitialPack"),
        KEY(UserData::kPLAYER_Supplies_Key, "key_player_Supplies"),
        KEY(UserData::kPLAYER_EmergencyGrantedSupplies_Key, "key_player_EmergencyGrantedSupplies"),
        KEY(UserData::kPLAYER_GrantedPurchases_Key, "key_player_GrantedPurchases"),
        KEY(UserData::kPLAYER_MissionsCompleted_Key, "key_player_MissionsCompleted"),
        KEY(UserData::kPLAYER_KorvanesKilled_Key, "key_player_KorvanesKilled"),
        KEY(UserData::kPLAYER_DaysPlayed_Key, "key_player_DaysPlayed"),
        KEY(UserData::kREPLICATOR_Replicators_Key, "key_player_Replicators"),
        KEY(UserData::kCARDS_unrevealedCards, "key_player_UnrevealedCards"),
        KEY(UserData::kCARDS_myCards_alive, "key_player_PlayerCards_alive"),
        KEY(UserData::kCARDS_myCards_demolished, "key_player_PlayerCards_demolished"),
        KEY(UserData::kCARDS_ashgridCards, "key_player_AshgridCards"),
        KEY(UserData::kCARDS_pendingRewardPacks, "key_player_pendingRewardPacks"),
        KEY(UserData::kMISSIONS_allInstanceMissions, "key_player_allInstanceMissions"),
        KEY(UserData::kFTUE_bypassAll, "key_player_ftue_bypassall"),
        KEY(UserData::kFTUE_needs_introAndFirstMissionLaunch, "key_player_ftue_needs_introAndFirstMissionLaunch"),
        KEY(UserData::kFTUE_needs_enterFirstCombat, "key_player_ftue_needs_enterFirstCombat"),
        KEY(UserData::kFTUE_needs_enterFirstTools, "key_player_ftue_needs_enterFirstTools"),
        KEY(UserData::kFTUE_needs_enterFirstSupplies, "key_player_ftue_needs_enterFirstSupplies"),
        KEY(UserData::kFTUE_needs_enterFirstTroops, "key_player_ftue_needs_enterFirstTroops"),
        KEY(UserData::kFTUE_needs_goodLuck, "key_player_ftue_needs_goodLuck"),
        KEY(UserData::kTDHighestClientVersionKey, "key_titleData_HighestClientVersion"),
        KEY(UserData::kTDMinClientVersionAllowedKey, "key_titleData_MinClientVersionAllowed"),
        KEY(UserData::kTDPrivacyPolicyURLKey, "key_titleData_PrivacyPolicyURL"),
        KEY(UserData::kTDTermsOfServiceURLKey, "key_titleData_TermsOfServiceURL"),
        KEY(UserData::kTDFaqURLKey, "key_titleData_FAQURL"),
        KEY(UserData::kTypeString, "System.String"),
        KEY(UserData::kTypeInt32, "System.Int32"),
        KEY(UserData::kTypeInt64, "System.Int64"),
        KEY(UserData::kTypeBoolean, "System.Boolean"),
        KEY(UserData::kTypeSingle, "System.Single"),
        KEY(UserData::kTypeDateTime, "System.DateTime"),
        KEY(UserData::kTypeTimeSpan, "System.TimeSpan"),
        KEY(UserData::kTypeGuid, "System.Guid"),
        // src/state/RecordKinds.h
        KEY(RecordKinds::kDaysPlayedTypeName, "DaysPlayed"),
        KEY(RecordKinds::kReplicatorListTypeName, "System.Collections.Generic.List`1[Replicator]"),
        KEY(RecordKinds::kCardDictionaryTypeName, "System.Collections.Generic.Dictionary`2[System.Guid,InstanceCard]"),
        KEY(RecordKinds::kMissionDictionaryTypeName,
            "System.Collections.Generic.Dictionary`2[System.Guid,InstanceMission]"),
        KEY(RecordKinds::kCardPackListTypeName, "System.Collections.Generic.List`1[CardPack]"),
        // src/state/UserDataManager.h
        KEY(UserDataManager::kUnsecureFileLeaf, "PlayerPrefs.txt"),
        KEY(UserDataManager::kSecureFileLeaf, "AdvancedPlayerPrefs.txt"),
        // src/rules/InstanceCard.h
        KEY(InstanceCard::kJSONKey_Key, "key"),
        KEY(InstanceCard::kJSONKey_BaseCardKey, "baseCardKey"),
        KEY(InstanceCard::kJSONKey_SpecificNameKey, "specificName"),
        KEY(InstanceCard::kJSONKey_InstanceRankKey, "instanceRank"),
        KEY(InstanceCard::kJSONKey_IsLeaderKey, "isLeader"),
        KEY(InstanceCard::kJSONKey_OccupiedKey, "occupied"),
        KEY(InstanceCard::kJSONKey_DemolishedKey, "demolished"),
        // src/rules/InstanceMission.h
        KEY(InstanceMission::kJSONKey_Key, "key"),
        KEY(InstanceMission::kJSONKey_ConnectedBaseMission, "connectedBaseMission"),
        KEY(InstanceMission::kJSONKey_MissionLaunchOrder, "missionLaunchOrder"),
        KEY(InstanceMission::kJSONKey_MissionState, "missionState"),
        KEY(InstanceMission::kJSONKey_OfferSpan, "offerSpan"),
        KEY(InstanceMission::kJSONKey_TravellingSpan, "travellingSpan"),
        KEY(InstanceMission::kJSONKey_TroopsOnMission, "troopsOnMission"),
        KEY(InstanceMission::kJSONKey_ToolsAssignedToTroops, "toolsAssignedToTroops"),
        KEY(InstanceMission::kJSONKey_AshgridToEncounter, "ashgridToEncounter"),
        KEY(InstanceMission::kJSONKey_MissionTeamResult, "missionTeamResult"),
        KEY(InstanceMission::kJSONKey_MissionIndividualResults, "missionIndividualResults"),
        KEY(InstanceMission::kJSONKey_MissionAshgridResults, "missionAshgridResults"),
        KEY(InstanceMission::kNoCombatKey, "none"),
        // src/rules/CardPack.h
        KEY(CardPack::kJSONKey_Key, "key"),
        KEY(CardPack::kJSONKey_RevealedList, "revealedList"),
        KEY(CardPack::kJSONKey_RemainingList, "remainingList"),
        // src/rules/Replicator.h
        KEY(Replicator::kJSONKey_Key, "key"),
        KEY(Replicator::kJSONKey_ReplicationTargetKey, "replicationTargetKey"),
        KEY(Replicator::kJSONKey_ReplicationSpan, "replicationSpan"),
        // src/rules/DaysPlayed.h
        KEY(DaysPlayed::kJSONKey_BaseDay, "baseDay"),
        KEY(DaysPlayed::kJSONKey_DaysList, "daysList"),
        // src/core/Utility_Timers.h
        KEY(Utility_Timers::TimeRange::kJSONKey_StartTime, "startTime"),
        KEY(Utility_Timers::TimeRange::kJSONKey_FinishTime, "finishTime"),
    };
    return table;
}
#undef KEY

} // namespace

// Works in three steps: the values are compared with the table, the table with the constants
// declared in the headers, and the record type names with the registered kinds. The expectations
// do not stop the test, so one run reports all mismatches together.
TEST(StoredNames, EveryKeyAndTypeNameIsTheOneTheSavesHold) {
    for (const auto& row : Table()) EXPECT_EQ(row.code, row.saved) << row.constant;

    // Every text constant of these headers is in the table, so a new one cannot go unpinned.
    const std::regex constant(R"(static\s+constexpr\s+const\s+char\s*\*\s*(k\w+)\s*=)");
    // Multisets, because class names are cut off and some names repeat: kJSONKey_Key is declared
    // by InstanceCard, InstanceMission, CardPack and Replicator and so must be listed four times.
    // A plain set would fold these into one and miss a row that is lacking.
    std::multiset<std::string> listed;
    for (const auto& row : Table()) listed.insert(row.constant);
    // Filled from the headers' source text, which the test reads from the source tree when it
    // runs. The pattern expects the form static constexpr const char* kName =, with free spacing.
    // A pinned constant that is declared in another form is not found and ends up among the gone
    // ones.
    std::multiset<std::string> declared;
    // These are the headers named in the table's group comments. Constants from a header outside
    // this list would be reported as gone if they were pinned.
    for (const char* header : {"src/state/UserData.h", "src/state/RecordKinds.h", "src/state/UserDataManager.h",
                               "src/rules/InstanceCard.h", "src/rules/InstanceMission.h", "src/rules/CardPack.h",
                               "src/rules/Replicator.h", "src/rules/DaysPlayed.h", "src/core/Utility_Timers.h"}) {
        // The text needs a named variable that lives through the inner loop, because the regex
        // iterators point into it and do not keep a copy.
        const std::string all = test_files::ReadFile(std::filesystem::path(KORVANE_SOURCE_DIR) / header);
        // A default-constructed iterator marks the end of the matches. Capture group 1 is the bare
        // constant name, the same form that KEY stores, so the two collections can be compared
        // directly.
        for (std::sregex_iterator it(all.begin(), all.end(), constant), end; it != end; ++it) declared.insert((*it)[1]);
    }
    // Two lists keep the two directions apart: a constant that was added without a row, and a row
    // whose constant was removed or renamed. A rename shows up in both, with the new name in the
    // first and the old name in the second.
    std::vector<std::string> unlisted, gone;
    // set_difference needs sorted input, which a multiset gives by its iteration order. It also
    // respects counts: a name declared four times but listed three times comes out once.
    std::set_difference(declared.begin(), declared.end(), listed.begin(), listed.end(), std::back_inserter(unlisted));
    std::set_difference(listed.begin(), listed.end(), declared.begin(), declared.end(), std::back_inserter(gone));
    EXPECT_TRUE(unlisted.empty()) << "declared but not pinned here: " << ::testing::PrintToString(unlisted);
    EXPECT_TRUE(gone.empty()) << "pinned here but no longer declared: " << ::testing::PrintToString(gone);

    // The record kinds are registered under those names.
    CardRecordKinds::Register();
    RulesRecordKinds::Register();
    // A matching spelling is not enough by itself: a stored record carries its type as text, and
    // that text must lead to a registered kind. This covers the five record type names; the System
    // names of plain values are checked in the table alone.
    for (const char* typeName :
         {RecordKinds::kDaysPlayedTypeName, RecordKinds::kReplicatorListTypeName, RecordKinds::kCardDictionaryTypeName,
          RecordKinds::kMissionDictionaryTypeName, RecordKinds::kCardPackListTypeName})
        EXPECT_NE(RecordKinds::FindByTypeName(typeName), nullptr) << typeName;
}
