#pragma once
// Shared set-up of the rules tests: a fresh store owned by a user data manager in a scratch
// directory, a small catalogue made from JSON texts, a manual clock and a seeded generator.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "content/MissionDB.h"
#include "content/NameDB.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "rules/CardPack.h"
#include "rules/CardRecordKinds.h"
#include "rules/InstanceCard.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "support/GameGlobals.h"

namespace korvane::test {

// Names: enough of each gender that a name can be told apart from its parts.
inline const char* kTestNames = R"({"Names":[
  {"First":"Ada","Gender":"Female"},{"First":"Bea","Gender":"Female"},
  {"First":"Carl","Gender":"Male"},{"First":"Dirk","Gender":"Male"},
  {"First":"Eli","Gender":"Unisex"},
  {"First":"Rex","Gender":"DogMale"},{"First":"Fido","Gender":"DogMale"},
  {"First":"Lassie","Gender":"DogFemale"},
  {"Middle":"Q"},{"Middle":"Z"},
  {"Last":"Stone"},{"Last":"Marsh"}
]})";

// A card of every type, with ranges chosen so that rolls can be checked.
inline const char* kTestCards = R"({"Cards":[
  {"ID":"rifleman","CardType":"Troop","Asset":"a","Suit":"Ranged","Low Value":2,"High Value":14,"Gender":"Male"},
  {"ID":"sergeant","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":5,"High Value":5,"Gender":"Female","Leader":true},
  {"ID":"war_dog","CardType":"Troop","Asset":"a","Suit":"Melee","Low Value":4,"High Value":6,"Gender":"DogMale"},
  {"ID":"crawler","CardType":"Ashgrid","Asset":"a","Suit":"Tank","Low Value":3,"High Value":9,"BaseName":"Crawler"},
  {"ID":"pipe","CardType":"Tool","Asset":"a","Low Value":6,"BaseName":"Lead Pipe"},
  {"ID":"mre_crate","CardType":"Supplies","Asset":"a","Low Value":50,"High Value":60,"BaseName":"MRE Crate"},
  {"ID":"schem_pipe","CardType":"Schematic","Asset":"a","Low Value":1.5,"LinkedObject":"pipe","ReplicationCost":3,"BaseName":"Pipe Plans"},
  {"ID":"story_intro","CardType":"Story","Asset":"a","BaseName":"The Hollow"}
]})";

class RulesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameGlobals(test_support::kTestSeed);
        static std::atomic<int> counter{0};
        _dataDir = std::filesystem::temp_directory_path() /
                   ("korvane_rules_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(_dataDir);
        CardRecordKinds::Register();
        _manager = std::make_unique<UserDataManager>(_dataDir.string());
        ASSERT_TRUE(_manager->registered());
        _manager->SetSaveOnWorker(false);
    }

    void TearDown() override {
        _manager.reset();
        test_support::ResetGameGlobals(test_support::kTestSeed);
        std::filesystem::remove_all(_dataDir);
    }

    // The small catalogue above, loaded the way the content loader does it, plus any
    // pack lines given.
    void LoadTestCatalogue(const std::string& packsJSON = "") {
        NameDB::InitDB();
        CardDB::InitDB();
        MissionDB::InitDB();
        NameDB::Add_JSON_To_NameDB_AsNames(kTestNames);
        CardDB::Add_JSON_To_CardDB_AsCards(kTestCards);
        CardDB::NotifyBaseCardsLoaded();
        if (!packsJSON.empty()) CardDB::Add_JSON_To_CardDB_AsPacks(packsJSON);
        CardDB::Add_JSON_Packs_To_CardDB_Finalize();
    }

    // The content the game ships, through the real loader.
    bool LoadShippedContent() {
        JSON_Loader loader(std::string(KORVANE_SOURCE_DIR) + "/assets/content");
        auto report = loader.Load();
        return report.loaded && report.problems.empty();
    }

    UserData& store() { return _manager->theUserData(); }

    // A new card of a catalogue card put straight among the player's alive cards.
    std::shared_ptr<InstanceCard> GiveAlive(const std::string& baseKey, int rank = -1) {
        auto card = CardDB::GetBaseCard(baseKey)->CreateInstanceCard(rank);
        CardDB::AddToMyCards_alive(card);
        return card;
    }

    // Saves the store to its text form and reads it back into the same store.
    void ReloadStore() {
        std::string text = store().SitDownUserData();
        std::string failure;
        ASSERT_TRUE(store().StandUpUserData(text, &failure)) << failure;
    }

    ScopedManualClock _clock;
    std::filesystem::path _dataDir;
    std::unique_ptr<UserDataManager> _manager;
};

} // namespace korvane::test
