/*
 * Exercises card packs from the drawing of their cards to the revealing of the last one, against
 * small recipe tables kept in memory. Recipes become weighted pools, a pack is assembled by
 * drawing from each of its slots, and the drawn cards wait in the unrevealed collection. A reveal
 * moves an id from the remaining list to the revealed list, passes the card on by its type, and
 * drops the pack from the pending list once nothing remains. The tests share the global CardDB and
 * Player state, so a pack must be added to the pending list before its removal from there can be
 * observed. Later tests cover the JSON form of a pack and what a damaged store loads as.
 */
#include <gtest/gtest.h>

#include <map>

#include "RulesFixture.h"
#include "content/CardPoolRule.h"
#include "core/LogCapture.h"
#include "state/Player.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Recipes used below: "abc" draws a troop, a tool and a story card from three slots;
// "odds" has one slot with a 1:3 choice; "zeros" one slot whose weights are all 0;
// "nested" draws from "odds" through its first slot; "holey" names a card that does not exist.
const char* kTestPacks = R"({"Packs":[
  {"packname":"abc","draw":1,"id":"rifleman","weight":1},
  {"packname":"abc","draw":2,"id":"pipe","weight":1},
  {"packname":"abc","draw":3,"id":"story_intro","weight":1},
  {"packname":"odds","draw":1,"id":"rifleman","weight":1},
  {"packname":"odds","draw":1,"id":"pipe","weight":3},
  {"packname":"zeros","draw":1,"id":"pipe","weight":0},
  {"packname":"zeros","draw":1,"id":"rifleman","weight":0},
  {"packname":"nested","draw":1,"id":"odds","weight":1},
  {"packname":"nested","draw":2,"id":"sergeant","weight":1},
  {"packname":"holey","draw":1,"id":"no_such_card","weight":1},
  {"packname":"holey","draw":2,"id":"pipe","weight":1}
]})";

class PacksTest : public RulesFixture {
protected:
    // The test recipes go in after the base fixture has set itself up. A test that needs other
    // recipes first resets the catalogues and then loads its own, as
    // DrawingNeverRecursesWithoutBound does.
    void SetUp() override {
        RulesFixture::SetUp();
        LoadTestCatalogue(kTestPacks);
    }

    // Turns pack ids into readable card keys, in order. An id without an instance card becomes
    // "(none)" rather than being dropped, so the result is as long as the input and a lost card
    // shows up in the comparison.
    static std::vector<std::string> BaseKeysOf(const std::vector<Guid>& ids) {
        std::vector<std::string> out;
        for (const Guid& id : ids) {
            auto card = CardDB::GetInstanceCard(id);
            out.push_back(card ? card->basecardkey() : "(none)");
        }
        return out;
    }

    // How often each catalogue card comes out of `draws` draws from a pool.
    static std::map<std::string, int> Tally(const CardPool& pool, int draws) {
        std::map<std::string, int> counts;
        for (int i = 0; i < draws; ++i) {
            auto card = pool.DrawCard();
            // Failed draws are counted under "(none)", so the counts add up to `draws` and a test
            // can tell a missing card from a rare one.
            counts[card ? card->basecardkey() : "(none)"]++;
        }
        return counts;
    }
};

TEST_F(PacksTest, RecipePacksPutTheLastSlotFirstAndTheirCardsInUnrevealed) {
    auto pack = CardPack::AssembleCardPack("abc");
    ASSERT_NE(pack, nullptr);
    // Slots 1, 2 and 3 can give only rifleman, pipe and story_intro, so the result is fixed
    // despite the random draw: the list is the slot order reversed.
    EXPECT_EQ(BaseKeysOf(pack->cardsRemainingInPack), (std::vector<std::string>{"story_intro", "pipe", "rifleman"}));
    EXPECT_TRUE(pack->revealedCardsInPack.empty());
    for (const Guid& id : pack->cardsRemainingInPack) EXPECT_TRUE(CardDB::unrevealedCards()->ContainsKey(id));
    // Assembling does not make the pack pending: its creator decides.
    EXPECT_EQ(CardDB::GetPendingRewardPack(pack->key()), nullptr);
}

TEST_F(PacksTest, SlotsThatGiveNoCardAreSkipped) {
    LogCapture log;
    auto holey = CardPack::AssembleCardPack("holey");
    ASSERT_NE(holey, nullptr);
    // Slot 1 finds no card for its key, yet slot 2 is still drawn. The pack holds one card, with
    // no gap or placeholder for the failed slot.
    EXPECT_EQ(BaseKeysOf(holey->cardsRemainingInPack), std::vector<std::string>{"pipe"});
    EXPECT_TRUE(log.HasWarningContaining("no_such_card"));

    // An unknown recipe gives no pack at all, whereas a known recipe whose slots yield nothing
    // gives an empty pack, as the last case here shows. Callers have to handle both.
    EXPECT_EQ(CardPack::AssembleCardPack("no_such_recipe"), nullptr);
    // AssembleCardPack has several overloads that a bare nullptr could fit; the cast selects the
    // one taking a recipe.
    EXPECT_EQ(CardPack::AssembleCardPack(static_cast<const CardPackConfiguration*>(nullptr)), nullptr);

    // A recipe made in code whose pool key names no pool has no cards at all.
    auto bare = std::make_shared<CardPackConfiguration>();
    bare->_key = "bare";
    // Pool keys have the form packname.slot, as in "odds.1", so this one asks for the first slot
    // of a pack that was not loaded.
    bare->_cardPoolKeys = {"missing.1"};
    auto empty = CardPack::AssembleCardPack(bare);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->cardsRemainingInPack.empty());
}

// Packs that draw only from each other are refused when the recipes are made; a slot that
// draws from itself beside a card, or a ring of pools made in code, is cut off deep down.
TEST_F(PacksTest, DrawingNeverRecursesWithoutBound) {
    // SetUp has already loaded the shared recipes; they are cleared so that only the
    // self-referring ones below are in play.
    JSON_Loader::ResetAllCatalogues();
    LogCapture log;
    LoadTestCatalogue(R"([{"packname":"cyc_a","draw":1,"id":"cyc_b","weight":1},
        {"packname":"cyc_b","draw":1,"id":"cyc_a","weight":1},
        {"packname":"spiral","draw":1,"id":"spiral","weight":1000},
        {"packname":"spiral","draw":1,"id":"pipe","weight":1}])");
    for (const char* name : {"cyc_a", "cyc_b"}) {
        auto pack = CardPack::AssembleCardPack(name);
        ASSERT_NE(pack, nullptr) << name;
        // Refusing the ring still leaves both recipes known: assembling them gives a pack without
        // cards, not null.
        EXPECT_TRUE(pack->cardsRemainingInPack.empty()) << name;
    }
    auto spiral = Tally(*CardDB::GetCardPool("spiral.1"), 200);
    EXPECT_EQ(spiral["(none)"] + spiral["pipe"], 200);
    // At each level pipe has a 1 in 1001 chance, so over 64 levels only about 6% of the draws
    // reach it. Of 200 draws some 187 should end without a card, which leaves the bound of 100 a
    // wide margin.
    EXPECT_GT(spiral["(none)"], 100);
    EXPECT_TRUE(log.HasWarning("DrawCard : pools lead into each other deeper than 64 levels at spiral.1 ; no card drawn"));

    auto ring = CardPool::CreateNode("ring");
    // The node becomes its own only alternative, so no draw from it can ever reach a card and the
    // depth limit has to end it.
    ring->AddCardDrawPair(ring, 1);
    EXPECT_EQ(ring->DrawCard(), nullptr);
    // Undoes the self-reference. If the node is held there by shared ownership, it would otherwise
    // keep itself alive after the test.
    ring->_pools.clear();
}

TEST_F(PacksTest, NodeWeightsSetTheOdds) {
    constexpr int kDraws = 8000;
    auto odds = Tally(*CardDB::GetCardPool("odds.1"), kDraws);
    // Weights 1 and 3 give pipe 3 / (1 + 3) = 0.75. With 8000 draws the standard deviation of the
    // share is about 0.005, so a tolerance of 0.02 is roughly four deviations and a chance failure
    // is very unlikely.
    EXPECT_NEAR(double(odds["pipe"]) / kDraws, 0.75, 0.02);
    EXPECT_EQ(odds["pipe"] + odds["rifleman"], kDraws);

    // With every weight 0 the first alternative always wins.
    auto zeros = Tally(*CardDB::GetCardPool("zeros.1"), 500);
    // Comparing the whole map also rules out a stray rifleman or an empty draw. Pipe wins because
    // it is listed before rifleman in the recipe.
    EXPECT_EQ(zeros, (std::map<std::string, int>{{"pipe", 500}}));

    // A slot that names another pack draws from that pack's first slot.
    auto nested = Tally(*CardDB::GetCardPool("nested.1"), kDraws);
    // The outer slot has a single alternative, so the odds of the inner slot come through
    // unchanged: 3 in 4 again.
    EXPECT_NEAR(double(nested["pipe"]) / kDraws, 0.75, 0.02);

    // A node without alternatives gives nothing.
    EXPECT_EQ(CardPool::CreateNode("lonely")->DrawCard(), nullptr);
}

TEST_F(PacksTest, LeafRulesDecideWhatCanBeDrawn) {
    using Rules = std::vector<std::shared_ptr<CardPoolRule>>;
    struct Case {
        const char* name;
        Rules rules;
        std::set<std::string> expected;  // exactly the cards that come out
    };
    // The rules do not simply apply in list order. An excluded key stays out even when a later
    // rule includes it, while a type exclusion only takes away cards that a type rule let in, not
    // those included by key.
    const std::vector<Case> cases = {
        {"troops without the sergeant",
         {CardPoolRule_CardType_Include::CreateRule(CardType::Troop), CardPoolRule_Cards_Exclude::CreateRule("sergeant")},
         {"rifleman", "war_dog"}},
        {"a key exclusion beats a later key inclusion",
         {CardPoolRule_Cards_Exclude::CreateRule("pipe"), CardPoolRule_Cards_Include::CreateRule("pipe"),
          CardPoolRule_Cards_Include::CreateRule("mre_crate")},
         {"mre_crate"}},
        {"a type exclusion does not remove a key inclusion",
         {CardPoolRule_Cards_Include::CreateRule("pipe"), CardPoolRule_CardType_Exclude::CreateRule(CardType::Tool)},
         {"pipe"}},
        {"nothing left", {CardPoolRule_CardType_Include::CreateRule(CardType::Tool),
                          CardPoolRule_CardType_Exclude::CreateRule(CardType::Tool)},
         {"(none)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto leaf = CardPool::CreatePool(c.rules);
        std::set<std::string> seen;
        // 400 draws give each eligible card ample chance to appear. A failed draw adds "(none)" to
        // the set, so a pool that only sometimes comes up empty fails the case too.
        for (const auto& [key, count] : Tally(*leaf, 400)) seen.insert(key);
        EXPECT_EQ(seen, c.expected);
    }
    // Every draw is a new copy with its own identifier and a rolled rank.
    auto leaf = CardPool::CreatePool(CardPoolRule_Cards_Include::CreateRule("rifleman"));
    auto a = leaf->DrawCard(), b = leaf->DrawCard();
    EXPECT_NE(a->key(), b->key());
    // A drawn card belongs to no collection until a pack takes it.
    EXPECT_EQ(CardDB::GetInstanceCard(a->key()), nullptr);
}

TEST_F(PacksTest, ReadyCardPacksKeepTheirOrder) {
    auto c1 = CardDB::GetBaseCard("rifleman")->CreateInstanceCard(-1);
    auto c2 = CardDB::GetBaseCard("pipe")->CreateInstanceCard(-1);
    auto pack = CardPack::AssembleCardPack(std::vector<std::shared_ptr<InstanceCard>>{c1, c2});
    // Unlike a recipe, which lists its last slot first, a vector of finished cards is taken over
    // front to back.
    EXPECT_EQ(pack->cardsRemainingInPack, (std::vector<Guid>{c1->key(), c2->key()}));
    EXPECT_TRUE(CardDB::unrevealedCards()->ContainsKey(c1->key()));

    // This overload takes a base card and makes the instance itself, so the test looks the card up
    // by the id found in the pack.
    auto one = CardPack::AssembleCardPack(*CardDB::GetBaseCard("sergeant"));
    ASSERT_EQ(one->cardsRemainingInPack.size(), 1u);
    EXPECT_EQ(CardDB::GetInstanceCard(one->cardsRemainingInPack[0])->basecardkey(), "sergeant");
}

TEST_F(PacksTest, CombiningWithNullGivesTheOtherPackItself) {
    auto pack = CardPack::AssembleCardPack("abc");
    // The pointers are compared, not the contents: with one side null no new pack is made, and the
    // result shares its state with the input.
    EXPECT_EQ(CardPack::CombinePacks(pack, nullptr), pack);
    EXPECT_EQ(CardPack::CombinePacks(nullptr, pack), pack);
    EXPECT_EQ(CardPack::CombinePacks(nullptr, nullptr), nullptr);
}

TEST_F(PacksTest, CombiningTwoPacksMakesANewPackOfBoth) {
    auto p1 = CardPack::AssembleCardPack("abc");
    auto p2 = CardPack::AssembleSuppliesCardPack(25);
    // This id belongs to no card. It only gives p1 a revealed entry, so the test can see that
    // combining carries that list over as well.
    p1->revealedCardsInPack.push_back(Utility::GetNewUID());
    // Copies taken before combining, so the checks at the end can prove that the inputs kept their
    // own lists.
    const auto p1Remaining = p1->cardsRemainingInPack;
    const auto p2Remaining = p2->cardsRemainingInPack;

    auto both = CardPack::CombinePacks(p1, p2);
    ASSERT_NE(both, nullptr);
    EXPECT_NE(both->key(), p1->key());
    EXPECT_NE(both->key(), p2->key());
    // The cards of the first argument come first: the three from "abc", then those of the supplies
    // pack.
    std::vector<Guid> expected = p1Remaining;
    expected.insert(expected.end(), p2Remaining.begin(), p2Remaining.end());
    EXPECT_EQ(both->cardsRemainingInPack, expected);
    EXPECT_EQ(both->revealedCardsInPack, p1->revealedCardsInPack);
    EXPECT_EQ(p1->cardsRemainingInPack, p1Remaining);
    EXPECT_EQ(p2->cardsRemainingInPack, p2Remaining);
}

TEST_F(PacksTest, RevealingASuppliesCardCreditsItAndRemovesIt) {
    Player& player = Player::Current();
    ASSERT_EQ(player.supplies(), 10);
    auto pack = CardPack::AssembleSuppliesCardPack(40);
    ASSERT_EQ(pack->cardsRemainingInPack.size(), 1u);
    const Guid crate = pack->cardsRemainingInPack[0];
    EXPECT_EQ(CardDB::GetInstanceCard(crate)->supplyValue(), 40);
    // The pack has to be pending first; otherwise the final lookup would give null whether or not
    // the reveal had ended it.
    CardDB::AddToPendingPacks(pack);

    pack->UpdateForCardRevealed(crate);
    // The starting 10 plus the crate's 40. The crate is used up by this: it leaves the collections
    // instead of joining the player's Supplies cards.
    EXPECT_EQ(player.supplies(), 50);
    EXPECT_EQ(CardDB::GetInstanceCard(crate), nullptr);
    EXPECT_TRUE(CardDB::GetMyCardsByType_Alive(CardType::Supplies).empty());
    EXPECT_EQ(pack->revealedCardsInPack, std::vector<Guid>{crate});
    EXPECT_EQ(CardDB::GetPendingRewardPack(pack->key()), nullptr);
}

TEST_F(PacksTest, ACrateIsCreditedOnceHoweverOftenItIsRevealed) {
    Player& player = Player::Current();
    auto crates = CardPack::AssembleSuppliesCardPack(40);
    auto troops = CardPack::AssembleCardPack("abc");
    // Both the combined pack and one of its inputs list the crate.
    auto both = CardPack::CombinePacks(crates, troops);
    CardDB::AddToPendingPacks(both);
    CardDB::AddToPendingPacks(crates);
    const Guid crate = crates->cardsRemainingInPack[0];

    both->UpdateForCardRevealed(crate);
    both->UpdateForCardRevealed(crate);  // a second tap on the turned card
    // `crates` keeps its own lists, so it still has the crate as remaining. The credit must
    // therefore depend on the card still existing, not on the list of one pack.
    crates->UpdateForCardRevealed(crate);
    // 10 + 40 = 50; crediting each of the three reveals would give 130.
    EXPECT_EQ(player.supplies(), 50);
    EXPECT_EQ(both->revealedCardsInPack, std::vector<Guid>{crate});
    EXPECT_EQ(both->cardsRemainingInPack, troops->cardsRemainingInPack);

    // A troop turned twice joins the player's cards once, and the pack is not ended early.
    const Guid first = troops->cardsRemainingInPack[0];
    both->UpdateForCardRevealed(first);
    both->UpdateForCardRevealed(first);
    // After the crate and this card, two of the four cards remain. Had the repeated reveals taken
    // further entries away, the list would be empty and the pack no longer pending.
    EXPECT_EQ(both->revealedCardsInPack, (std::vector<Guid>{crate, first}));
    EXPECT_EQ(CardDB::GetPendingRewardPack(both->key()), both);
}

TEST_F(PacksTest, RevealingSendsEachTypeWhereItBelongsAndTheLastCardEndsThePack) {
    auto pack = CardPack::AssembleCardPack("abc");  // story, tool, troop
    CardDB::AddToPendingPacks(pack);
    // A copy is needed, since each reveal takes an id out of the pack's own list and would shift
    // the indexes used below.
    const auto ids = pack->cardsRemainingInPack;
    EXPECT_EQ(pack->GetFirstStoryCard()->key(), ids[0]);
    EXPECT_TRUE(pack->containsStory());

    pack->UpdateForCardRevealed(ids[0]);
    EXPECT_EQ(CardDB::GetInstanceCard(ids[0]), nullptr);  // a story card is read and gone
    EXPECT_FALSE(pack->containsStory());
    pack->UpdateForCardRevealed(ids[1]);
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Tool), std::vector<Guid>{ids[1]});
    EXPECT_EQ(CardDB::GetPendingRewardPack(pack->key()), pack) << "still pending with a card left";

    pack->UpdateForCardRevealed(ids[2]);
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Troop), std::vector<Guid>{ids[2]});
    EXPECT_FALSE(CardDB::unrevealedCards()->ContainsKey(ids[2]));
    // Revealed ids are appended in the order they were turned, which here is the original pack
    // order. The story card's id stays listed although the card itself is gone.
    EXPECT_EQ(pack->revealedCardsInPack, ids);
    EXPECT_TRUE(pack->cardsRemainingInPack.empty());
    EXPECT_EQ(CardDB::GetPendingRewardPack(pack->key()), nullptr);
    EXPECT_EQ(Player::Current().supplies(), 10);
}

// Bad content can put a machine in a pack the player gets; revealed (or granted straight into
// the camp) it must not become one of the player's cards.
TEST_F(PacksTest, AnAshgridMachineInAPackDoesNotJoinTheCamp) {
    auto machine = CardDB::GetBaseCard("crawler")->CreateInstanceCard(-1);
    auto pack = CardPack::AssembleCardPack(machine);
    CardDB::AddToPendingPacks(pack);
    LogCapture log;
    pack->UpdateForCardRevealed(machine->key());
    EXPECT_TRUE(log.HasWarning("AddToMyCards_alive : an Ashgrid machine does not join the camp : crawler " +
                               machine->key().ToString()));
    // The machine is refused by the camp and also leaves the unrevealed collection, so no orphaned
    // instance stays behind. The pack itself still completes normally.
    EXPECT_EQ(CardDB::GetInstanceCard(machine->key()), nullptr);
    EXPECT_TRUE(CardDB::GetMyCardsByType_Alive(CardType::Ashgrid).empty());
    EXPECT_EQ(CardDB::myCards_alive()->size(), 0u);
    EXPECT_EQ(pack->revealedCardsInPack, std::vector<Guid>{machine->key()});
    EXPECT_EQ(CardDB::GetPendingRewardPack(pack->key()), nullptr);
}

TEST_F(PacksTest, RevealingAnUnknownCardOnlyMovesItToTheRevealedList) {
    auto pack = CardPack::AssembleCardPack("abc");
    CardDB::AddToPendingPacks(pack);
    const Guid stranger = Utility::GetNewUID();
    // The list grows from 3 to 4 ids, the last without an instance card. Revealing it brings the
    // count back to 3, with the real cards untouched and the pack still pending.
    pack->cardsRemainingInPack.push_back(stranger);
    pack->UpdateForCardRevealed(stranger);
    EXPECT_EQ(pack->revealedCardsInPack, std::vector<Guid>{stranger});
    EXPECT_EQ(pack->cardsRemainingInPack.size(), 3u);
    EXPECT_EQ(CardDB::myCards_alive()->size(), 0u);
    EXPECT_EQ(CardDB::GetPendingRewardPack(pack->key()), pack);
}

TEST_F(PacksTest, PendingListKeepsOneEntryPerPackAndSurvivesAReload) {
    auto p1 = CardPack::AssembleCardPack("abc");
    auto p2 = CardPack::AssembleSuppliesCardPack(30);
    auto p3 = CardPack::AssembleCardPack("nested");
    CardDB::AddToPendingPacks(p1);
    CardDB::AddToPendingPacks(p2);
    CardDB::AddToPendingPacks(p1);
    CardDB::AddToPendingPacks(nullptr);
    CardDB::AddToPendingPacks(p3);
    // Five calls leave three entries: the second p1 is ignored and keeps its first position, and
    // null adds nothing.
    ASSERT_EQ(CardDB::pendingRewardPacks()->size(), 3u);

    // A half-opened pack comes back half-opened.
    const Guid first = p1->cardsRemainingInPack[0];
    // The pack is not added again after this reveal, so the reloaded list must show the change
    // without the caller doing more.
    p1->UpdateForCardRevealed(first);
    ReloadStore();

    auto list = CardDB::pendingRewardPacks();
    ASSERT_EQ(list->size(), 3u);
    // Compared as text because the test is about the stored content: key, revealed ids and
    // remaining ids, in list order.
    EXPECT_EQ((*list)[0]->ToJSON(), p1->ToJSON());
    EXPECT_EQ((*list)[1]->ToJSON(), p2->ToJSON());
    EXPECT_EQ((*list)[2]->ToJSON(), p3->ToJSON());
    // Its cards are still waiting in the unrevealed collection.
    for (const Guid& id : (*list)[0]->cardsRemainingInPack) EXPECT_TRUE(CardDB::unrevealedCards()->ContainsKey(id));
}

TEST_F(PacksTest, StoredPackReadsBackOrGivesNothing) {
    auto pack = CardPack::AssembleCardPack("abc");
    pack->UpdateForCardRevealed(pack->cardsRemainingInPack[0]);
    std::string text = pack->ToJSON();
    // rfind with position 0 tests for a prefix. This pins the field order of the stored text: the
    // key first, then the revealed list.
    EXPECT_EQ(text.rfind("{\"key\":\"" + pack->key().ToString() + "\",\"revealedList\":[\"", 0), 0u) << text;
    auto back = CardPack::FromJSON(text, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->key(), pack->key());
    EXPECT_EQ(back->revealedCardsInPack, pack->revealedCardsInPack);
    EXPECT_EQ(back->cardsRemainingInPack, pack->cardsRemainingInPack);

    const std::string k = "\"key\":\"5f0b1c2d-3e4f-4a5b-8c6d-7e8f9a0b1c2d\"";
    const std::string id = "\"0b7e4a51-2c1d-4e2f-9a3b-5c6d7e8f9a0b\"";
    struct Case {
        std::string text;
        bool reads;
    };
    // A pack needs a readable key and both lists present. A text entry that is no valid id rejects
    // the whole pack, unlike the entries of other JSON types tested further down, which are merely
    // skipped.
    const std::vector<Case> cases = {
        {"{" + k + ",\"revealedList\":[],\"remainingList\":[" + id + "]}", true},
        {"{" + k + ",\"revealedList\":[],\"remainingList\":[\"0b7e4a51-nope\"]}", false},
        {"{" + k + ",\"remainingList\":[]}", false},
        {"{\"revealedList\":[],\"remainingList\":[]}", false},
        {"{\"key\":\"bad\",\"revealedList\":[],\"remainingList\":[]}", false},
        {"[]", false},
        {"CardPack", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CardPack::FromJSON(c.text) != nullptr, c.reads) << c.text;

    // An entry that is not a text names no card: it is skipped with a warning and the pack
    // kept, so the cards it still holds can be revealed.
    {
        LogCapture log;
        auto kept = CardPack::FromJSON("{" + k + ",\"revealedList\":[" + id + ",42],\"remainingList\":[null," + id +
                                       ",{},\"00000000-0000-0000-0000-000000000000\"]}");
        ASSERT_NE(kept, nullptr);
        // Of [id, 42] only the id is kept, and in the remaining list null and {} drop out the same
        // way without costing the valid id beside them.
        EXPECT_EQ(kept->revealedCardsInPack.size(), 1u);
        EXPECT_EQ(kept->cardsRemainingInPack.size(), 1u);
        EXPECT_TRUE(log.HasWarningContaining("names no card; skipped"));
    }

    // A list that is not an array reads as empty.
    auto lenient = CardPack::FromJSON("{" + k + ",\"revealedList\":\"x\",\"remainingList\":[" + id + "]}");
    ASSERT_NE(lenient, nullptr);
    EXPECT_TRUE(lenient->revealedCardsInPack.empty());
    EXPECT_EQ(lenient->cardsRemainingInPack.size(), 1u);
}

TEST_F(PacksTest, WithoutTheCrateCardSuppliesPacksAreEmpty) {
    CardDB::allBaseCards.erase(CardDB::kSuppliesCardKey);
    EXPECT_EQ(CardDB::DrawSuppliesCard(40), nullptr);
    auto pack = CardPack::AssembleSuppliesCardPack(40);
    // The missing base card shows up as null from DrawSuppliesCard but as an empty pack here, so
    // code that assembles supplies must not assume a first card.
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->cardsRemainingInPack.empty());
}

TEST_F(PacksTest, AStoredPackListThatIsNotJSONLoadsEmpty) {
    std::string failure;
    // The record has three parts split by " ::: ". The last, where the list's JSON would stand,
    // just repeats the type name, so standing the record up succeeds and the bad content only
    // matters when the list is read.
    ASSERT_TRUE(store().StandUpUserData(std::string(UserData::kCARDS_pendingRewardPacks) + " ::: " +
                                            RecordKinds::kCardPackListTypeName + " ::: " +
                                            RecordKinds::kCardPackListTypeName,
                                        &failure))
        << failure;
    auto list = CardDB::pendingRewardPacks();
    // Unreadable content gives an empty list rather than null, so callers can go through it
    // without a check.
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->empty());
}

} // namespace
