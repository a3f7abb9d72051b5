/*
 * Follows card data from JSON text to BaseCard objects, and from there into the catalogue and the
 * player's store. The earlier tests parse one object at a time and compare the resulting fields
 * and the logged warnings, since a rejected card is reported by a null result plus log text. Later
 * tests load whole files or add parsed cards through UpdateBaseCard, then look at the index by
 * type and the store's changed mark. CardDB and its settings are static, so the fixture
 * initialises the catalogue before each test, and tests that start over must reset the catalogues
 * before calling InitDB again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentTestSupport.h"
#include "content/CardDB.h"
#include "core/LogCapture.h"
#include "core/Utility_JSON.h"
#include "state/GuidDictionary.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "support/TestFiles.h"

using namespace korvane;
using korvane::testing::CatalogueTest;

namespace {

class CardCatalogue : public CatalogueTest {
protected:
    void SetUp() override {
        // The base fixture's preparation has to be in place before the catalogue is initialised.
        CatalogueTest::SetUp();
        CardDB::InitDB();
    }
    // Returns null when the card is rejected. The text itself must be well-formed JSON, because
    // Json::parse throws otherwise, and the parsed object lives only until this call returns.
    std::shared_ptr<BaseCard> Parse(const std::string& json) {
        Json j = Json::parse(json);
        return CardDB::ParseOneJSONObjectToCard(&j);
    }
};

} // namespace

TEST_F(CardCatalogue, RanksAndValuesByType) {
    struct Case {
        const char* json;
        // Each row fills only the pair its type uses; the other pair is expected to stay at zero.
        int ranklo, rankhi, supplyLo, supplyHi;
        // The content gives minutes and the card holds a time span, so 1.5 becomes 90 seconds and
        // \"240\" becomes 14400.
        double replicationSeconds;
        std::vector<std::string> warnings = {};
    } cases[] = {
        // Content gives faces 2..14, the catalogue keeps indexes 0..12.
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":2,"High Value":14})", 0, 12, 0, 0, 0},
        {R"({"ID":"t","CardType":"Ashgrid","Asset":"a","Suit":"Tank","Low Value":"5","High Value":"7"})", 3, 5, 0, 0, 0},
        // A range the wrong way round is kept (copies roll between the two) but warned about.
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":9,"High Value":5})", 7, 3, 0, 0, 0,
         {"card (t) High Value 5 is below its Low Value 9"}},
        // A tool without a high value stays at its low value.
        {R"({"ID":"t","CardType":"Tool","Asset":"a","Low Value":10})", 8, 8, 0, 0, 0},
        {R"({"ID":"t","CardType":"Tool","Asset":"a","Low Value":4,"High Value":9})", 2, 7, 0, 0, 0},
        // Supplies: high never below low.
        {R"({"ID":"s","CardType":"Supplies","Asset":"a","Low Value":30,"High Value":10})", 0, 0, 30, 30, 0,
         {"card (s) High Value 10 is below its Low Value 30"}},
        {R"({"ID":"s","CardType":"Supplies","Asset":"a","Low Value":30})", 0, 0, 30, 30, 0},
        {R"({"ID":"s","CardType":"Supplies","Asset":"a","Low Value":20,"High Value":45})", 0, 0, 20, 45, 0},
        // Schematics: low value is minutes of replication; high value ignored.
        {R"({"ID":"p","CardType":"Schematic","Asset":"a","LinkedObject":"x","ReplicationCost":3,"Low Value":1.5,"High Value":99})",
         0, 0, 0, 0, 90},
        {R"({"ID":"p","CardType":"Schematic","Asset":"a","LinkedObject":"x","ReplicationCost":3,"Low Value":"240"})",
         0, 0, 0, 0, 14400},
        // Without a time (or with one below zero) a replicator would be done the moment it began.
        {R"({"ID":"p","CardType":"Schematic","Asset":"a","LinkedObject":"x","ReplicationCost":3})", 0, 0, 0, 0, 0,
         {"card (p) is a schematic without its replication time (Low Value)"}},
        {R"({"ID":"p","CardType":"Schematic","Asset":"a","LinkedObject":"x","ReplicationCost":3,"Low Value":-5})",
         0, 0, 0, 0, 0, {"card (p) replication time (Low Value) is negative : -5 ; 0 is used"}},
        {R"({"ID":"st","CardType":"Story","Asset":"a","Low Value":5,"High Value":9})", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh capture for each row keeps one card's warnings out of the next comparison.
        LogCapture log;
        auto card = Parse(c.json);
        ASSERT_NE(card, nullptr) << c.json;
        EXPECT_EQ(card->ranklo(), c.ranklo) << c.json;
        EXPECT_EQ(card->rankhi(), c.rankhi) << c.json;
        EXPECT_EQ(card->supplyValueLo(), c.supplyLo) << c.json;
        EXPECT_EQ(card->supplyValueHi(), c.supplyHi) << c.json;
        EXPECT_DOUBLE_EQ(card->replicationTime().TotalSeconds(), c.replicationSeconds) << c.json;
        // The whole list is compared, so a row without expected warnings also proves that the card
        // was accepted silently.
        EXPECT_EQ(log.warnings(), c.warnings) << c.json;
    }
}

// A rank index is the face value minus two and must lie in 0..12. Face 15 gives 13, face 1 gives
// -1 and face 16 gives 14; the warnings quote the index, not the face. One bad end is enough to
// refuse the card, even when the other is valid.
TEST_F(CardCatalogue, RankOutOfBoundsRejectsTheCard) {
    struct Case {
        const char* json;
        const char* warning;
    } cases[] = {
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":15,"High Value":14})",
         "Out of bounds rank used : 13"},
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":1,"High Value":14})",
         "Out of bounds rank used : -1"},
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":2,"High Value":16})",
         "Out of bounds rank used : 14"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Parse(c.json), nullptr) << c.json;
        EXPECT_TRUE(log.HasWarning(c.warning)) << c.json;
        // The bounds warning says what was wrong, and this second one says that the card was
        // dropped because of it.
        EXPECT_TRUE(log.HasWarningContaining("Parsed Card - Failed : (bValidateData-needed) : Failed to create card"))
            << c.json;
    }
}

TEST_F(CardCatalogue, DefaultsAndOptionalFields) {
    // Only the keys a tool must have are given, so everything checked below comes from defaults.
    auto plain = Parse(R"({"ID":"t","CardType":"Tool","Asset":"a","Low Value":3})");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->gender(), Gender::Unisex);
    EXPECT_EQ(plain->suit(), Suit::Melee);
    EXPECT_FALSE(plain->beginsAsLeader());
    EXPECT_EQ(plain->imagetoplayername(), "");
    EXPECT_EQ(plain->basename(), "");
    EXPECT_EQ(plain->baseDescription(), "");
    EXPECT_EQ(plain->replicationCost(), 0);

    // Gender is a short code, with \"dM\" read as DogMale, and Leader is accepted as the text
    // \"TRUE\". The ID serves as the generic name too.
    auto full = Parse(R"({"ID":"sgt","CardType":"Troop","Asset":"a","Asset Optional Front":"f","Suit":"Ranged",
        "Low Value":9,"High Value":12,"Gender":"dM","Leader":"TRUE","BaseName":" Sarge ","Description":"Keeps watch."})");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->gender(), Gender::DogMale);
    EXPECT_EQ(full->suit(), Suit::Ranged);
    EXPECT_TRUE(full->beginsAsLeader());
    EXPECT_EQ(full->imagetoplayername(), "f");
    EXPECT_EQ(full->basename(), " Sarge ");  // kept as written
    EXPECT_EQ(full->baseDescription(), "Keeps watch.");
    EXPECT_EQ(full->genericName(), "sgt");
}

// The type is read from text, ignoring case and outer blanks, and a number written as text works
// as well: \"6\" is Story. A bare JSON number is refused, \"0\" and \"INVALID\" name the type no
// card may have, and an empty text is reported like an absent key.
TEST_F(CardCatalogue, CardTypeSpellings) {
    struct Case {
        const char* type;  // JSON value of "CardType", or nullptr for none
        bool accepted;
        CardType expected;
        const char* reason;
    } cases[] = {
        {"\"troop\"", true, CardType::Troop, nullptr},
        {"\"  STORY \"", true, CardType::Story, nullptr},
        {"\"6\"", true, CardType::Story, nullptr},
        {"\"INVALID\"", false, CardType::INVALID, "invalid CardType"},
        {"\"0\"", false, CardType::INVALID, "invalid CardType"},
        {"\"robot\"", false, CardType::INVALID, "invalid CardType"},
        {"6", false, CardType::INVALID, "invalid CardType"},
        {"\"\"", false, CardType::INVALID, "no cardtype key"},
        {nullptr, false, CardType::INVALID, "no cardtype key"},
    };
    for (const auto& c : cases) {
        // Suit and both values are present and in range, which leaves the card type as the one
        // thing that can decide the outcome.
        std::string json = R"({"ID":"x","Asset":"a","Suit":"Melee","Low Value":5,"High Value":5)";
        // The type is spliced in as raw JSON, so the quotes belong to the table entry; that is how
        // a bare 6 can be told from \"6\".
        if (c.type) json += std::string(R"(,"CardType":)") + c.type;
        json += "}";
        LogCapture log;
        auto card = Parse(json);
        EXPECT_EQ(card != nullptr, c.accepted) << json;
        if (card) {
            EXPECT_EQ(card->cardtype(), c.expected) << json;
        }
        if (c.reason) {
            EXPECT_TRUE(log.HasWarning(std::string("-- Parse Failed -- : (bValidateData-needed) : ") + c.reason)) << json;
        }
    }
}

// Checking goes on after the first missing key, so one run shows a content writer everything that
// has to be filled in. The messages come in the order of the type's required keys: for the troop,
// Asset before High Value.
TEST_F(CardCatalogue, MissingKeysAreAllReportedBeforeTheRejection) {
    struct Case {
        const char* json;
        std::vector<std::string> missing;  // the warnings, in order
    } cases[] = {
        {R"({"ID":"s","CardType":"Schematic","Asset":"a","ReplicationCost":2,"Low Value":5})",
         {"  (bValidateData-needed)  -- card of type : Schematicis missing key for : LinkedObject"}},
        // The key and the generic name are both "ID": checked twice.
        {R"({"CardType":"Story","Asset":"a"})",
         {"  (bValidateData-needed)  -- card of type : Storyis missing key for : ID",
          "  (bValidateData-needed)  -- card of type : Storyis missing key for : ID"}},
        // An empty text counts as absent.
        {R"({"ID":"t","CardType":"Troop","Asset":"","Suit":"Tank","Low Value":5})",
         {"  (bValidateData-needed)  -- card of type : Troopis missing key for : Asset",
          "  (bValidateData-needed)  -- card of type : Troopis missing key for : High Value"}},
        // Blanks alone would be trimmed to an empty key.
        {R"({"ID":"  ","CardType":"Tool","Asset":"a","Low Value":5})",
         {"  (bValidateData-needed)  -- card of type : Tool has only blanks for : ID",
          "  (bValidateData-needed)  -- card of type : Tool has only blanks for : ID"}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Parse(c.json), nullptr) << c.json;
        // Only the messages about single keys are gathered here, so that their order and number
        // can be compared; the closing rejection is checked separately.
        std::vector<std::string> missing;
        for (const auto& w : log.warnings())
            if (w.find("is missing key for") != std::string::npos || w.find("has only blanks for") != std::string::npos)
                missing.push_back(w);
        EXPECT_EQ(missing, c.missing) << c.json;
        EXPECT_TRUE(log.HasWarning("-- Parse Failed -- : (bValidateData-needed) : missing keys")) << c.json;
    }
}

// Here the keys are all present but one value can't be understood. The message names the field and
// repeats the value, and a value that isn't text, such as the array given for Asset, appears as
// its JSON form.
TEST_F(CardCatalogue, BadFieldValuesRejectWithTheFieldNamed) {
    struct Case {
        const char* json;
        const char* warning;
    } cases[] = {
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Blade","Low Value":5,"High Value":5})",
         "-- Parse Failed -- : (bValidateData-needed) :  : Suit : Blade"},
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":"five","High Value":5})",
         "-- Parse Failed -- : (bValidateData-needed) :  : Low Value : five"},
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":5,"High Value":5,"Gender":"X"})",
         "-- Parse Failed -- : (bValidateData-needed) :  : Gender : X"},
        {R"({"ID":"t","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":5,"High Value":5,"Leader":"yes"})",
         "-- Parse Failed -- : (bValidateData-needed) :  : Leader : yes"},
        {R"({"ID":"t","CardType":"Troop","Asset":["a"],"Suit":"Tank","Low Value":5,"High Value":5})",
         "-- Parse Failed -- : (bValidateData-needed) :  : Asset : [\"a\"]"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Parse(c.json), nullptr) << c.json;
        EXPECT_TRUE(log.HasWarning(c.warning)) << c.json;
    }
}

// Outer blanks are removed and inner runs shrink to one space, so \"  old   rifle \" is stored as
// \"old rifle\". Lookups use that cleaned key. BaseName is the exception, as
// DefaultsAndOptionalFields shows.
TEST_F(CardCatalogue, TextsAreTrimmedWhereTheSettersSaySo) {
    auto card = Parse(R"({"ID":"  old   rifle ","CardType":"Tool","Asset":" rifle  art ","Low Value":5,
        "Asset Optional Front":"  over ","Description":" Still   shoots. "})");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->key(), "old rifle");
    EXPECT_EQ(card->genericName(), "old rifle");
    EXPECT_EQ(card->imagename(), "rifle art");
    EXPECT_EQ(card->imagetoplayername(), "over");
    EXPECT_EQ(card->baseDescription(), "Still shoots.");
}

TEST_F(CardCatalogue, ValidationModeLabelsStraySpacesAndMissingImages) {
    // With this on, messages carry the card's own ID; with it off they show the placeholder text
    // seen in the other tests.
    CardDB::bValidateData = true;
    // The image lookup is a replaceable function, so the test decides which images exist without
    // touching any files.
    CardDB::imageExists = [](const std::string& name) { return name == "known"; };
    LogCapture log;
    auto card = Parse(R"({"ID":"knife ","CardType":"Tool","Asset":"lost","Asset Optional Front":"gone","Low Value":3})");
    // Stray blanks and missing images are warnings only; the card is still created.
    ASSERT_NE(card, nullptr);
    // The label shows the ID as written, trailing blank included, since the trimmed form would
    // hide the very thing being reported.
    EXPECT_TRUE(log.HasWarning("!!! Stray whitespace in data for card (knife ) : key (ID) : 'knife '"));
    EXPECT_TRUE(log.HasWarning("card (knife ) references base image which isn't in project : lost"));
    EXPECT_TRUE(log.HasWarning("card references base image which isn't in project : gone"));

    // Without clearing, the image warnings of the first card would make the last expectation fail.
    log.Clear();
    // There is no ID to label the message with, so it says no-key, and the required keys are
    // refused without an image warning.
    EXPECT_EQ(Parse(R"({"CardType":"Tool","Asset":"known","Low Value":3})"), nullptr);
    EXPECT_TRUE(log.HasWarning("-- Parse Failed -- : (no-key) : missing keys"));
    EXPECT_FALSE(log.HasWarningContaining("references base image"));
}

// A file may be a bare array or an object holding its array under \"Cards\"; an array under
// another name is ignored. Text that isn't JSON, or is JSON of another shape, adds nothing and
// must not throw.
TEST_F(CardCatalogue, FilesLoadFromEitherTopLevelAndLaterCardsWin) {
    struct Case {
        const char* file;
        std::vector<std::string> keys;
    } cases[] = {
        {R"([{"ID":"a","CardType":"Story","Asset":"x"}])", {"a"}},
        {R"({"Other":1,"Cards":[{"ID":"b","CardType":"Story","Asset":"x"}]})", {"b"}},
        {R"({"Other":[{"ID":"c","CardType":"Story","Asset":"x"}]})", {}},
        {R"(not json)", {}},
        {R"("text")", {}},
    };
    for (const auto& c : cases) {
        // InitDB does nothing when the catalogue is already set up, so without the reset the cards
        // of the previous row would still be listed.
        JSON_Loader::ResetAllCatalogues();
        CardDB::InitDB();
        CardDB::Add_JSON_To_CardDB_AsCards(c.file);
        EXPECT_EQ(CardDB::baseCardsByType[CardType::Story], c.keys) << c.file;
    }

    LogCapture log;
    // The stray 5 is skipped with a warning and loading carries on behind it, which is how the
    // second \"d\" still gets in and replaces the first.
    CardDB::Add_JSON_To_CardDB_AsCards(R"([{"ID":"d","CardType":"Story","Asset":"one"}, 5,
        {"ID":"d","CardType":"Tool","Asset":"two","Low Value":4}])");
    EXPECT_TRUE(log.HasWarning("poorly formed cardObject in inCardListJSON : can't make cardObjectDict from cardObject : 5"));
    EXPECT_TRUE(log.HasWarning("Duplicate cards exist in CardDB data for key : d"));
    ASSERT_NE(CardDB::GetBaseCard("d"), nullptr);
    EXPECT_EQ(CardDB::GetBaseCard("d")->imagename(), "two");
    // The type index keeps the earlier listing too.
    EXPECT_EQ(CardDB::baseCardsByType[CardType::Story], std::vector<std::string>{"d"});
    EXPECT_EQ(CardDB::baseCardsByType[CardType::Tool], std::vector<std::string>{"d"});
}

// These lists drive the missing-key check, and their order is the order of its messages. High
// Value isn't required for a tool, which falls back to its low value, and a schematic's absent Low
// Value isn't listed because it gets a warning of its own instead of a rejection.
TEST_F(CardCatalogue, RequiredKeyListsByType) {
    const std::vector<std::string> all = {"ID", "CardType", "ID", "Asset"};
    // Works on a copy, so the common list stays the same for every comparison.
    auto plus = [&](std::vector<std::string> extra) {
        auto v = all;
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    EXPECT_EQ(CardDB::ExpectedKeysForCardType(CardType::Troop), plus({"Suit", "Low Value", "High Value"}));
    EXPECT_EQ(CardDB::ExpectedKeysForCardType(CardType::Ashgrid), plus({"Suit", "Low Value", "High Value"}));
    EXPECT_EQ(CardDB::ExpectedKeysForCardType(CardType::Tool), plus({"Low Value"}));
    EXPECT_EQ(CardDB::ExpectedKeysForCardType(CardType::Supplies), all);
    EXPECT_EQ(CardDB::ExpectedKeysForCardType(CardType::Schematic), plus({"LinkedObject", "ReplicationCost"}));
    EXPECT_EQ(CardDB::ExpectedKeysForCardType(CardType::Story), all);
    EXPECT_EQ(CardDB::ExpectedKeysForCardType(CardType::INVALID), all);
}

// The catalogue sets up the player's side itself: InitDB makes the collections in the store,
// adding a card marks the store changed.
TEST_F(CardCatalogue, InitSetsUpThePlayersCollectionsOnceAndCardsMarkTheStore) {
    // Declared outside the inner scope so that the manager is destroyed before its directory is
    // removed.
    test_files::ScopedTempDir dir("catalogue");
    {
        UserDataManager manager(dir.path().string());
        manager.SetSaveOnWorker(false);
        manager.LoadLocalSave();
        UserData& store = manager.theUserData();
        // The fixture already ran InitDB before this manager existed, so the catalogues must be
        // reset for the next call to build the collections in this store.
        JSON_Loader::ResetAllCatalogues();
        CardDB::InitDB();
        // Kept for comparison further down, where a repeated InitDB must leave the very same
        // collection in place.
        auto alive = store.cards_myCards_alive();
        ASSERT_NE(alive, nullptr);
        for (const auto& held : {store.cards_unrevealedCards(), store.cards_myCards_demolished(),
                                 store.cards_ashgridCards()})
            EXPECT_NE(held, nullptr);
        EXPECT_NE(store.cards_pendingRewardPacks(), nullptr);
        // No card has been added yet, so the index gets its seven entries from InitDB itself, as
        // many as there are types in RequiredKeyListsByType, INVALID included.
        EXPECT_EQ(CardDB::baseCardsByType.size(), 7u);
        // A second run changes nothing, not even the collections.
        CardDB::InitDB();
        EXPECT_EQ(store.cards_myCards_alive(), alive);
        CardDB::NotifyBaseCardsLoaded();
        EXPECT_TRUE(CardDB::baseCardsLoaded());

        // Saving clears the changed mark. That has to be certain before the card is added, or the
        // final check would pass without proving anything.
        manager.SaveLocalSave();
        ASSERT_FALSE(store.userDataDirty());
        CardDB::UpdateBaseCard(Parse(R"({"ID":"s","CardType":"Story","Asset":"a"})"));
        EXPECT_TRUE(store.userDataDirty());
    }
}

// The check for a front image happens when a card is added and only in development builds, so the
// same lost image stays silent in the first row and is reported in the second.
TEST_F(CardCatalogue, DevelopmentBuildsCheckFrontImages) {
    CardDB::imageExists = [](const std::string& name) { return name == "known"; };
    struct Case {
        bool development;
        const char* asset;
        bool warned;
    } cases[] = {{false, "lost", false}, {true, "lost", true}, {true, "known", false}};
    for (const auto& c : cases) {
        // Must be set before UpdateBaseCard, which reads it while adding the card.
        GlobalSettings::DEVELOPMENT_ONLY_BUILD = c.development;
        LogCapture log;
        CardDB::UpdateBaseCard(Parse(std::string(R"({"ID":"s","CardType":"Story","Asset":")") + c.asset + "\"}"));
        // Looks for this one message rather than an empty log, because each pass adds the same key
        // again.
        EXPECT_EQ(log.HasWarning(std::string("Card in CardDB with missing front image : ") + c.asset), c.warned)
            << c.development << " " << c.asset;
    }
    // The build flag is static, so it is put back for the tests that follow.
    GlobalSettings::ResetToShipping();
}

TEST_F(CardCatalogue, DefaultImageLookupSearchesTheArtFolder) {
    // Points the built-in lookup at a folder of fixtures; unlike the tests above, this one leaves
    // CardDB's image function alone.
    ContentImages::SetArtDir(korvane::testing::FixturesDir() + "/camp");
    // A name matches with or without its extension, but it must be complete: \"troop\" isn't
    // enough to find troop_ana, and an empty name finds nothing.
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {{"troop_ana", true}, {"troop_ana.svg", true}, {"mission_road", true},
                 {"troop", false},    {"", false},             {"manifest", false}};
    for (const auto& c : cases) EXPECT_EQ(CardDB::ImageExists(c.name), c.exists) << c.name;
}
