/*
 * Exercises the name lists from which troops and Ashgrid cards get their names. Each test starts
 * from a freshly initialised NameDB, fills it with JSON text or with the single-name Add calls,
 * then reads the lists directly or draws names from them. The lists are static and shared by the
 * whole process, so a test that needs several different fillings must reset and initialise them in
 * between. Random draws are repeated and checked against the set of permitted results, not against
 * one fixed sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "ContentTestSupport.h"
#include "content/BaseCard.h"
#include "content/NameDB.h"
#include "core/LogCapture.h"

using namespace korvane;
using korvane::testing::CatalogueTest;

namespace {
class Names : public CatalogueTest {
protected:
    // The base SetUp runs first, and InitDB then prepares the name lists on top of it.
    void SetUp() override {
        CatalogueTest::SetUp();
        NameDB::InitDB();
    }
};
} // namespace

TEST_F(Names, EntriesFillTheThreeListsIndependently) {
    LogCapture log;
    NameDB::Add_JSON_To_NameDB_AsNames(R"({"Names":[
        {"First":" Mary  Ann ","Gender":"F","Middle":"Q.","Last":"Okafor"},
        {"First":"Rex","Gender":"dm"},
        {"First":"Nobody","Middle":"J.","Last":"Varga"},
        {"First":"Odd","Gender":"X"},
        "stray",
        {"Last":""}]})");
    // Outer blanks are trimmed and inner runs shrink to one space, so " Mary  Ann " is stored as
    // "Mary Ann".
    EXPECT_EQ(NameDB::FirstNamesOf(Gender::Female), std::vector<std::string>{"Mary Ann"});
    EXPECT_EQ(NameDB::FirstNamesOf(Gender::DogMale), std::vector<std::string>{"Rex"});
    // No valid gender: the first name is dropped, the rest of the entry is kept.
    EXPECT_EQ(NameDB::troopFirstNames.size(), 2u);
    // Keys count the stored parts, not the entries: "J." comes from the third entry but gets index
    // 1, because Rex has no middle initial.
    EXPECT_EQ(NameDB::troopMiddleInitials, (std::map<int, std::string>{{0, "Q."}, {1, "J."}}));
    EXPECT_EQ(NameDB::troopLastNames, (std::map<int, std::string>{{0, "Okafor"}, {1, "Varga"}}));
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"poorly formed JSON for oneJSONNameDict"});

    log.Clear();
    // An object is searched for its "Names" list; without that key it adds nothing and logs
    // nothing.
    NameDB::Add_JSON_To_NameDB_AsNames(R"({"Other":[{"Last":"Zed"}]})");
    EXPECT_EQ(NameDB::troopLastNames.size(), 2u);
    EXPECT_TRUE(log.warnings().empty());

    // Only blanks, or not a text: troops would get an empty part of a name.
    NameDB::Add_JSON_To_NameDB_AsNames(R"([{"First":"  ","Gender":"F","Middle":"\t","Last":["Zed"]}])");
    EXPECT_EQ(NameDB::troopFirstNames.size(), 2u);
    EXPECT_EQ(NameDB::troopMiddleInitials.size(), 2u);
    EXPECT_EQ(NameDB::troopLastNames.size(), 2u);
    // The warning repeats the entry as compact JSON with its keys in the order they were read, so
    // this text must match the input exactly.
    const std::string entry = R"({"First":"  ","Gender":"F","Middle":"\t","Last":["Zed"]})";
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"name left out : First is not a name : " + entry,
                                                         "name left out : Middle is not a name : " + entry,
                                                         "name left out : Last is not a name : " + entry}));
}

TEST_F(Names, TroopNamesFollowTheLetterRule) {
    NameDB::Add_JSON_To_NameDB_AsNames(R"([
        {"First":"Ada","Gender":"Female","Middle":"A.","Last":"Abbot"},
        {"Middle":"K.","Last":"Kowal"},
        {"First":"Rex","Gender":"DogMale"},
        {"First":"Big Red","Gender":"DogFemale"}])");
    // Abbot and "A." share Ada's first letter, which leaves Kowal and "K.". The middle initial is
    // optional, so two forms exist, and 300 draws give both ample chance to turn up.
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) seen.insert(NameDB::GetRandomTroopName(Gender::Female));
    // Never the same first letter: the middle and the last name are always "K." and Kowal.
    EXPECT_EQ(seen, (std::set<std::string>{"Ada Kowal", "Ada K. Kowal"}));
    // Dogs get their first name alone, although middle and last names are loaded.
    EXPECT_EQ(NameDB::GetRandomTroopName(Gender::DogMale), "Rex");
    EXPECT_EQ(NameDB::GetRandomTroopName(Gender::DogFemale), "Big Red");
}

TEST_F(Names, ImpossibleListsStillGiveAName) {
    struct Case {
        const char* file;
        Gender gender;
        // A drawn name must be in this set, but the set need not be exhausted: "Ben B. Brook" may
        // turn up or not.
        std::set<std::string> allowed;
    } cases[] = {
        // Every last name shares the letter: the rule is given up instead of looping for ever.
        {R"([{"First":"Ben","Gender":"M","Middle":"B.","Last":"Brook"}])", Gender::Male, {"Ben Brook", "Ben B. Brook"}},
        // No last names, or no middle initials: the first name alone.
        {R"([{"First":"Ben","Gender":"M","Middle":"C."}])", Gender::Male, {"Ben"}},
        {R"([{"First":"Ben","Gender":"M","Last":"Cole"}])", Gender::Male, {"Ben"}},
        // No first names for the gender: an empty name, with a warning.
        {R"([{"First":"Ben","Gender":"M","Middle":"C.","Last":"Cole"}])", Gender::Unisex, {""}},
    };
    for (const auto& c : cases) {
        // Without the reset, "Brook" from the first case would still be there for the cases that
        // need an empty last name list.
        NameDB::ResetCatalogue();
        NameDB::InitDB();
        NameDB::Add_JSON_To_NameDB_AsNames(c.file);
        for (int i = 0; i < 50; ++i) {
            std::string name = NameDB::GetRandomTroopName(c.gender);
            EXPECT_TRUE(c.allowed.count(name)) << c.file << " gave " << name;
        }
    }
}

TEST_F(Names, GetTroopNameJoinsWhatExists) {
    NameDB::AddTroopFirstName(Gender::Male, "Ivo");
    NameDB::AddTroopMiddleInitial("T.");
    NameDB::AddTroopLastName("Lind");
    // The three numbers are list indices. An index with no entry drops that part: middle 5 gives
    // "Ivo Lind". The space belongs to the part that follows it, so a missing first name leaves "
    // Lind" with its leading space.
    struct Case {
        int first, middle, last;
        bool usemiddle;
        const char* name;
    } cases[] = {
        {0, 0, 0, false, "Ivo Lind"}, {0, 0, 0, true, "Ivo T. Lind"}, {0, 5, 0, true, "Ivo Lind"},
        {0, 0, 9, true, "Ivo T."},    {3, 0, 0, false, " Lind"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameDB::GetTroopName(c.first, c.middle, c.last, c.usemiddle), c.name);
}

TEST_F(Names, AshgridSerialNames) {
    BaseCard card;
    card.basename("Scout");
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        std::string n = NameDB::GetRandomAshgridName(card);
        // "Scout-" takes six characters and the serial four. The length is asserted first because
        // the digit search below would also pass on a name with no serial.
        ASSERT_EQ(n.size(), 10u) << n;
        EXPECT_EQ(n.substr(0, 6), "Scout-");
        EXPECT_EQ(n.find_first_not_of("0123456789ABCDEF", 6), std::string::npos) << n;
        names.insert(n);
    }
    // Serials are random and not checked for uniqueness, so a few repeats among the 50 are
    // tolerated.
    EXPECT_GT(names.size(), 40u);
    EXPECT_EQ(NameDB::GetOtherName(0), "");
    NameDB::AddAshgridName("Warden");
    EXPECT_EQ(NameDB::GetOtherName(0), "Warden");
}
