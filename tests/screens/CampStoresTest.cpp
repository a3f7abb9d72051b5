// What the camp's stores and the daily report hand out, followed through the pack reveal (a
// stand-in here) into the camp: supplies credited, cards in the collection, screens closed.
#include "CampFixture.h"

#include "core/DeploymentSettings.h"
#include "shell/purchasing/InAppPurchaseManager.h"
#include "shell/purchasing/SandboxPurchaseService.h"
#include "state/Player.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

class CampStoresTest : public CampFixture {
protected:
    int AliveCount() {
        int n = 0;
        // Only these four types are summed, so a package that pays out nothing but supplies leaves
        // the total unchanged.
        for (CardType t : {CardType::Troop, CardType::Tool, CardType::Schematic, CardType::Story})
            n += CardDB::MyCardsByType_alive_Count(t);
        return n;
    }
};

TEST_F(CampStoresTest, EachSuppliesPackageRaisesTheSuppliesByItsPayoutOnceRevealed) {
    Store().setFtue_needs_enterFirstSupplies(false);
    struct Case {
        int widget;
        const char* product;
        int64_t payout;
        bool withCards;
    };
    // The cases share one game and their payouts add up, so each takes its own starting supplies
    // and card count.
    for (const Case& c : {Case{1, ".supplies_base_1", 600, false}, Case{2, ".supplies_base_2", 2500, false},
                          Case{3, ".supplies_base_3", 6000, true}}) {
        SCOPED_TRACE(c.product);
        const StoreProduct* product =
            InAppPurchaseManager::Service()->FindProduct(DeploymentSettings::ApplicationId() + c.product);
        ASSERT_TRUE(product);
        // Checks the catalogue's figure on its own, so a wrong payout there is told apart from a
        // wrong credit later.
        EXPECT_EQ(product->payout.quantity, c.payout);
        const int64_t before = Player::Current().supplies();
        const int cardsBefore = AliveCount();
        Push(eModals::eSupplies_Summary);
        UiInspector ui(*engine);
        auto buttons = ui.ControlsNamed("SelectPurchase");
        ASSERT_EQ(buttons.size(), 3u);
        // All three buttons have the same name, so they are picked by position: widget 3 is
        // buttons[2].
        engine->input().Tap(buttons[size_t(c.widget - 1)].centre);
        Advance(0.3);
        ASSERT_TRUE(Tap("ConfirmPurchase", SandboxPurchaseService::kProcessingSeconds + 0.5));
        ASSERT_EQ(Front(), "eUnwrapCards");
        // Two screens are to close: the reveal and the supplies screen under it.
        EXPECT_EQ(reveal->last()->exitDestination, ExitDestination::ePopTwo);
        EXPECT_EQ(Player::Current().supplies(), before) << "credited by the reveal, not before";
        reveal->RevealAllAndContinue();
        Advance(0.5);
        // The team's recipe may bring a crate of its own on top.
        if (c.withCards) EXPECT_GE(Player::Current().supplies(), before + c.payout);
        else EXPECT_EQ(Player::Current().supplies(), before + c.payout);
        // Compares two booleans, so it fails both when the third package brings no cards and when
        // either of the others does.
        EXPECT_EQ(AliveCount() > cardsBefore, c.withCards) << "the third brings a team of five too";
        EXPECT_EQ(Front(), "") << "continuing closes the reveal and the supplies screen";
    }
}

TEST_F(CampStoresTest, ATroopPackBoughtForSuppliesJoinsTheCampThroughTheReveal) {
    Player::Current().setSupplies(700);
    const int troops = CardDB::MyCardsByType_alive_Count(CardType::Troop);
    Push(eModals::eTroops_Summary);
    Tap("SelectRecruit");
    Tap("SelectPurchase"); // smallpax, 500
    ASSERT_TRUE(Tap("SelectYes"));
    ASSERT_EQ(Front(), "eUnwrapCards");
    // The price leaves at once, 700 - 500 = 200, while the troops come only with the reveal.
    EXPECT_EQ(Player::Current().supplies(), 200);
    // The summary, the store and its confirmation led here, so the reveal has to clear the whole
    // stack to return to the hub.
    EXPECT_EQ(reveal->last()->exitDestination, ExitDestination::ePopAll);
    // The pack has to be looked up before the reveal is played, since afterwards it is no longer
    // pending.
    auto pack = CardDB::GetPendingRewardPack(reveal->last()->cardPackKey);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->cardsRemainingInPack.size(), 5u);
    reveal->RevealAllAndContinue();
    Advance(0.5);
    EXPECT_EQ(Front(), "") << "back to the hub";
    // Asks only for more troops than before, not for five, so the test does not depend on how the
    // pack's cards divide by type.
    EXPECT_GT(CardDB::MyCardsByType_alive_Count(CardType::Troop), troops);
    EXPECT_EQ(PendingPacks(), 0);
}

TEST_F(CampStoresTest, TheDailyDropOpensAndLeavesWithTheReport) {
    Player::Current().setSupplies(300);
    clock->clock().JumpWallClock(TimeSpan::FromDays(1));
    Push(eModals::eDaily_Top, std::make_shared<CalendarManager_ModalPassParams>());
    // Polls for up to 12 seconds until the drop can be tapped, which also means the day's
    // consumption has been taken by the next line.
    ASSERT_TRUE(WaitFor([&] { return CanTap("SelectAction"); }, 12.0));
    const int64_t eaten = 300 - Player::Current().supplies();
    EXPECT_GT(eaten, 0) << "the camp ate for the day";
    ASSERT_EQ(PendingPacks(), 1);
    ASSERT_TRUE(Tap("SelectAction"));
    ASSERT_EQ(Front(), "eUnwrapCards");
    EXPECT_EQ(reveal->last()->exitDestination, ExitDestination::ePopTwo);
    reveal->RevealAllAndContinue();
    Advance(0.5);
    EXPECT_EQ(Front(), "") << "the reveal's continue closes the report too";
    EXPECT_EQ(PendingPacks(), 0) << "the drop is opened";
}

} // namespace
