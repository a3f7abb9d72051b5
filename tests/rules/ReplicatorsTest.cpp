/*
 * Drives replicators through idle, replicating and ready for collection by starting them, moving
 * the manual clock and collecting. Saving and reloading the store stands in for closing the game,
 * and a finished replication ends as a reward pack in CardDB's pending queue. Where a call is
 * refused, the tests check that state, target and queue are left as they were. The last test takes
 * the stored JSON form on its own, without a slot in the database.
 */
#include <gtest/gtest.h>

#include <set>

#include "MissionTestSupport.h"
#include "rules/InstanceCard.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"

using namespace korvane;
using namespace korvane::test;

namespace {

using State = Replicator::ReplicatorState;

class ReplicatorsTest : public MissionFixture {
protected:
    // StartReplication looks the schematic up by its card key, so the catalogue has to be loaded
    // before a test starts a machine.
    void SetUp() override {
        MissionFixture::SetUp();
        LoadMissionCatalogue({});
    }
};

// Slots run from 0 to 2, and a replicator's name is its slot number. Outside that range the lookup
// gives null, and an unknown key gives slot -1.
TEST_F(ReplicatorsTest, ANewGameHasThreeIdleReplicatorsThatAReloadKeeps) {
    ASSERT_EQ(ReplicatorDB::replicatorCount(), 3);
    std::set<Guid> keys;
    for (int slot = 0; slot < 3; ++slot) {
        auto r = ReplicatorDB::GetReplicatorBySlot(slot);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->replicatorState(), State::eIdle);
        EXPECT_EQ(r->replicatorName(), slot);
        EXPECT_EQ(ReplicatorDB::GetReplicatorByUID(r->key()), r);
        EXPECT_FALSE(r->replicationTargetKey().has_value());
        keys.insert(r->key());
    }
    // A set drops duplicates, so three entries prove that the three keys differ.
    EXPECT_EQ(keys.size(), 3u);
    for (int slot : {-1, 3}) EXPECT_EQ(ReplicatorDB::GetReplicatorBySlot(slot), nullptr) << slot;
    EXPECT_EQ(ReplicatorDB::GetReplicatorSlotByUID(Utility::GetNewUID()), -1);

    ReloadStore();
    ASSERT_EQ(ReplicatorDB::replicatorCount(), 3);
    // The keys are compared with those of the first run: a list built anew would carry new Guids
    // and fail here, even though it too would have three idle machines.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(keys.count(ReplicatorDB::GetReplicatorBySlot(slot)->key()), 1u);

    // A saved list is used as it is, even when InitDB runs again in a new run.
    ReplicatorDB::ResetForTests();
    ReplicatorDB::InitDB();
    EXPECT_EQ(ReplicatorDB::replicatorCount(), 3);
    EXPECT_EQ(keys.count(ReplicatorDB::GetReplicatorBySlot(0)->key()), 1u);
}

// Whether a machine is running or ready is not fixed in the save. The same text is read twice at
// different clock times and gives a different state each time, so the state follows from the
// stored span and the current time.
TEST_F(ReplicatorsTest, AReplicationRunsOnWhileTheGameIsClosed) {
    auto r = ReplicatorDB::GetReplicatorBySlot(1);
    r->StartReplication("schem_slow");
    EXPECT_EQ(r->replicatorState(), State::eReplicating);
    EXPECT_EQ(r->replicationTimeRemaining(), TimeSpan(90 * kTicksPerMinute));
    EXPECT_EQ(r->replicationTarget(), CardDB::GetBaseCard("schem_slow"));
    EXPECT_TRUE(store().userDataDirty());

    // The game is closed: its save text is all that remains.
    const std::string save = store().SitDownUserData();
    // Of the 90 minutes, 45 pass while only the text exists, which leaves 45 after the read.
    _clock->Advance(TimeSpan(45 * kTicksPerMinute));
    std::string failure;
    ASSERT_TRUE(store().StandUpUserData(save, &failure)) << failure;
    // The replicator is fetched again after the read, and its key ties it to the one that was
    // started.
    auto reloaded = ReplicatorDB::GetReplicatorBySlot(1);
    EXPECT_EQ(reloaded->key(), r->key());
    EXPECT_EQ(reloaded->replicatorState(), State::eReplicating);
    EXPECT_EQ(reloaded->replicationTimeRemaining(), TimeSpan(45 * kTicksPerMinute));

    // Reads the old text once more, now 45 + 45 = 90 minutes after the start, which is exactly
    // when the span ends. The remaining time is zero and the machine counts as ready at that
    // moment, not just after it.
    _clock->Advance(TimeSpan(45 * kTicksPerMinute));
    ASSERT_TRUE(store().StandUpUserData(save, &failure)) << failure;
    reloaded = ReplicatorDB::GetReplicatorBySlot(1);
    EXPECT_EQ(reloaded->replicatorState(), State::eReadyForCollection);
    EXPECT_EQ(reloaded->replicationTimeRemaining(), TimeSpan::Zero()) << "never below zero";
    EXPECT_EQ(ReplicatorDB::GetReplicatorBySlot(0)->replicatorState(), State::eIdle);
}

TEST_F(ReplicatorsTest, CollectingQueuesOneToolAndKeepsTheSchematic) {
    auto schematic = GiveAlive("schem_slow");
    auto r = ReplicatorDB::GetReplicatorBySlot(0);
    r->StartReplication(schematic->basecardkey());
    _clock->Advance(TimeSpan(90 * kTicksPerMinute));
    ASSERT_EQ(r->replicatorState(), State::eReadyForCollection);

    auto pack = r->CollectReplication();
    ASSERT_NE(pack, nullptr);
    // The pack holds card keys, not cards, so the tool must already be registered with CardDB for
    // the lookup below to find it.
    ASSERT_EQ(pack->cardsRemainingInPack.size(), 1u);
    auto tool = CardDB::GetInstanceCard(pack->cardsRemainingInPack[0]);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->basecardkey(), "pipe");
    ASSERT_EQ(CardDB::pendingRewardPacks()->size(), 1u);
    // The returned pack is the queued one itself, so a caller must not queue it again.
    EXPECT_EQ(CardDB::pendingRewardPacks()->front(), pack);
    EXPECT_TRUE(CardDB::myCards_alive()->ContainsKey(schematic->key())) << "the schematic is not used up";
    EXPECT_EQ(r->replicatorState(), State::eIdle);
    // Since the target outlives the collection, a target key does not mean that a machine is busy;
    // ask replicatorState() for that.
    EXPECT_EQ(r->replicationTargetKey().value_or(""), "schem_slow") << "the last target is kept";

    // A second tap on the collected machine hands out nothing more.
    EXPECT_EQ(r->CollectReplication(), nullptr);
    EXPECT_EQ(CardDB::pendingRewardPacks()->size(), 1u);
}

TEST_F(ReplicatorsTest, ABusyMachineNeitherRestartsNorCollectsEarly) {
    auto r = ReplicatorDB::GetReplicatorBySlot(0);
    r->StartReplication("schem_slow");
    _clock->Advance(TimeSpan(60 * kTicksPerMinute));
    // Held by value, so the comparison after the refused restart is against the span as it was
    // before.
    const TimeRange running = r->replicationSpan();

    EXPECT_EQ(r->CollectReplication(), nullptr) << "30 minutes still to go";
    r->StartReplication("schem_pipe");
    EXPECT_EQ(r->replicationSpan(), running);
    EXPECT_EQ(r->replicationTargetKey().value_or(""), "schem_slow");

    // Ready: starting again would lose the finished tool.
    _clock->Advance(TimeSpan(30 * kTicksPerMinute));
    // At 60 + 30 = 90 minutes the tool is finished but not collected. The start is ignored in this
    // state too, and the collection that follows still yields its pack.
    r->StartReplication("schem_pipe");
    ASSERT_EQ(r->replicatorState(), State::eReadyForCollection);
    ASSERT_NE(r->CollectReplication(), nullptr);
    EXPECT_EQ(CardDB::pendingRewardPacks()->size(), 1u);
}

// The two gaps surface at different moments. An unknown schematic is refused at the start and sets
// no target, while a schematic whose tool is unknown runs its full time and fails at collection,
// which still frees the machine.
TEST_F(ReplicatorsTest, MissingCatalogueCardsStartNothingAndCollectNothing) {
    auto r = ReplicatorDB::GetReplicatorBySlot(2);
    r->StartReplication("no_such_schematic");
    EXPECT_EQ(r->replicatorState(), State::eIdle);
    EXPECT_FALSE(r->replicationTargetKey().has_value());

    r->StartReplication("schem_lost");  // its tool is not in the catalogue
    _clock->Advance(TimeSpan(5 * kTicksPerMinute));
    ASSERT_EQ(r->replicatorState(), State::eReadyForCollection);
    EXPECT_EQ(r->CollectReplication(), nullptr);
    EXPECT_EQ(r->replicatorState(), State::eIdle) << "idle again even without a pack";
    EXPECT_TRUE(CardDB::pendingRewardPacks()->empty());
}

// One stored text and whether FromJSON should accept it; a refusal is a null result.
struct StoredCase {
    const char* name;
    std::string text;
    bool reads;
};

TEST_F(ReplicatorsTest, StoredFormReadsOnlyWhatItWrites) {
    Replicator started;
    // Without this card the start would be refused and the text below would hold no target, so the
    // test stops here with a clearer failure.
    ASSERT_TRUE(CardDB::GetBaseCard("schem_pipe"));
    started.StartReplication("schem_pipe");
    const std::string text = started.ToJSON();
    const std::string key = started.key().ToString();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It pins the field order and shows that the span is stored as a string with its own JSON
    // inside, not as a nested object.
    EXPECT_EQ(text.rfind("{\"key\":\"" + key + "\",\"replicationTargetKey\":\"schem_pipe\",\"replicationSpan\":\"{", 0),
              0u);
    auto back = Replicator::FromJSON(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToJSON(), text);
    EXPECT_EQ(back->replicationSpan(), started.replicationSpan());

    const std::string idle = Replicator().ToJSON();
    EXPECT_NE(idle.find("\"replicationTargetKey\":null"), std::string::npos);

    // A field that is missing or of the wrong type refuses the whole record. A span that is a
    // string but cannot be parsed does not: the record is read, and the machine is idle.
    const std::vector<StoredCase> cases = {
        {"idle", idle, true},
        {"span not a string", "{\"key\":\"" + key + "\",\"replicationTargetKey\":null,\"replicationSpan\":{}}", false},
        {"span missing", "{\"key\":\"" + key + "\",\"replicationTargetKey\":null}", false},
        {"bad key", "{\"key\":\"x\",\"replicationTargetKey\":null,\"replicationSpan\":\"\"}", false},
        {"target not text", "{\"key\":\"" + key + "\",\"replicationTargetKey\":[1],\"replicationSpan\":\"\"}", false},
        {"not an object", "[]", false},
        {"span text unreadable", "{\"key\":\"" + key + "\",\"replicationTargetKey\":null,\"replicationSpan\":\"?\"}",
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(Replicator::FromJSON(c.text) != nullptr, c.reads) << c.name;
    // Takes the unreadable span from the end of the list, so that row has to stay last when cases
    // are added.
    auto unreadableSpan = Replicator::FromJSON(cases.back().text);
    ASSERT_NE(unreadableSpan, nullptr);
    EXPECT_EQ(unreadableSpan->replicatorState(), State::eIdle);
}

} // namespace
