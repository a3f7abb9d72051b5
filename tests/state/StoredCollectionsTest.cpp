/*
 * Checks that the game's own records pass through a save file unchanged, and what loading does
 * with values it cannot take as they stand. The save is text of key, value and type name joined by
 * ::: with ;;; between entries, and the type name picks the record kind that reads the value. Two
 * tests run the whole path through UserDataManager, saving and relaunching in a directory of their
 * own; the other two feed text straight into UserData. Records are compared by their JSON, since
 * loading builds new objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Random.h"
#include "core/Utility_JSON.h"
#include "core/Utility_Timers.h"
#include "rules/CardPack.h"
#include "rules/CardRecordKinds.h"
#include "rules/DaysPlayed.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/Replicator.h"
#include "rules/RulesRecordKinds.h"
#include "state/UserDataManager.h"
#include "support/GameGlobals.h"
#include "support/TestFiles.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Goes through FromJSON, so it gives null when the record refuses the fields. The name holds both
// save separators and a backslash: Card(1) is called Name ;;; 1 ::: \, which would be cut into
// extra entries if it were saved without escaping.
std::shared_ptr<InstanceCard> Card(int i) {
    Json j = {{"key", Utility::GetNewUIDString()}, {"baseCardKey", "troop_" + std::to_string(i)},
              {"specificName", "Name ;;; " + std::to_string(i) + " ::: \\"}, {"instanceRank", i % 13},
              {"isLeader", i == 0}, {"occupied", false}, {"demolished", false}};
    return InstanceCard::FromJSON(j.dump());
}

// Starts from the JSON of a default mission, so that its other fields are present and only the
// three set here differ: Mission(0) gets base mission 1 and launch order 0.
std::shared_ptr<InstanceMission> Mission(int i) {
    Json j = Json::parse(InstanceMission().ToJSON());
    j["key"] = Utility::GetNewUIDString();
    j["connectedBaseMission"] = std::to_string(i + 1);
    j["missionLaunchOrder"] = i;
    return InstanceMission::FromJSON(j.dump());
}

// get takes the record pointer out of an element: the second half of a pair for dictionaries, the
// element itself for lists. The texts keep iteration order, so comparing two results checks order
// as well as content.
template <class Range, class Get>
std::vector<std::string> Texts(const Range& r, Get get) {
    std::vector<std::string> out;
    for (const auto& e : r) out.push_back(get(e)->ToJSON());
    return out;
}

class StoredCollections : public ::testing::Test {
protected:
    // The record kinds have to be registered before the first load, which looks them up by type
    // name.
    void SetUp() override {
        test_support::ResetGameGlobals(5);
        CardRecordKinds::Register();
        RulesRecordKinds::Register();
        _dir = fs::temp_directory_path() / ("korvane-collections-" + std::to_string(::getpid()) + "-" +
                                            Utility::GetNewUIDString());
        fs::create_directories(_dir);
    }
    void TearDown() override {
        _manager.reset();
        fs::remove_all(_dir);
    }
    // Stands for quitting and starting the game. The old manager is destroyed before the new one
    // is built, so the two never share the directory, and references taken from the earlier one
    // must not be used afterwards.
    UserDataManager& Relaunch() {
        _manager.reset();
        _manager = std::make_unique<UserDataManager>(_dir.string());
        _manager->LoadLocalSave();
        return *_manager;
    }
    fs::path _dir;
    std::unique_ptr<UserDataManager> _manager;
};

} // namespace

// Every collection of the game comes back from a save with its records, in order.
TEST_F(StoredCollections, TheGamesRecordsSurviveASaveInOrder) {
    UserData& s = Relaunch().theUserData();
    auto alive = std::make_shared<GuidDictionary<InstanceCard>>();
    for (int i = 0; i < 6; ++i) {
        auto c = Card(i);
        ASSERT_NE(c, nullptr);
        alive->Add(c->key(), c);
    }
    auto missions = std::make_shared<GuidDictionary<InstanceMission>>();
    for (int i = 0; i < 4; ++i) {
        auto m = Mission(i);
        ASSERT_NE(m, nullptr);
        missions->Add(m->key(), m);
    }
    auto packs = std::make_shared<RecordList<CardPack>>();
    for (int i = 0; i < 5; ++i) {
        auto p = std::make_shared<CardPack>();
        p->cardsRemainingInPack = {Utility::GetNewUID(), Utility::GetNewUID()};
        packs->push_back(p);
    }
    DateTime now = DateTime::FromCivil(2026, 3, 7, 12);
    auto replicators = std::make_shared<RecordList<Replicator>>();
    replicators->push_back(std::make_shared<Replicator>(Utility::GetNewUID(), std::string("tool_a"),
                                                        TimeRange(now, now + TimeSpan::FromMinutes(1))));
    replicators->push_back(std::make_shared<Replicator>(Utility::GetNewUID(), std::nullopt, TimeRange()));
    auto days = std::make_shared<DaysPlayed>(DateTime::FromCivil(2026, 1, 1), std::vector<int>{1, 2, 5});

    s.setCards_myCards_alive(alive);
    s.setMissions_allInstanceMissions(missions);
    s.setCards_pendingRewardPacks(packs);
    s.setReplicators_replicatorList(replicators);
    s.setThePlayer_daysPlayed(days);
    _manager->SaveLocalSave();
    // The dirty flag stays set when a save fails, so this is the check that the save was written.
    ASSERT_FALSE(s.userDataDirty());

    UserData& back = Relaunch().theUserData();
    ASSERT_TRUE(_manager->damagedSaveKeptAside().empty()) << _manager->damagedSaveReason();
    auto get2nd = [](const auto& e) { return e.second; };
    auto self = [](const auto& e) { return e; };
    ASSERT_TRUE(back.cards_myCards_alive() && back.missions_allInstanceMissions() && back.cards_pendingRewardPacks() &&
                back.replicators_replicatorList() && back.thePlayer_daysPlayed());
    EXPECT_EQ(Texts(*back.cards_myCards_alive(), get2nd), Texts(*alive, get2nd));
    EXPECT_EQ(Texts(*back.missions_allInstanceMissions(), get2nd), Texts(*missions, get2nd));
    EXPECT_EQ(Texts(*back.cards_pendingRewardPacks(), self), Texts(*packs, self));
    EXPECT_EQ(Texts(*back.replicators_replicatorList(), self), Texts(*replicators, self));
    EXPECT_EQ(back.thePlayer_daysPlayed()->ToJSON(), days->ToJSON());
}

TEST_F(StoredCollections, ABareTypeNameForAPackListLoadsAsAnEmptyList) {
    const std::string type = RecordKinds::kCardPackListTypeName;
    UserData s;
    // The value here is the type name itself instead of JSON. It has to load as an empty list, not
    // as null and not as damage.
    ASSERT_TRUE(s.StandUpUserData("saveFormatVersion ::: 2 ::: System.Int32 ;;; key_player_pendingRewardPacks ::: " +
                                  type + " ::: " + type));
    auto packs = s.cards_pendingRewardPacks();
    ASSERT_NE(packs, nullptr);
    EXPECT_TRUE(packs->empty());
}

TEST_F(StoredCollections, CardsThatAreJsonButNotAListAreADamagedSave) {
    UserData s;
    std::string why;
    // The value parses as JSON but is an object, so unlike the bare type name above it must fail
    // the load and give a reason, rather than pass for an empty collection.
    EXPECT_FALSE(s.StandUpUserData(std::string("key_player_PlayerCards_alive ::: {\"a\":1} ::: ") +
                                       RecordKinds::kCardDictionaryTypeName,
                                   &why));
    EXPECT_FALSE(why.empty());
}

// The game's own records under a type name this build does not know (a stray line end, a
// newer build's name): at start the game would make empty collections and save them over the
// player's cards and missions. What reads is loaded, and the file is copied aside first.
TEST_F(StoredCollections, RecordsUnderATypeNameThisBuildDoesNotKnowAreLoadedAndCopied) {
    auto card = Card(1);
    auto mission = Mission(1);
    auto cards = std::make_shared<GuidDictionary<InstanceCard>>();
    cards->Add(card->key(), card);
    auto missions = std::make_shared<GuidDictionary<InstanceMission>>();
    missions->Add(mission->key(), mission);
    // The values are put into the save text by hand, so they need escaping first; the card's name
    // alone contains both separators.
    auto escaped = [](const std::string& v) { return UserData::EscapeNonSeperators(v, UserData::seperators); };
    const std::string cardsText = RecordKinds::FindByTypeName(RecordKinds::kCardDictionaryTypeName)->write(cards.get());
    const std::string missionsText =
        RecordKinds::FindByTypeName(RecordKinds::kMissionDictionaryTypeName)->write(missions.get());
    // The two type names are off in different ways: the card one is the known name with a line end
    // after it, the mission one is a different name ending in V3.
    const std::string text = "saveFormatVersion ::: 2 ::: System.Int32 ;;; key_player_PlayerCards_alive ::: " +
                             escaped(cardsText) + " ::: " + RecordKinds::kCardDictionaryTypeName +
                             "\n ;;; key_player_allInstanceMissions ::: " + escaped(missionsText) +
                             " ::: System.Collections.Generic.Dictionary`2[System.Guid,InstanceMissionV3]";
    korvane::test_files::WriteFile(_dir / UserDataManager::kUnsecureFileLeaf, text);
    LogCapture log;
    UserDataManager& m = Relaunch();
    // What the launch does before the first save.
    CardDB::InitPlayerCollections();
    // Had the load left these collections unset, this call and the one before it would put empty
    // ones in their place, and the size checks after the second relaunch would fail.
    MissionDB::InitPlayerMissions();
    EXPECT_TRUE(log.HasWarningContaining("which this build does not know; read as"));
    ASSERT_FALSE(m.incompleteSaveCopy().empty());
    EXPECT_EQ(korvane::test_files::ReadFile(m.incompleteSaveCopy()), text);
    // Marking the data dirty keeps the save from depending on whether the two calls above changed
    // anything.
    m.theUserData().SetUserDataDirty();
    m.SaveLocalSave();

    UserData& back = Relaunch().theUserData();
    EXPECT_TRUE(_manager->incompleteSaveCopy().empty()) << "written back under the known names";
    ASSERT_TRUE(back.cards_myCards_alive() && back.missions_allInstanceMissions());
    ASSERT_EQ(back.cards_myCards_alive()->size(), 1u);
    EXPECT_EQ(back.cards_myCards_alive()->Get(card->key())->ToJSON(), card->ToJSON());
    ASSERT_EQ(back.missions_allInstanceMissions()->size(), 1u);
    EXPECT_EQ(back.missions_allInstanceMissions()->Get(mission->key())->ToJSON(), mission->ToJSON());
}
