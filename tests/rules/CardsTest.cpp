/*
 * Checks the rules for cards: how a copy is rolled from its catalogue card, how it is written and
 * read back, and how it moves between the collections in CardDB. A copy is made by
 * CreateInstanceCard, put among the unrevealed, alive or ashgrid cards, and may later be
 * demolished. Beside the collections CardDB answers queries by card type, and many tests compare
 * both views, since they must agree after a move, a reload or a swapped store. The catalogue,
 * CardDB and the random generator are reached through static calls, so each test starts from a
 * fresh SetUp and seeds the generator itself where the sequence matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RulesFixture.h"
#include "content/NameDB.h"
#include "core/LogCapture.h"
#include "core/Utility_JSON.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class CardsTest : public RulesFixture {
protected:
    // The base SetUp runs first, so the fixture is in place before the catalogue is loaded. The
    // names used below, such as "sergeant" or "pipe", have to exist in that catalogue.
    void SetUp() override {
        RulesFixture::SetUp();
        LoadTestCatalogue();
    }

    // Every pass creates a separate copy and so makes a separate roll; the set drops repeats and
    // keeps only which values occurred. For a crate rank() gives the supply value, which is why
    // crates and troops can share this helper.
    static std::set<int> RanksOf(const std::string& baseKey, int copies, int rankOverride) {
        std::set<int> ranks;
        for (int i = 0; i < copies; ++i) ranks.insert(CardDB::GetBaseCard(baseKey)->CreateInstanceCard(rankOverride)->rank());
        return ranks;
    }

    // Both ends are included: Range(2, 4) gives {2, 3, 4}. With lo above hi the set is empty.
    static std::set<int> Range(int lo, int hi) {
        std::set<int> s;
        for (int r = lo; r <= hi; ++r) s.insert(r);
        return s;
    }
};

TEST_F(CardsTest, RankRollsStayInTheCardsRangeAndOverridesWin) {
    struct Case {
        const char* card;
        int rankOverride;
        std::set<int> expected;  // every value that must occur, and nothing else
    };
    // Ranks are counted from 0 while card faces start at 2, so a rank is the face less two: face 5
    // is rank 3, 4..6 becomes 2..4, and an ace, 14, becomes 12. An override of -1 means that the
    // copy rolls for itself.
    std::vector<Case> cases = {
        {"sergeant", -1, {3}},                 // 5..5 on the faces
        {"rifleman", -1, Range(0, 12)},        // 2..A: every rank can occur
        {"war_dog", -1, Range(2, 4)},          // 4..6
        {"crawler", -1, Range(1, 7)},          // machines roll as troops do
        {"pipe", -1, {4}},                     // a tool with only a low value
        {"rifleman", 7, {7}},                  // an override is taken as it is...
        {"rifleman", 20, {20}},                // ...without bounding it
        {"mre_crate", -1, Range(50, 60)},      // supply value rolled inclusively
        {"mre_crate", 100, {100}},             // override of the supply value
    };
    // A card whose high value is below its low value still rolls between the two.
    CardDB::UpdateBaseCard(BaseCard::CreateBaseCard("muddled", CardType::Troop, "", "muddled", "", Gender::Male,
                                                    Suit::Tank, 7, 3, 0, 0, "a", std::nullopt, false, TimeSpan(),
                                                    "", 0));
    // The 7 and 3 above were passed straight to CreateBaseCard and already are ranks, so nothing
    // is subtracted here and the expected values are 3 to 7.
    cases.push_back({"muddled", -1, Range(3, 7)});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " override " + std::to_string(c.rankOverride));
        // The comparison needs every value to turn up, so the number of copies matters. With even
        // rolls over 13 ranks, the chance that a given one is absent from 600 copies is
        // (12/13)^600, about 10^-21. A much smaller count would make the test fail now and then.
        EXPECT_EQ(RanksOf(c.card, 600, c.rankOverride), c.expected);
    }
}

TEST_F(CardsTest, SupplyOverrideStillTakesItsRoll) {
    // Whether or not the value is overridden, a crate uses the generator once, so the
    // draws after it are the same.
    Random::Seed(77);
    // The copy itself is dropped; only its effect on the generator counts. The next draw shows how
    // far the sequence has moved.
    CardDB::GetBaseCard("mre_crate")->CreateInstanceCard(-1);
    int afterRoll = Random::Range(0, 1000000);
    // Seeding again with the same number restarts the sequence, so the draw after the overridden
    // crate can equal afterRoll only if both crates used up the same amount of it.
    Random::Seed(77);
    auto overridden = CardDB::GetBaseCard("mre_crate")->CreateInstanceCard(100);
    EXPECT_EQ(overridden->supplyValue(), 100);
    EXPECT_EQ(Random::Range(0, 1000000), afterRoll);
}

TEST_F(CardsTest, NamesFollowTheCardType) {
    const std::set<std::string> dogNames = {"Rex", "Fido"};
    const std::set<std::string> maleFirst = {"Carl", "Dirk"};
    // Names are picked at random, so one copy proves little. Two hundred rounds give each listed
    // name and ending many chances to appear, and a wrong one would show up.
    for (int i = 0; i < 200; ++i) {
        auto dog = CardDB::GetBaseCard("war_dog")->CreateInstanceCard(-1);
        // A dog has its first name only: no middle initial, no last name.
        EXPECT_TRUE(dogNames.count(dog->specificName())) << dog->specificName();

        auto man = CardDB::GetBaseCard("rifleman")->CreateInstanceCard(-1);
        std::string name = man->specificName();
        // The first name ends at the first space. Whatever stands between it and the last name is
        // not compared, so a middle initial may be there. If there were no space, find would give
        // npos and substr would return the whole name.
        std::string first = name.substr(0, name.find(' '));
        EXPECT_TRUE(maleFirst.count(first)) << name;
        EXPECT_TRUE(name.ends_with(" Stone") || name.ends_with(" Marsh")) << name;

        auto machine = CardDB::GetBaseCard("crawler")->CreateInstanceCard(-1);
        // rfind with position 0 can match only at the start, so this is a prefix test. It is an
        // ASSERT because the length check that follows means nothing without the prefix: 8
        // characters for "Crawler-" plus 4 make 12.
        ASSERT_EQ(machine->specificName().rfind("Crawler-", 0), 0u) << machine->specificName();
        EXPECT_EQ(machine->specificName().size(), std::string("Crawler-").size() + 4);
    }
    // These two types have a fixed name, so a single copy is enough.
    EXPECT_EQ(CardDB::GetBaseCard("pipe")->CreateInstanceCard(-1)->specificName(), "Lead Pipe");
    EXPECT_EQ(CardDB::GetBaseCard("story_intro")->CreateInstanceCard(-1)->specificName(), "The Hollow");
}

TEST_F(CardsTest, NewCopyTakesTheLeaderMarkAndReadsItsCatalogueCard) {
    auto leader = CardDB::GetBaseCard("sergeant")->CreateInstanceCard(-1);
    auto plain = CardDB::GetBaseCard("rifleman")->CreateInstanceCard(-1);
    EXPECT_TRUE(leader->isLeader());
    EXPECT_FALSE(plain->isLeader());
    EXPECT_FALSE(leader->occupied());
    EXPECT_FALSE(leader->demolished());
    // Keys identify copies, not catalogue cards, and the collections look cards up by them, so two
    // copies must not share one.
    EXPECT_NE(leader->key(), plain->key());
    EXPECT_EQ(leader->basecardkey(), "sergeant");
    EXPECT_EQ(leader->cardtype(), CardType::Troop);
    EXPECT_EQ(leader->suit(), Suit::Tank);
    EXPECT_EQ(leader->gender(), Gender::Female);

    // A copy whose catalogue card is gone keeps working with neutral values.
    auto orphan = InstanceCard::FromJSON(
        R"({"key":"0b7e4a51-2c1d-4e2f-9a3b-5c6d7e8f9a0b","baseCardKey":"gone","specificName":"X","instanceRank":2,"isLeader":false,"occupied":false,"demolished":false})");
    // Reading succeeds even though "gone" is not in the catalogue. The ASSERT stops the test here
    // on null, because the lines below use the pointer.
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->cardtype(), CardType::INVALID);
    EXPECT_EQ(orphan->suit(), Suit::Melee);
    EXPECT_EQ(orphan->gender(), Gender::Unisex);
    EXPECT_EQ(orphan->genericName(), "");
    EXPECT_EQ(orphan->imagename(), "");
}

TEST_F(CardsTest, DamageAndHitPointsUseTheCardsRankAndSuit) {
    auto troop = CardDB::GetBaseCard("rifleman")->CreateInstanceCard(12);  // Ranged ace
    auto tool = CardDB::GetBaseCard("pipe")->CreateInstanceCard(12);
    // Rank 12 is an ace and counts as 14. Against this suit the troop does 3 × 14 = 42, and the
    // tool adds its own 14 on top, 56 in all. A null tool stands for an unarmed troop.
    EXPECT_EQ(troop->DamageAgainstSuit(Suit::Support, tool.get()), 56);
    EXPECT_EQ(troop->DamageAgainstSuit(Suit::Support, nullptr), 42);
    // Hit points are eight times the face value: rank 5 is a 7, and 7 × 8 = 56.
    EXPECT_EQ(CardDB::GetBaseCard("crawler")->CreateInstanceCard(5)->baseHitPoints(), 56);
}

TEST_F(CardsTest, StoredFormKeepsItsKeyOrderAndReadsBack) {
    auto card = CardDB::GetBaseCard("sergeant")->CreateInstanceCard(-1);
    card->SetOccupied(true);
    std::string text = card->ToJSON();
    // The whole text is compared, so a change in the order of the fields or in the spacing fails
    // here. The name was rolled, so it is written with the same escaping function instead of being
    // spelled out.
    EXPECT_EQ(text, "{\"key\":\"" + card->key().ToString() + "\",\"baseCardKey\":\"sergeant\",\"specificName\":" +
                        Utility_JSON::WriteJSONString(card->specificName()) +
                        ",\"instanceRank\":3,\"isLeader\":true,\"occupied\":true,\"demolished\":false}");
    auto back = InstanceCard::FromJSON(text, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToJSON(), text);

    // Names with quotes, backslashes and letters outside ASCII come back as they were.
    auto named = InstanceCard::FromJSON(
        R"({"key":"0b7e4a51-2c1d-4e2f-9a3b-5c6d7e8f9a0b","baseCardKey":"rifleman","specificName":"Zo\u00eb \"Z\" \\ O'Neil","instanceRank":4,"isLeader":false,"occupied":false,"demolished":false})");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->specificName(), "Zo\xc3\xab \"Z\" \\ O'Neil");
    auto again = InstanceCard::FromJSON(named->ToJSON());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->specificName(), named->specificName());
}

TEST_F(CardsTest, StoredFormWithAMissingOrUnusableValueGivesNothing) {
    const Json good = Json::parse(
        R"({"key":"0b7e4a51-2c1d-4e2f-9a3b-5c6d7e8f9a0b","baseCardKey":"rifleman","specificName":"Carl Stone","instanceRank":4,"isLeader":false,"occupied":false,"demolished":false})");
    // The complete record has to be accepted first. If it were refused for some other reason,
    // every null check below would pass without proving anything.
    ASSERT_NE(InstanceCard::FromJSON(good.dump()), nullptr);
    // Takes the seven fields away one at a time from a fresh copy, so each is shown to be required
    // by itself.
    for (const auto& [k, v] : good.items()) {
        Json missing = good;
        missing.erase(k);
        EXPECT_EQ(InstanceCard::FromJSON(missing.dump()), nullptr) << "without " << k;
    }
    struct Bad {
        const char* key;
        Json value;
    };
    const std::vector<Bad> bad = {
        {"key", "not-a-guid"},
        {"key", "00000000-0000-0000-0000-000000000000"},  // a card no one could find again
        {"baseCardKey", nullptr},
        {"instanceRank", "four"},
        {"isLeader", "perhaps"},
        {"demolished", Json::array()},
    };
    for (const auto& b : bad) {
        Json j = good;
        // Only one value is replaced, so the other six stay good and a refusal can be put down to
        // this one.
        j[b.key] = b.value;
        EXPECT_EQ(InstanceCard::FromJSON(j.dump()), nullptr) << j.dump();
    }
    // Valid JSON that is not an object and text that is not JSON at all both end in null, not in
    // an exception that reaches the caller.
    EXPECT_EQ(InstanceCard::FromJSON("[1,2]"), nullptr);
    EXPECT_EQ(InstanceCard::FromJSON("not json"), nullptr);
}

TEST_F(CardsTest, AvailableLeadersTroopsAndToolsLeaveOutBusyAndDeadCards) {
    auto freeLeader = GiveAlive("sergeant");
    auto busyLeader = GiveAlive("sergeant");
    auto freeTroop = GiveAlive("rifleman");
    auto busyTroop = GiveAlive("rifleman");
    auto deadTroop = GiveAlive("rifleman");
    auto freeTool = GiveAlive("pipe");
    auto busyTool = GiveAlive("pipe");
    busyLeader->SetOccupied(true);
    busyTroop->SetOccupied(true);
    busyTool->SetOccupied(true);
    deadTroop->DemolishCard();

    // Reduces the cards to their keys so that lists can be compared by content and order.
    auto keys = [](const std::vector<std::shared_ptr<InstanceCard>>& cards) {
        std::vector<Guid> out;
        for (const auto& c : cards) out.push_back(c->key());
        return out;
    };
    EXPECT_EQ(keys(CardDB::GetAvailableTroopLeaders()), std::vector<Guid>{freeLeader->key()});
    // A leader is a troop as well, so the free sergeant appears in this list and in the one above.
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(keys(CardDB::GetAvailableTroops()), (std::vector<Guid>{freeLeader->key(), freeTroop->key()}));
    EXPECT_EQ(keys(CardDB::GetAvailableTools()), std::vector<Guid>{freeTool->key()});
}

TEST_F(CardsTest, DemolishingMovesTheCardAndKeepsTheIndexesInStep) {
    // An unrevealed card goes straight to the demolished cards; the alive index is untouched.
    auto keeper = GiveAlive("rifleman");
    auto unrevealed = CardDB::GetBaseCard("rifleman")->CreateInstanceCard(-1);
    CardDB::AddToUnrevealedCards(unrevealed);
    // Works by key alone: the card is found among the unrevealed ones although it was never alive.
    CardDB::MoveToDemolished(unrevealed->key());
    EXPECT_FALSE(CardDB::unrevealedCards()->ContainsKey(unrevealed->key()));
    EXPECT_TRUE(CardDB::myCards_demolished()->ContainsKey(unrevealed->key()));
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Troop), std::vector<Guid>{keeper->key()});
    EXPECT_EQ(CardDB::GetMyCardsByType_Demolished(CardType::Troop), std::vector<Guid>{unrevealed->key()});

    // An alive card leaves the alive collection and its index entry.
    keeper->DemolishCard();
    EXPECT_TRUE(keeper->demolished());
    EXPECT_FALSE(CardDB::myCards_alive()->ContainsKey(keeper->key()));
    EXPECT_TRUE(CardDB::GetMyCardsByType_Alive(CardType::Troop).empty());
    EXPECT_EQ(CardDB::GetMyCardsByType_Demolished(CardType::Troop),
              (std::vector<Guid>{unrevealed->key(), keeper->key()}));
    // The order is the order in which the cards were demolished. The combined list equals the
    // demolished one here because no troop is left alive.
    EXPECT_EQ(CardDB::GetMyCardsByType_all(CardType::Troop), (std::vector<Guid>{unrevealed->key(), keeper->key()}));
    EXPECT_EQ(CardDB::MyCardsByType_demolished_Count(CardType::Troop), 2);
    EXPECT_EQ(CardDB::MyCardsByType_alive_Count(CardType::Troop), 0);
}

TEST_F(CardsTest, MovesOfCardsThatAreNotThereChangeNothing) {
    auto alive = GiveAlive("pipe");
    auto ashgrid = CardDB::GetBaseCard("crawler")->CreateInstanceCard(-1);
    CardDB::AddToAshgridCards(ashgrid);
    const Guid stranger = Utility::GetNewUID();
    // Records four collection sizes and the length of one type index, so a move that touched the
    // index but not the collection would be noticed too.
    auto snapshot = [] {
        return std::vector<size_t>{CardDB::unrevealedCards()->size(), CardDB::myCards_alive()->size(),
                                   CardDB::myCards_demolished()->size(), CardDB::ashgridCards()->size(),
                                   CardDB::GetMyCardsByType_Alive(CardType::Tool).size()};
    };
    const auto before = snapshot();
    // Plain function pointers are used so that the loop can compare a move with MoveToDemolished;
    // std::function objects cannot be compared with each other.
    const std::vector<void (*)(const Guid&)> moves = {
        CardDB::MoveFromUnrevealedToEradicated, CardDB::MoveFromUnrevealedToMyCards_alive,
        CardDB::MoveFromUnrevealedToAshgrid, CardDB::MoveToDemolished};
    for (auto move : moves) {
        move(stranger);
        // An alive card is not unrevealed: the unrevealed-only moves leave it where it is.
        if (move != CardDB::MoveToDemolished) move(alive->key());
        // Ashgrid machines are never demolished or moved out.
        move(ashgrid->key());
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CardsTest, LookupFindsEveryCollectionAndNothingForTheEmptyId) {
    auto alive = GiveAlive("rifleman");
    auto dead = GiveAlive("rifleman");
    dead->DemolishCard();
    auto unrevealed = CardDB::GetBaseCard("pipe")->CreateInstanceCard(-1);
    CardDB::AddToUnrevealedCards(unrevealed);
    auto machine = CardDB::GetBaseCard("crawler")->CreateInstanceCard(-1);
    CardDB::AddToUnrevealedCards(machine);
    CardDB::MoveFromUnrevealedToAshgrid(machine->key());

    // Compares pointers, so the lookup must return the very object that was stored, from whichever
    // of the four collections holds it, and not an equal copy.
    for (const auto& card : {alive, dead, unrevealed, machine}) EXPECT_EQ(CardDB::GetInstanceCard(card->key()), card);
    EXPECT_EQ(CardDB::GetInstanceCard(Utility::kINVALID_UID), nullptr);
    EXPECT_EQ(CardDB::GetInstanceCard(Utility::GetNewUID()), nullptr);
    EXPECT_TRUE(CardDB::ashgridCards()->ContainsKey(machine->key()));
    EXPECT_FALSE(CardDB::unrevealedCards()->ContainsKey(machine->key()));
}

TEST_F(CardsTest, IndexesAreRebuiltFromTheCollectionsAfterTheStoreIsRead) {
    auto t1 = GiveAlive("rifleman");
    auto tool = GiveAlive("pipe");
    auto t2 = GiveAlive("sergeant");
    auto schematic = GiveAlive("schem_pipe");
    auto dead = GiveAlive("war_dog");
    dead->DemolishCard();
    t2->SetOccupied(true);
    auto waiting = CardDB::GetBaseCard("rifleman")->CreateInstanceCard(-1);
    CardDB::AddToUnrevealedCards(waiting);
    auto machine = CardDB::GetBaseCard("crawler")->CreateInstanceCard(-1);
    CardDB::AddToAshgridCards(machine);

    ReloadStore();

    // The two troops went in with a tool between them. The rebuilt index must still list them in
    // the order they were added, t1 before t2.
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Troop), (std::vector<Guid>{t1->key(), t2->key()}));
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Tool), std::vector<Guid>{tool->key()});
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Schematic), std::vector<Guid>{schematic->key()});
    EXPECT_EQ(CardDB::GetMyCardsByType_Demolished(CardType::Troop), std::vector<Guid>{dead->key()});
    for (CardType t : {CardType::INVALID, CardType::Ashgrid, CardType::Supplies, CardType::Story})
        EXPECT_TRUE(CardDB::GetMyCardsByType_Alive(t).empty()) << EnumName(t);

    // The records read back are new objects with the same content.
    auto reread = CardDB::GetInstanceCard(t2->key());
    ASSERT_NE(reread, nullptr);
    // The old pointers stay valid because this test still holds them, but they no longer belong to
    // the store. Code that keeps a card across a reload has to fetch it again by key.
    EXPECT_NE(reread, t2);
    EXPECT_EQ(reread->ToJSON(), t2->ToJSON());
    EXPECT_TRUE(CardDB::unrevealedCards()->ContainsKey(waiting->key()));
    EXPECT_TRUE(CardDB::GetInstanceCard(dead->key())->demolished());
    ASSERT_TRUE(CardDB::ashgridCards()->ContainsKey(machine->key()));
    EXPECT_EQ(CardDB::ashgridCards()->Get(machine->key())->ToJSON(), machine->ToJSON());
}

TEST_F(CardsTest, ASaveReadBeforeTheCatalogueIsIndexedOnceTheCatalogueIsThere) {
    auto troop = GiveAlive("rifleman");
    auto tool = GiveAlive("pipe");
    // The text is taken before the sergeant is added. If the old index survived the load, the
    // sergeant would show up as a second troop.
    std::string text = store().SitDownUserData();
    GiveAlive("sergeant");  // in the index of the store being replaced, not in the save

    // The launch may read the save before the content is loaded.
    JSON_Loader::ResetAllCatalogues();
    std::string failure;
    ASSERT_TRUE(store().StandUpUserData(text, &failure)) << failure;
    // A stored card holds its catalogue key but not its type, so the cards cannot be sorted by
    // type until the catalogue is back. The index must therefore be right after this call and not
    // be left as it was during the load.
    LoadTestCatalogue();

    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Troop), std::vector<Guid>{troop->key()});
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Tool), std::vector<Guid>{tool->key()});
    EXPECT_EQ(CardDB::GetAvailableTroops().size(), 1u);
}

TEST_F(CardsTest, IndexesFollowAReplacedCollectionOrStore) {
    GiveAlive("rifleman");
    auto replacement = std::make_shared<CardDB::CardCollection>();
    auto tool = CardDB::GetBaseCard("pipe")->CreateInstanceCard(-1);
    // Added directly to a collection that CardDB does not hold yet, so no index hears of it. Only
    // the assignment on the next line can make the index follow.
    replacement->Add(tool->key(), tool);
    CardDB::myCards_alive(replacement);
    EXPECT_TRUE(CardDB::GetMyCardsByType_Alive(CardType::Troop).empty());
    EXPECT_EQ(CardDB::GetMyCardsByType_Alive(CardType::Tool), std::vector<Guid>{tool->key()});

    // A new game on a new store starts with no cards, whatever the old store held.
    _manager.reset();
    _manager = std::make_unique<UserDataManager>(_dataDir.string());
    EXPECT_TRUE(CardDB::GetMyCardsByType_Alive(CardType::Tool).empty());
    EXPECT_TRUE(CardDB::GetAvailableTools().empty());
}

TEST_F(CardsTest, ACollectionThatIsNotAListFailsTheLoadInsteadOfLosingCards) {
    GiveAlive("rifleman");
    std::string text = store().SitDownUserData();
    // Damage the alive collection's value: valid JSON, but an object.
    const std::string key = UserData::kCARDS_myCards_alive;
    size_t at = text.find(key + " ::: ");
    ASSERT_NE(at, std::string::npos);
    // The text has the form key, separator, value, separator, and " ::: " is 5 characters long, so
    // the value starts 5 after the end of the key.
    size_t valueStart = at + key.size() + 5;
    size_t valueEnd = text.find(" ::: ", valueStart);
    // If this value were the last one, valueEnd would be npos; replace cuts the length at the end
    // of the string, so the rest would be replaced.
    text.replace(valueStart, valueEnd - valueStart, "{}");
    std::string failure;
    EXPECT_FALSE(store().StandUpUserData(text, &failure));
    EXPECT_FALSE(failure.empty());
}

TEST_F(CardsTest, ChangingACollectionMarksTheStoreDirty) {
    auto card = CardDB::GetBaseCard("rifleman")->CreateInstanceCard(-1);
    using Step = std::function<void()>;
    // The steps share one card and depend on their order: it must be unrevealed before it can be
    // revealed, and alive before it is occupied and demolished.
    const std::vector<std::pair<const char*, Step>> steps = {
        {"add unrevealed", [&] { CardDB::AddToUnrevealedCards(card); }},
        {"reveal to alive", [&] { CardDB::MoveFromUnrevealedToMyCards_alive(card->key()); }},
        {"occupy", [&] { card->SetOccupied(true); }},
        {"free", [&] { card->SetOccupied(false); }},
        {"demolish", [&] { card->DemolishCard(); }},
    };
    for (const auto& [name, step] : steps) {
        // Called before each step, so that the flag seen afterwards comes from this step and not
        // from an earlier one.
        store().DataSaved();
        step();
        EXPECT_TRUE(store().userDataDirty()) << name;
    }
}

} // namespace
