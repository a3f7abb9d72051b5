/*
 * Checks how pack lines from JSON become drawable recipes. Add_JSON_To_CardDB_AsPacks parses and
 * stores the lines; Add_JSON_Packs_To_CardDB_Finalize then turns each pack into a
 * CardPackConfiguration whose pool keys name its slots. A slot is a node that holds weighted
 * alternatives, and an alternative is either a leaf that yields cards or the first slot of another
 * pack. The tests follow this path through the static CardDB, so cards must be loaded before
 * packs, and finalizing must come after the last pack line is added. Further tests build leaves,
 * nodes and recipes directly.
 */
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "ContentTestSupport.h"
#include "content/CardDB.h"
#include "core/LogCapture.h"
#include "core/Random.h"
#include "core/Utility_JSON.h"

using namespace korvane;
using korvane::testing::CatalogueTest;

namespace {

// Supplies a small catalogue in which the expected pools can be counted by hand: four tools, one
// supplies card, two troops and one Ashgrid card. Changing these cards changes the results
// expected for "anyTroop", "supplies_onecard_100" and the leaf rules.
class Packs : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        CardDB::InitDB();
        CardDB::Add_JSON_To_CardDB_AsCards(R"([
            {"ID":"rifle","CardType":"Tool","Asset":"a","Low Value":5},
            {"ID":"pistol","CardType":"Tool","Asset":"a","Low Value":3},
            {"ID":"medkit","CardType":"Tool","Asset":"a","Low Value":2},
            {"ID":"crate","CardType":"Tool","Asset":"a","Low Value":2},
            {"ID":"mre_crate","CardType":"Supplies","Asset":"a","Low Value":50},
            {"ID":"ana","CardType":"Troop","Asset":"a","Suit":"Tank","Low Value":4,"High Value":6},
            {"ID":"bo","CardType":"Troop","Asset":"a","Suit":"Melee","Low Value":4,"High Value":6},
            {"ID":"drone","CardType":"Ashgrid","Asset":"a","Suit":"Ranged","Low Value":4,"High Value":6}])");
        CardDB::NotifyBaseCardsLoaded();
    }
    // Gives null when the key has no pool, so the tests assert the result before they look into
    // _pools.
    static const CardPool_Node* Node(const std::string& key) {
        CardPool* p = CardDB::GetCardPool(key);
        return p ? p->AsNode() : nullptr;
    }
    // Keeps the order in which the alternatives were added. Exact float comparison works here
    // because the weights are small whole numbers.
    static std::vector<float> Weights(const CardPool_Node* node) {
        std::vector<float> w;
        for (const auto& pair : node->_pools) w.push_back(pair._relativeChance);
        return w;
    }
    // Describes a pool as text so that a mismatch reads well in the test output: the key for
    // exactly one card, "<2 cards>" or "<0 cards>" for other counts, "<not a leaf>" for a null
    // pool or one that is no leaf. The card set is computed at this call, so warnings from the
    // leaf's rules appear now.
    static std::string LeafCard(const CardPool* pool) {
        const CardPool_Leaf* leaf = pool ? pool->AsLeaf() : nullptr;
        if (!leaf) return "<not a leaf>";
        auto set = leaf->ComputeCardSet();
        return set.size() == 1 ? set.cards()[0]->key() : "<" + std::to_string(set.size()) + " cards>";
    }
};

} // namespace

TEST_F(Packs, SlotsInFirstAppearanceOrderWithWeightedAlternatives) {
    // The three "box" lines make two slots: rifle and pistol compete in slot 1 with weights 1 and
    // 3, and medkit stands alone in slot 2.
    CardDB::Add_JSON_To_CardDB_AsPacks(R"([
        {"packname":"box","draw":1,"id":"rifle","weight":1},
        {"packname":"box","draw":1,"id":"pistol","weight":3},
        {"packname":"box","draw":2,"id":"medkit","weight":1},
        {"packname":"odd","draw":5,"id":"rifle","weight":1},
        {"packname":"odd","draw":2,"id":"pistol","weight":"2.7"},
        {"packname":"odd","draw":5.9,"id":"medkit","weight":2.7}])");
    CardDB::Add_JSON_Packs_To_CardDB_Finalize();

    const CardPackConfiguration* box = CardDB::GetCardPackConfiguration("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cardPoolKeys(), (std::vector<std::string>{"box.1", "box.2"}));
    // Counts slots, not lines: three lines, but two cards per pack.
    EXPECT_EQ(box->numberCardsInPack(), 2);
    ASSERT_NE(Node("box.1"), nullptr);
    EXPECT_EQ(Weights(Node("box.1")), (std::vector<float>{1, 3}));
    EXPECT_EQ(LeafCard(Node("box.1")->_pools[0]._poolDescription.get()), "rifle");
    EXPECT_EQ(LeafCard(Node("box.1")->_pools[1]._poolDescription.get()), "pistol");
    EXPECT_EQ(Weights(Node("box.2")), (std::vector<float>{1}));

    // Numbers only name slots; fractions are cut, so 5.9 joins slot 5; weight 2.7 reads as 2.
    const CardPackConfiguration* odd = CardDB::GetCardPackConfiguration("odd");
    ASSERT_NE(odd, nullptr);
    // Order of first appearance decides, so slot 5 stays ahead of slot 2.
    EXPECT_EQ(odd->cardPoolKeys(), (std::vector<std::string>{"odd.5", "odd.2"}));
    EXPECT_EQ(Weights(Node("odd.5")), (std::vector<float>{1, 2}));
    // The quoted weight "2.7" is accepted as a number and cut to 2 as well.
    EXPECT_EQ(Weights(Node("odd.2")), (std::vector<float>{2}));
}

TEST_F(Packs, AnIdNamingAPackDrawsFromItsFirstSlotEvenOverACard) {
    // "crate" is both a catalogue card and a pack: the pack wins. The referring pack comes
    // first in the file, so slots must exist before they are filled.
    CardDB::Add_JSON_To_CardDB_AsPacks(R"({"Packs":[
        {"packname":"reward","draw":1,"id":"crate","weight":1},
        {"packname":"reward","draw":1,"id":"ghost","weight":1},
        {"packname":"crate","draw":1,"id":"rifle","weight":1},
        {"packname":"crate","draw":2,"id":"pistol","weight":1}]})");
    CardDB::Add_JSON_Packs_To_CardDB_Finalize();
    const CardPool_Node* slot = Node("reward.1");
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->_pools.size(), 2u);
    // Same address, so the slot refers to the pool of "crate.1" itself and not to a copy. The
    // second slot of "crate" plays no part in it.
    EXPECT_EQ(slot->_pools[0]._poolDescription.get(), CardDB::GetCardPool("crate.1"));
    // An id that is neither: a leaf that warns and is empty at every draw.
    LogCapture log;
    // Finalizing is already over when the log starts, so the warning caught here comes from
    // computing the card set.
    EXPECT_EQ(LeafCard(slot->_pools[1]._poolDescription.get()), "<0 cards>");
    EXPECT_TRUE(log.HasWarning("Trying to add null card to pool... key : ghost"));
}

TEST_F(Packs, BadLinesAreDroppedWithTheirWarnings) {
    // Each case gives one line and the complete list of its warnings, in order. Parsing goes on
    // after a first fault, so a line can earn two warnings. An empty text or a null counts as a
    // missing key, while blanks alone have their own message. A weight of -3 is refused; 0 is a
    // valid weight, as the slot tests further down show.
    struct Case {
        const char* line;
        std::vector<std::string> warnings;
    } cases[] = {
        {R"({"packname":"p","draw":1,"id":"rifle"})",
         {R"(-- Parse Failed -- : missing key : weight : {"packname":"p","draw":1,"id":"rifle"})"}},
        {R"({"packname":"","draw":1,"id":"rifle","weight":null})",
         {R"(-- Parse Failed -- : missing key : packname : {"packname":"","draw":1,"id":"rifle","weight":null})",
          R"(-- Parse Failed -- : missing key : weight : {"packname":"","draw":1,"id":"rifle","weight":null})"}},
        {R"({"packname":"p","draw":1,"id":"rifle","weight":1,"note":"x"})",
         {R"(-- Parse Failed -- : extra keys : p : {"packname":"p","draw":1,"id":"rifle","weight":1,"note":"x"})"}},
        {R"({"packname":"p","draw":"one","id":"rifle","weight":1})",
         {R"(-- Parse Failed -- : parsing key inkey_DrawNumber : one : {"packname":"p","draw":"one","id":"rifle","weight":1})"}},
        {R"({"packname":" ","draw":1,"id":"\t","weight":1})",
         {R"(-- Parse Failed -- : only blanks for key : packname : {"packname":" ","draw":1,"id":"\t","weight":1})",
          R"(-- Parse Failed -- : only blanks for key : id : {"packname":" ","draw":1,"id":"\t","weight":1})"}},
        {R"({"packname":"p","draw":1,"id":"rifle","weight":-3})",
         {R"(-- Parse Failed -- : negative weight : -3 : {"packname":"p","draw":1,"id":"rifle","weight":-3})"}},
        {R"({"packname":"p","draw":1,"id":["rifle"],"weight":{}})",
         {R"(-- Parse Failed -- : parsing key inkey_PoolOrCardKey : ["rifle"] : {"packname":"p","draw":1,"id":["rifle"],"weight":{}})",
          R"(-- Parse Failed -- : parsing key inkey_Weight : {} : {"packname":"p","draw":1,"id":["rifle"],"weight":{}})"}},
    };
    for (const auto& c : cases) {
        // Emptied before each case so that the check at the end proves that this line stored
        // nothing.
        CardDB::parsedLines.clear();
        LogCapture log;
        // Calls the parser for a single line directly, which keeps the warnings free of those from
        // reading a whole file.
        CardDB::ParseJSONObjectListToPacks_OneLine(Json::parse(c.line));
        EXPECT_EQ(log.warnings(), c.warnings) << c.line;
        EXPECT_TRUE(CardDB::parsedLines.empty()) << c.line;
    }
}

TEST_F(Packs, ANonObjectEndsTheFileButKeepsEarlierLines) {
    LogCapture log;
    CardDB::Add_JSON_To_CardDB_AsPacks(R"([
        {"packname":"p","draw":1,"id":"rifle","weight":1}, "stop",
        {"packname":"q","draw":1,"id":"rifle","weight":1}])");
    // Lines are stored as they are read, so "p" can be looked up without finalizing, and reading
    // stops before "q" is reached.
    EXPECT_NE(CardDB::ParsedLinesForPack("p"), nullptr);
    EXPECT_EQ(CardDB::ParsedLinesForPack("q"), nullptr);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{""});
}

TEST_F(Packs, ValidationModeWarnsAboutStraySpacesInLines) {
    // Must be set before the lines are added, because the check runs while they are read.
    CardDB::bValidateData = true;
    LogCapture log;
    CardDB::Add_JSON_To_CardDB_AsPacks(R"([{"packname":"p","draw":1,"id":"rifle  ","weight":1},
        {"packname":" q","draw":1,"id":"rifle","weight":1}])");
    EXPECT_TRUE(log.HasWarning("!!! Stray whitespace in data for cardpack (p) : key (id) : 'rifle  '"));
    // The pack name is reported as written, leading space included, and the quotes make the stray
    // spaces visible.
    EXPECT_TRUE(log.HasWarning("!!! Stray whitespace in data for cardpack ( q) : key (packname) : ' q'"));
}

TEST_F(Packs, CodeRecipesAndTheirReplacementByAFile) {
    // These recipes exist without a pack file. A pool key that is repeated means one more draw
    // from the same pool, so "twoTroops" lists "anyTroop" twice and gives two cards.
    struct Case {
        const char* key;
        std::vector<std::string> pools;
    } cases[] = {
        {"supplies100", {"supplies_onecard_100"}},
        {"twoTroops", {"anyTroop", "anyTroop"}},
        {"threeTroops", {"anyTroop", "anyTroop", "anyTroop"}},
        {"tenTroops", std::vector<std::string>(10, "anyTroop")},
        {"threeMixed", {"anyTroop", "anyTroop", "supplies_onecard_100"}},
    };
    for (const auto& c : cases) {
        const CardPackConfiguration* config = CardDB::GetCardPackConfiguration(c.key);
        ASSERT_NE(config, nullptr) << c.key;
        EXPECT_EQ(config->cardPoolKeys(), c.pools) << c.key;
        EXPECT_EQ(config->numberCardsInPack(), int(c.pools.size())) << c.key;
    }
    EXPECT_EQ(LeafCard(CardDB::GetCardPool("supplies_onecard_100")), "mre_crate");
    // The two cards are "ana" and "bo"; "drone" has a suit and values too, but its type is
    // Ashgrid.
    EXPECT_EQ(LeafCard(CardDB::GetCardPool("anyTroop")), "<2 cards>");

    // A pack from a file takes over the whole recipe of the same name: the three old draws are
    // gone and the file's single slot remains.
    CardDB::Add_JSON_To_CardDB_AsPacks(R"([{"packname":"threeMixed","draw":1,"id":"medkit","weight":1}])");
    CardDB::Add_JSON_Packs_To_CardDB_Finalize();
    EXPECT_EQ(CardDB::GetCardPackConfiguration("threeMixed")->cardPoolKeys(),
              std::vector<std::string>{"threeMixed.1"});
}

TEST_F(Packs, RecipeLeavesOutPoolKeysThatAreNotRegistered) {
    // The unknown key "nowhere" is skipped and the others keep their order, so the card count is 2
    // and not 3.
    auto config = CardPackConfiguration::CreatePackConfiguration("mix", {"anyTroop", "nowhere", "anyTroop"});
    EXPECT_EQ(config->cardPoolKeys(), (std::vector<std::string>{"anyTroop", "anyTroop"}));
    EXPECT_EQ(config->numberCardsInPack(), 2);
    // With its one key left out, the recipe still exists and holds zero cards. Created without a
    // name, it gets a generated key of 36 characters.
    auto unnamed = CardPackConfiguration::CreatePackConfiguration(std::vector<std::string>{"nowhere"});
    EXPECT_EQ(unnamed->numberCardsInPack(), 0);
    EXPECT_EQ(unnamed->key().size(), 36u);
}

// Rules run by kind, whatever their position in the list: type inclusions, type exclusions, key
// inclusions, key exclusions. In "include after exclude" the troops enter, both leave again, and
// then "ana" is put back by key; in list order the result would be "ana" and "bo".
TEST_F(Packs, LeafRulesApplyGroupedByKind) {
    struct Case {
        const char* name;
        // Key rules take one key or a list. The lists spell out std::vector<std::string> because
        // two bare literals in braces can also be read as the iterator pair of a single
        // std::string.
        std::vector<std::shared_ptr<CardPoolRule>> rules;
        // Order counts in the comparison: the type inclusion yields cards in the order in which
        // the catalogue loaded them. The key "unknown" adds no card, and a key given twice adds
        // one.
        std::vector<std::string> cards;
    } cases[] = {
        {"type include", {CardPoolRule_CardType_Include::CreateRule(CardType::Tool)},
         {"rifle", "pistol", "medkit", "crate"}},
        // The key inclusion comes after the type exclusion, whatever the list order.
        {"include after exclude",
         {CardPoolRule_Cards_Include::CreateRule("ana"), CardPoolRule_CardType_Exclude::CreateRule(CardType::Troop),
          CardPoolRule_CardType_Include::CreateRule(CardType::Troop)},
         {"ana"}},
        // A key exclusion has the last word.
        {"key exclusion last",
         {CardPoolRule_Cards_Exclude::CreateRule("pistol"),
          CardPoolRule_Cards_Include::CreateRule(std::vector<std::string>{"pistol", "rifle", "unknown"})},
         {"rifle"}},
        {"distinct", {CardPoolRule_Cards_Include::CreateRule(std::vector<std::string>{"rifle", "rifle"})}, {"rifle"}},
    };
    for (const auto& c : cases) {
        auto leaf = CardPool::CreatePool(c.rules);
        std::vector<std::string> keys;
        CardSet set = leaf->ComputeCardSet();
        for (const auto& card : set.cards()) keys.push_back(card->key());
        EXPECT_EQ(keys, c.cards) << c.name;
    }
}

TEST_F(Packs, NodeChoosesInProportionToWeight) {
    auto node = CardPool::CreateNode("n");
    auto a = CardPool::CreatePool("a", CardPoolRule_Cards_Include::CreateRule("rifle"));
    auto b = CardPool::CreatePool("b", CardPoolRule_Cards_Include::CreateRule("pistol"));
    // A node without alternatives gives null, so callers have to expect that.
    EXPECT_EQ(node->PickAlternative(), nullptr);
    node->AddCardDrawPair(a, 1);
    node->AddCardDrawPair(b, 3);
    std::map<const CardPool*, int> hits;
    for (int i = 0; i < 4000; ++i) ++hits[node->PickAlternative()];
    // Weight 3 out of a total of 4 gives 0.75. Over 4000 draws the standard deviation is about
    // 0.007, so a margin of 0.04 hardly ever fails by chance.
    EXPECT_NEAR(hits[b.get()] / 4000.0, 0.75, 0.04);
    // The sum shows that no draw returned null or another pool.
    EXPECT_EQ(hits[a.get()] + hits[b.get()], 4000);

    auto zero = CardPool::CreateNode("z");
    zero->AddCardDrawPair(a, 0);
    zero->AddCardDrawPair(b, 0);
    // With a total weight of 0 there is no proportion to draw by, and the first alternative is
    // taken.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(zero->PickAlternative(), a.get());
}

// Drawing from a slot follows its alternatives until a card: slots that only lead into each
// other would recurse for ever, so the recipes refuse them.
TEST_F(Packs, SlotsThatCanReachNoCardAreRefused) {
    // Refusal works slot by slot. "cyc_a" draws from "cyc_b.1", which leads back to "cyc_a.1", so
    // both go, and so do the two slots of "into" that lead there. "cyc_b.2" holds the rifle and
    // stays, but cannot rescue "cyc_a", since a pack name leads to the first slot alone. "beside"
    // stays because its pistol can be drawn.
    struct Case {
        const char* what;
        const char* lines;
        std::map<std::string, std::vector<std::string>> recipes;  // what each recipe keeps
        std::vector<std::string> refused;                        // "pack draw"
    } cases[] = {
        {"a pack drawing only itself", R"([{"packname":"self","draw":1,"id":"self","weight":1}])",
         {{"self", {}}}, {"self 1"}},
        {"two packs drawing each other, and one drawing them",
         R"([{"packname":"cyc_a","draw":1,"id":"cyc_b","weight":1},
             {"packname":"cyc_b","draw":1,"id":"cyc_a","weight":2},
             {"packname":"cyc_b","draw":2,"id":"rifle","weight":1},
             {"packname":"into","draw":1,"id":"cyc_a","weight":1},
             {"packname":"into","draw":2,"id":"cyc_b","weight":1},
             {"packname":"beside","draw":1,"id":"cyc_a","weight":1},
             {"packname":"beside","draw":1,"id":"pistol","weight":1}])",
         {{"cyc_a", {}}, {"cyc_b", {"cyc_b.2"}}, {"into", {}}, {"beside", {"beside.1"}}},
         {"cyc_a 1", "cyc_b 1", "into 1", "into 2"}},
        {"a card that is never drawn does not break the loop",
         R"([{"packname":"spin","draw":1,"id":"spin","weight":1},
             {"packname":"spin","draw":1,"id":"rifle","weight":0}])",
         {{"spin", {}}}, {"spin 1"}},
        {"every weight 0: the first alternative is the one drawn",
         R"([{"packname":"zero","draw":1,"id":"rifle","weight":0},
             {"packname":"zero","draw":1,"id":"zero","weight":0},
             {"packname":"zeroloop","draw":1,"id":"zeroloop","weight":0},
             {"packname":"zeroloop","draw":1,"id":"rifle","weight":0}])",
         {{"zero", {"zero.1"}}, {"zeroloop", {}}}, {"zeroloop 1"}},
        {"a slot drawing itself beside a card can end", R"([{"packname":"again","draw":1,"id":"again","weight":1},
             {"packname":"again","draw":1,"id":"rifle","weight":1}])",
         {{"again", {"again.1"}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the static catalogue, so it is emptied and the fixture's cards are
        // loaded again before the next case. The log starts after that, which keeps loading
        // messages out of the exact comparison.
        CardDB::ResetCatalogue();
        SetUp();
        LogCapture log;
        CardDB::Add_JSON_To_CardDB_AsPacks(c.lines);
        CardDB::Add_JSON_Packs_To_CardDB_Finalize();
        std::vector<std::string> expectedWarnings;
        for (const std::string& r : c.refused) {
            // Splits "cyc_a 1" at its first space into the pack "cyc_a" and the draw "1", so pack
            // names in this table must not contain a space.
            std::string pack = r.substr(0, r.find(' ')), draw = r.substr(r.find(' ') + 1);
            expectedWarnings.push_back("pack (" + pack + ") draw " + draw +
                                       " can give no card : its draws lead only to packs that give none (or back to "
                                       "itself) ; left out");
            // A refused slot is missing from the pool catalogue as well as from the recipe, so no
            // key leads to it.
            EXPECT_EQ(CardDB::GetCardPool(pack + "." + draw), nullptr) << r;
        }
        EXPECT_EQ(log.warnings(), expectedWarnings);
        for (const auto& [name, slots] : c.recipes) {
            // The recipe stays registered even when none of its slots is left; it then has no pool
            // keys and gives zero cards.
            const CardPackConfiguration* recipe = CardDB::GetCardPackConfiguration(name);
            ASSERT_NE(recipe, nullptr) << name;
            EXPECT_EQ(recipe->cardPoolKeys(), slots) << name;
            EXPECT_EQ(recipe->numberCardsInPack(), int(slots.size())) << name;
        }
    }
}

TEST_F(Packs, APackNamingItselfIsReleasedCleanly) {
    // A ring of nodes that can still end in a card; the catalogue reset must free it (checked
    // by the leak checker).
    CardDB::Add_JSON_To_CardDB_AsPacks(R"([{"packname":"loop","draw":1,"id":"loop","weight":1},
        {"packname":"loop","draw":1,"id":"rifle","weight":1}])");
    CardDB::Add_JSON_Packs_To_CardDB_Finalize();
    const CardPool_Node* node = Node("loop.1");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->_pools.size(), 2u);
    // The first alternative points back to the node that holds it, so reference counting alone
    // would never free the node; the link has to be cut.
    EXPECT_EQ(node->_pools[0]._poolDescription.get(), node);
}
