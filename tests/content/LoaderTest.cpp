/*
 * Loads the camp fixture through JSON_Loader and inspects what it leaves in the static catalogues
 * NameDB, CardDB and MissionDB, next to the returned report and the captured warnings. The order
 * being pinned down is: set up the catalogues, call initReplicators, read the files, finalise the
 * packs after the cards, and load the missions last. A load happens once until the catalogues are
 * reset, so a test that needs several real loads has to reset them itself. Damaged content is made
 * in a FixtureCopy.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "FixtureCopy.h"
#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "content/MissionDB.h"
#include "content/NameDB.h"
#include "core/LogCapture.h"
#include "core/Paths.h"
#include "core/Utility_JSON.h"

using namespace korvane;
using korvane::testing::CatalogueTest;
using korvane::testing::FixtureCopy;
using korvane::testing::FixturesDir;

namespace {
class Loader : public CatalogueTest {
protected:
    void TearDown() override {
        // The hook is static and the tests store lambdas in it that refer to their local
        // variables. It has to be cleared before a later test loads, or it would write to
        // variables that are gone.
        JSON_Loader::initReplicators = nullptr;
        // The override replaces the inherited version, so the reset of the globals has to be
        // called here by hand.
        CatalogueTest::TearDown();
    }
    std::string Camp() const { return FixturesDir() + "/camp/content"; }
};
} // namespace

TEST_F(Loader, FillsEveryCatalogueInOrder) {
    bool orderSeen = false;
    // Runs in the middle of Load and only records what it sees. The flag starts as false, so the
    // later check also fails if the hook is not called at all.
    JSON_Loader::initReplicators = [&] {
        // After the four initialisations, before any file.
        orderSeen = NameDB::initialized() && CardDB::initialized() && MissionDB::initialized() &&
                    CardDB::allBaseCards.empty() && NameDB::troopFirstNames.empty();
    };
    // Has to exist before Load runs, as it collects the warnings written from then on.
    LogCapture log;
    JSON_Loader loader(Camp());
    auto report = loader.Load();
    EXPECT_TRUE(report.loaded);
    EXPECT_TRUE(report.problems.empty());
    // The text after << is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
    EXPECT_TRUE(orderSeen);
    EXPECT_TRUE(loader.OnVerify());

    EXPECT_EQ(NameDB::FirstNamesOf(Gender::DogMale), std::vector<std::string>{"Rex"});
    EXPECT_TRUE(CardDB::baseCardsLoaded());
    // Both card files, in manifest order.
    EXPECT_EQ(CardDB::baseCardsByType[CardType::Tool], (std::vector<std::string>{"rifle", "scoped_rifle"}));
    ASSERT_NE(CardDB::GetBaseCard("scoped_rifle"), nullptr);
    EXPECT_EQ(CardDB::GetBaseCard("scoped_rifle")->imagetoplayername(), "front_scope");
    // Packs were finalised after the cards: a card id became a leaf holding that card.
    const CardPool* slot = CardDB::GetCardPool("combat_one.1");
    // A pool key is the pack name, a dot and the draw number: "combat_one.1" is draw 1 of
    // combat_one. ASSERT is used here because the lines below go through the pointer.
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->AsNode(), nullptr);
    ASSERT_EQ(slot->AsNode()->_pools.size(), 1u);
    // With one pool in the slot, and a leaf holding a single card, the pick does not depend on the
    // random generator.
    auto drone = slot->AsNode()->_pools[0]._poolDescription->AsLeaf()->PickCard();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->key(), "drone");
    // Missions came last and name recipes that exist.
    const BaseMission* first = MissionDB::GetBaseMission("1");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(CardDB::GetCardPackConfiguration(first->rewardPackConfigKey()), nullptr);
    EXPECT_EQ(first->successUnlocks(), std::vector<std::string>{"2"});
    EXPECT_TRUE(MissionDB::BaseMissionExists("2"));
}

TEST_F(Loader, RunsOncePerRun) {
    int replicatorInits = 0;
    JSON_Loader::initReplicators = [&] { ++replicatorInits; };
    JSON_Loader(Camp()).Load();
    // Noted between the two loads: reading the files a second time would add the names again and
    // change this count.
    size_t names = NameDB::troopFirstNames.size();
    auto second = JSON_Loader(Camp()).Load();
    // The second call reports success although it reads nothing; "loaded" tells that the
    // catalogues are filled, not that this call filled them.
    EXPECT_TRUE(second.loaded);
    EXPECT_EQ(NameDB::troopFirstNames.size(), names);
    EXPECT_EQ(CardDB::baseCardsByType[CardType::Troop].size(), 3u);
    EXPECT_EQ(replicatorInits, 1);
    EXPECT_TRUE(JSON_Loader::loadedThisRun());
}

TEST_F(Loader, FileProblemsAreReportedAndTheRestLoads) {
    struct Case {
        const char* what;
        std::function<void(const FixtureCopy&)> damage;
        // CONTENT stands in for the directory of the copy, which is known only at run time.
        std::string problem;  // relative to the copy's content dir
        // False for the rows in which the manifest gives no missions list to read. Broken packs do
        // not keep the missions from loading.
        bool missionsLoad;
    } cases[] = {
        {"a listed file is missing",
         [](const FixtureCopy& f) {
             auto m = f.Read("manifest.json");
             m["cards"].push_back("gone.json");
             f.Write("manifest.json", m);
         },
         "content file not found : CONTENT/gone.json", true},
        {"a file is not JSON", [](const FixtureCopy& f) { f.WriteText("packs.json", "{ broken"); },
         "content file is not valid JSON : CONTENT/packs.json", true},
        {"a list is missing",
         [](const FixtureCopy& f) {
             auto m = f.Read("manifest.json");
             m.erase("missions");
             f.Write("manifest.json", m);
         },
         "content manifest has no list \"missions\" : CONTENT/manifest.json", false},
        {"a list entry is not a file name",
         [](const FixtureCopy& f) {
             auto m = f.Read("manifest.json");
             // Only this entry is skipped; the real files in the list are still read.
             m["names"].push_back(3);
             f.Write("manifest.json", m);
         },
         "content manifest list \"names\" holds a non-file entry : 3", true},
        {"the manifest is not an object", [](const FixtureCopy& f) { f.WriteText("manifest.json", "[]"); },
         "content manifest is not a JSON object : CONTENT/manifest.json", false},
    };
    for (const auto& c : cases) {
        // Without this the rows after the first would test nothing, since Load does its work once
        // per run.
        JSON_Loader::ResetAllCatalogues();
        FixtureCopy copy(FixturesDir() + "/camp");
        c.damage(copy);
        std::string expected = c.problem;
        // 7 is the length of "CONTENT". The row about the non-file entry has no path in its
        // message and is left as it is.
        if (auto at = expected.find("CONTENT"); at != std::string::npos) expected.replace(at, 7, copy.content());
        LogCapture log;
        auto report = JSON_Loader(copy.content()).Load();
        // Loading counts as done even when files were unusable; the problems list is what tells
        // the difference.
        EXPECT_TRUE(report.loaded) << c.what;
        EXPECT_EQ(report.problems, std::vector<std::string>{expected}) << c.what;
        EXPECT_TRUE(log.HasWarning(expected)) << c.what;
        // The catalogues are set up whatever happened, so the game can go on.
        EXPECT_TRUE(CardDB::initialized()) << c.what;
        // Found even in the row whose manifest lists no files at all, so this recipe comes from
        // the set-up and not from the content.
        EXPECT_NE(CardDB::GetCardPackConfiguration("threeMixed"), nullptr) << c.what;
        EXPECT_EQ(MissionDB::BaseMissionExists("1"), c.missionsLoad) << c.what;
    }
}

TEST_F(Loader, DefaultDirectoryIsTheShippedContent) {
    JSON_Loader loader;
    EXPECT_EQ(loader.contentDir(), Paths::ContentDir());
}

// A value nested far deeper than the stack allows to walk, in each kind of file: the entry
// holding it is refused with a warning quoting it in short, and everything else loads.
TEST_F(Loader, DeeplyNestedValuesAreRefusedAndQuotedInShort) {
    // The brackets balance, so the files remain valid JSON and the report has no file problems. It
    // is the single entry that gets refused, not the file.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    FixtureCopy copy(FixturesDir() + "/camp");
    // Returns nothing because ASSERT_EQ needs a void function. A failed assertion leaves only this
    // lambda and not the test around it.
    auto withEntry = [&](const std::string& file, const char* block, const std::string& entryText) {
        std::string text = copy.Read(file).dump();
        // Splice the entry in as text: building it as a value would walk it.
        std::string head = std::string("{\"") + block + "\":[";
        // True only if the text starts with the head. That needs the compact form from dump() and
        // the block as the first key of the file.
        ASSERT_EQ(text.rfind(head, 0), 0u) << file;
        // The new entry goes to the front of the list, with a comma before the old ones. The list
        // must not be empty, or the comma would break the JSON.
        copy.WriteText(file, head + entryText + "," + text.substr(head.size()));
    };
    withEntry("cards.json", "Cards", R"({"ID":"deep","CardType":"Tool","Asset":"tool_rifle","Low Value":)" + deep + "}");
    withEntry("packs.json", "Packs", R"({"packname":"deep","draw":1,"id":)" + deep + R"(,"weight":1})");
    // Here the nested array is the entry itself, in the place where an object is expected.
    withEntry("missions.json", "Missions", deep);
    withEntry("names.json", "Names", R"({"First":)" + deep + R"(,"Gender":"F"})");

    LogCapture log;
    auto report = JSON_Loader(copy.content()).Load();
    EXPECT_TRUE(report.problems.empty()) << ::testing::PrintToString(report.problems);
    EXPECT_EQ(CardDB::GetBaseCard("deep"), nullptr);
    EXPECT_NE(CardDB::GetBaseCard("ana"), nullptr);
    EXPECT_EQ(CardDB::GetCardPackConfiguration("deep"), nullptr);
    EXPECT_NE(CardDB::GetCardPackConfiguration("initial_player_1"), nullptr);
    EXPECT_TRUE(MissionDB::BaseMissionExists("1"));
    EXPECT_EQ(NameDB::troopFirstNames.size(), 3u);

    // The expected quote keeps the outer levels and shortens the rest. With a depth of 2 it would
    // be "[[", "[...]" and "]]" joined together.
    const std::string quoted = std::string(Utility_JSON::kQuoteMaxDepth, '[') + "[...]" +
                               std::string(Utility_JSON::kQuoteMaxDepth, ']');
    EXPECT_TRUE(log.HasWarningContaining(" : Low Value : " + quoted)) << ::testing::PrintToString(log.warnings());
    EXPECT_TRUE(log.HasWarningContaining("-- Parse Failed -- : parsing key inkey_PoolOrCardKey : " + quoted));
    EXPECT_TRUE(log.HasWarning("Parsed Mission - Failed : Failed to create mission for JSON object : " + quoted));
    // Bounds all the warnings, including those not checked by text above. A failure prints only
    // the first 80 characters, so that it stays readable if the limit is broken.
    for (const std::string& w : log.warnings())
        EXPECT_LE(w.size(), 3 * Utility_JSON::kQuoteMaxLength) << w.substr(0, 80);
}
