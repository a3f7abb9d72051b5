/*
 * Checks that Player works as a front on the save store: changes made through the player show up
 * in the store, and values already in the store are taken up by a new player. Each test gets a
 * fresh store from the fixture and makes its Player once that store is in place. The later tests
 * load a catalogue, ask for the opening grant, and then look in CardDB, MissionDB and ReplicatorDB
 * for what it left there.
 */
#include <gtest/gtest.h>

#include <set>

#include "RulesFixture.h"
#include "content/BaseMission.h"
#include "core/LogCapture.h"
#include "rules/DaysPlayed.h"
#include "rules/InstanceMission.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "rules/RulesRecordKinds.h"
#include "state/Player.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class PlayerTest : public RulesFixture {
protected:
    // The base set-up runs first because it makes the store that the rest builds on. SetUp runs
    // before each test, so the hooks and the record kinds are installed again whenever several
    // tests share one process.
    void SetUp() override {
        RulesFixture::SetUp();
        ReplicatorDB::InstallRuntimeHooks();
        ReplicatorDB::ResetForTests();
        RulesRecordKinds::Register();
    }
    // Replicator state is reset while the store still exists; the base tear-down then destroys the
    // manager that owns it.
    void TearDown() override {
        ReplicatorDB::ResetForTests();
        RulesFixture::TearDown();
    }
};

TEST_F(PlayerTest, CountersReadAndWriteTheStore) {
    Player player;
    EXPECT_EQ(&Player::Current(), &player);
    EXPECT_EQ(player.supplies(), 10) << "a new store starts with 10 supplies";
    // No kill count is stored before the first credit. The -1 default in the read below would
    // reveal a key that is still missing, which a default of 0 could not do as plainly.
    EXPECT_FALSE(store().DataExists(UserData::kPLAYER_KorvanesKilled_Key));

    player.CreditKorvaneKilled();
    EXPECT_EQ(store().GetLong(UserData::kPLAYER_KorvanesKilled_Key, -1), 1);
    player.CreditMissionCompleted();
    player.CreditMissionCompleted();
    EXPECT_EQ(store().thePlayer_missionsCompleted(), 2);
    player.setPlayername("Vera");
    EXPECT_EQ(store().thePlayer_playername(), "Vera");

    struct Case {
        const char* name;
        int64_t start;
        std::function<void(Player&)> change;
        int64_t expected;
    };
    // Spending clamps at zero: 10 held minus 25 asked gives 0, not -15. The last row starts at 2
    // to the power 40, beyond 32 bits, so a balance narrowed to int would fail it; the cast to
    // int64_t has to come before the shift for the same reason.
    const std::vector<Case> cases = {
        {"spend less than held", 10, [](Player& p) { p.SpendSupplies(4); }, 6},
        {"spend everything", 10, [](Player& p) { p.SpendSupplies(10); }, 0},
        {"spend more than held stops at 0", 10, [](Player& p) { p.SpendSupplies(25); }, 0},
        {"grant", 10, [](Player& p) { p.GrantSupplies(40); }, 50},
        {"grants have no ceiling", int64_t(1) << 40, [](Player& p) { p.GrantSupplies(5); }, (int64_t(1) << 40) + 5},
    };
    for (const auto& c : cases) {
        player.setSupplies(c.start);
        // Marks the store as saved after the start value is written, so a dirty flag seen below
        // comes from the change under test and not from setSupplies().
        store().DataSaved();
        c.change(player);
        EXPECT_EQ(player.supplies(), c.expected) << c.name;
        EXPECT_EQ(store().userDataDirty(), c.expected != c.start) << c.name;
    }
}

// The constructor has to put the record in the store itself, since nothing else here does. The
// pointer comparison shows that player and store share one object rather than equal copies.
TEST_F(PlayerTest, ANewPlayerStoresADaysRecordThatCreditsToday) {
    Player player;
    auto days = player.daysPlayed();
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->daysPlayed(), std::vector<int>{1});
    EXPECT_EQ(player.daysSurvived(), 1);
    EXPECT_EQ(store().thePlayer_daysPlayed(), days);
}

// The record is stored before the Player is made, so the constructor finds it and must not replace
// it. With days 1, 2 and 5 the expected survival is 5, the last day listed, not 3, the number of
// entries.
TEST_F(PlayerTest, APlayerMadeAfterASaveWasReadKeepsItsCalendar) {
    auto saved = std::make_shared<DaysPlayed>(DateTime::FromCivil(2026, 3, 1, 0, 0, 0), std::vector<int>{1, 2, 5});
    store().setThePlayer_daysPlayed(saved);
    Player player;
    EXPECT_EQ(player.daysPlayed(), saved);
    EXPECT_EQ(player.daysSurvived(), 5);
}

// A refused grant must leave no trace: the flag stays false and neither card collection gains a
// card. The log capture starts after the catalogue is loaded, so the warning it finds comes from
// the grant.
TEST_F(PlayerTest, WithoutTheFirstPackOrMissionNothingIsGrantedYet) {
    Player player;
    LoadTestCatalogue();  // has neither "initial_player_1" nor mission "1"
    LogCapture log;
    EXPECT_FALSE(player.GrantInitialPackAndMission());
    EXPECT_TRUE(log.HasWarningContaining(Player::kInitialPackKey));
    EXPECT_FALSE(player.grantedInitialPack());
    EXPECT_EQ(CardDB::myCards_alive()->size(), 0u);
    EXPECT_EQ(CardDB::unrevealedCards()->size(), 0u);
}

TEST_F(PlayerTest, ANewStoreWithTheShippedContent) {
    Player player;
    ASSERT_TRUE(LoadShippedContent());
    EXPECT_EQ(player.supplies(), 10);

    ASSERT_TRUE(player.GrantInitialPackAndMission());
    EXPECT_TRUE(player.grantedInitialPack());

    // One offered mission, the campaign's first.
    auto offered = MissionDB::GetOfferedMissions();
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_NE(offered[0]->baseMission(), nullptr);
    EXPECT_EQ(offered[0]->baseMission()->key(), "1");
    // Counts missions in all states, so a second one that was created but not offered would show
    // up here.
    EXPECT_EQ(MissionDB::allInstanceMissions()->size(), 1u);

    // The first pack went straight into the alive cards: nothing unrevealed, nothing pending.
    const CardPackConfiguration* recipe = CardDB::GetCardPackConfiguration(Player::kInitialPackKey);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(CardDB::unrevealedCards()->size(), 0u);
    EXPECT_TRUE(CardDB::pendingRewardPacks()->empty());
    EXPECT_EQ(int(CardDB::myCards_alive()->size()), recipe->numberCardsInPack());
    // Adds up the per-type lists of alive cards. A card absent from its list, or filed under two
    // types, would push the sum away from the total; INVALID is included so that a card filed
    // there is counted as well.
    size_t indexed = 0;
    for (CardType t : {CardType::INVALID, CardType::Troop, CardType::Ashgrid, CardType::Tool, CardType::Supplies,
                       CardType::Schematic, CardType::Story})
        indexed += CardDB::GetMyCardsByType_Alive(t).size();
    EXPECT_EQ(indexed, CardDB::myCards_alive()->size());
    EXPECT_FALSE(CardDB::GetAvailableTroopLeaders().empty()) << "a first team needs a leader";

    // Three idle replicators, supplies untouched.
    auto replicators = ReplicatorDB::allReplicators();
    ASSERT_NE(replicators, nullptr);
    ASSERT_EQ(replicators->size(), 3u);
    for (const auto& r : *replicators) EXPECT_EQ(r->replicatorState(), Replicator::ReplicatorState::eIdle);
    EXPECT_EQ(player.supplies(), 10);

    // Once only.
    EXPECT_TRUE(player.GrantInitialPackAndMission());
    // The second call also returns true, so true means the grant is in place, not that it was made
    // just now. The unchanged counts show that nothing was added.
    EXPECT_EQ(int(CardDB::myCards_alive()->size()), recipe->numberCardsInPack());
    EXPECT_EQ(MissionDB::allInstanceMissions()->size(), 1u);

    // And all of it comes back from the save's text form.
    ReloadStore();
    EXPECT_TRUE(player.grantedInitialPack());
    EXPECT_EQ(int(CardDB::myCards_alive()->size()), recipe->numberCardsInPack());
    EXPECT_EQ(MissionDB::GetOfferedMissions().size(), 1u);
    EXPECT_EQ(ReplicatorDB::allReplicators()->size(), 3u);
    EXPECT_EQ(CardDB::GetAvailableTroops().size(), CardDB::GetMyCardsByType_Alive(CardType::Troop).size());
    // This text is taken after one reload and compared with the text after another, so a field
    // that reads back differently from how it was written makes the two differ.
    const std::string once = store().Serialize();
    ReloadStore();
    EXPECT_EQ(store().Serialize(), once) << "a second round trip changes nothing";
}

} // namespace
