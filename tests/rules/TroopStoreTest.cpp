/*
 * Tests buying troop packs with supplies and taking the tutorial's supply package. Each test sets
 * the player's supplies, makes one or two requests and checks what has to change together: the
 * supplies, the pack handed back and the list of pending reward packs. A refused purchase must
 * hand back no pack and leave both the supplies and the pending list as they were.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "rules/CardPack.h"
#include "rules/TroopStore.h"
#include "state/Player.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// The first offer's recipe exists; the second's does not.
const char* kStorePacks = R"({"Packs":[
  {"packname":"loot_troops_pack200","draw":1,"id":"rifleman","weight":1},
  {"packname":"loot_troops_pack200","draw":2,"id":"pipe","weight":1}
]})";

class TroopStoreTest : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        LoadTestCatalogue(kStorePacks);
        // The first recruitment starts out due, so a test can see whether a purchase clears it.
        store().setFtue_needs_enterFirstTroops(true);
    }
    const TroopStoreOffer& Offer(const std::string& packId) {
        for (const auto& o : TroopStore::Offers())
            if (o.packId == packId) return o;
        // ADD_FAILURE marks the test as failed but does not leave the function, so some offer must
        // still be returned.
        ADD_FAILURE() << "no offer of " << packId;
        return TroopStore::Offers().front();
    }
};

TEST_F(TroopStoreTest, ABuyIsPaidOnlyWhenTheSuppliesCoverIt) {
    const auto& offer = Offer("loot_troops_pack200");
    ASSERT_EQ(offer.cost, 500);
    // One short of the price; the second half of the test pays with exactly 500, which must be
    // enough and leave 0.
    Player::Current().setSupplies(499);
    std::shared_ptr<CardPack> pack;
    EXPECT_EQ(TroopStore::Buy(offer, &pack), TroopStore::ePurchase::eCantAfford);
    EXPECT_EQ(pack, nullptr);
    EXPECT_EQ(Player::Current().supplies(), 499);
    EXPECT_TRUE(store().ftue_needs_enterFirstTroops()) << "an unaffordable recruitment leaves the tutorial due";
    EXPECT_TRUE(CardDB::pendingRewardPacks()->empty());

    Player::Current().setSupplies(500);
    EXPECT_EQ(TroopStore::Buy(offer, &pack), TroopStore::ePurchase::eBought);
    EXPECT_EQ(Player::Current().supplies(), 0);
    EXPECT_FALSE(store().ftue_needs_enterFirstTroops());
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(CardDB::pendingRewardPacks()->size(), 1u);
    EXPECT_EQ(CardDB::pendingRewardPacks()->front(), pack);
    ASSERT_EQ(pack->cardsRemainingInPack.size(), 2u);
    EXPECT_EQ(CardDB::GetInstanceCard(pack->cardsRemainingInPack[0])->basecardkey(), "pipe") << "last slot first";
}

TEST_F(TroopStoreTest, AnOfferWithoutItsRecipeSpendsNothing) {
    Player::Current().setSupplies(5000);
    std::shared_ptr<CardPack> pack;
    // With 5000 supplies the price cannot be the reason for the refusal, only the missing recipe.
    EXPECT_EQ(TroopStore::Buy(Offer("loot_troops_pack500"), &pack), TroopStore::ePurchase::eUnknownPack);
    EXPECT_EQ(pack, nullptr);
    EXPECT_EQ(Player::Current().supplies(), 5000);
    EXPECT_TRUE(CardDB::pendingRewardPacks()->empty());
}

TEST_F(TroopStoreTest, TheTutorialPackageIsOneCrateOfFiveHundred) {
    store().setFtue_needs_enterFirstSupplies(true);
    Player::Current().setSupplies(10);
    auto pack = TroopStore::TakeTutorialSupplyPackage();
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(store().ftue_needs_enterFirstSupplies());
    ASSERT_EQ(pack->cardsRemainingInPack.size(), 1u);
    ASSERT_EQ(CardDB::pendingRewardPacks()->size(), 1u);
    // Revealing the only card credits the crate, 10 + 500 = 510, and the emptied pack drops off
    // the pending list.
    pack->UpdateForCardRevealed(pack->cardsRemainingInPack.front());
    EXPECT_EQ(Player::Current().supplies(), 510);
    EXPECT_TRUE(CardDB::pendingRewardPacks()->empty());
}

} // namespace
