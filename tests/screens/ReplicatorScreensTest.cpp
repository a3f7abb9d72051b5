// The replicator screens played as a player plays them: a schematic started on a replicator
// from the hub, the clock moved on, the tool collected through the pack reveal into the camp.
#include "CampFixture.h"

#include "audio/PlaylistPlayer.h"
#include "content/BaseCard.h"
#include "content/JSON_Loader.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "rules/InstanceCard.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/Modal_Replicator_Status.h"
#include "screens/camp/Modal_Replicator_Status_ReplicatorScroll_Widget.h"
#include "screens/camp/Modal_Replicator_Status_SchematicScroll_Widget.h"
#include "screens/camp/Modal_Replicator_Status_Sub_ReplicatorCollect.h"
#include "screens/camp/Modal_Replicator_Status_Sub_SchematicStart.h"
#include "screens/camp/ReplicatorImageSelfUpdater.h"
#include "screens/camp/ReplicatorImageManager.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

constexpr const char* kClubSketch = "schem_rebar_club"; // every new camp owns one
// What a finished run of the sketch yields; the first test reads this key off the card in the
// reward pack.
constexpr const char* kClub = "tool_rebar_club";

class ReplicatorScreensTest : public CampFixture {
protected:
    // Raised by a test before it touches the catalogue, so the reset in TearDown still happens
    // when an assertion ends that test early.
    bool catalogueChanged = false;
    void TearDown() override {
        // The base teardown goes first, so whatever it still does sees the catalogue with the
        // test's card in it.
        CampFixture::TearDown();
        // A card added for one test leaves with it.
        if (catalogueChanged) JSON_Loader::ResetAllCatalogues();
    }

    Modal_Replicator_Status* Main() { return Body<Modal_Replicator_Status>(eModals::eReplicator_Status); }
    Modal_Replicator_Status_Sub_SchematicStart* Start() {
        return Body<Modal_Replicator_Status_Sub_SchematicStart>(eModals::eReplicator_Status_Schematic_Start);
    }
    // Slots count from 0: the screens title slot 0 ALPHA, slot 1 BETA and slot 2 GAMMA.
    std::shared_ptr<Replicator> Slot(int i) { return ReplicatorDB::GetReplicatorBySlot(i); }
    std::string Playlist() {
        PlaylistPlayer* p = PlaylistPlayer::Instance();
        // With no player the name is empty, so a comparison fails instead of dereferencing null.
        return p ? p->CurrentPlaylistName() : "";
    }
    // The widgets of the grid, row by row.
    std::vector<Modal_Replicator_Status_SchematicScroll_Widget*> Grid() {
        // The pointers are borrowed from the screen, which makes its grid again on the way back
        // from a reveal. Call Grid() afresh after that instead of keeping an old result.
        std::vector<Modal_Replicator_Status_SchematicScroll_Widget*> out;
        for (auto& row : Main()->schematicScrollObjectList)
            for (auto& w : row)
                if (w) out.push_back(w.get());
        return out;
    }
};

TEST_F(ReplicatorScreensTest, AReplicationStartedFromTheHubIsCollectedIntoTheCampThroughThePackReveal) {
    // Set by hand so that the first start has a flag to clear; it is checked again right after
    // SelectStart.
    Store().setFtue_needs_enterFirstTools(true);
    int schematicsSeen = 0, starts = 0;
    // From the hub's replicator widget to the replicator screen.
    ASSERT_TRUE(Tap("SelectWidget"));
    ASSERT_EQ(Front(), "eReplicator_Status");
    EXPECT_EQ(Playlist(), "replicatorBackgroundAudio");
    // Counting the events, rather than noting that they came, also catches one that is raised
    // twice for a single tap.
    Main()->onSchematicSelected.Add(Main(), [&] { ++schematicsSeen; });
    Main()->onReplicatorSelected.Add(Main(), [&] { ++starts; });
    ASSERT_EQ(Grid().size(), 1u);
    // Measured, not assumed: the later checks are relative to what the camp owned at the start, so
    // its starting tools may change freely.
    const int toolsBefore = AliveOf(kClub, CardType::Tool);
    EXPECT_EQ(Grid()[0]->toolCount(), toolsBefore);
    // The tutorial's words on replicators come first (their steps have tests of their own).
    Advance(1.0);
    // At most two steps are tapped away, and the loop ends early once the control is out of reach,
    // so fewer steps do not fail the test.
    for (int i = 0; i < 2 && CanTap("AdvanceFTUE"); ++i) ASSERT_TRUE(Tap("AdvanceFTUE"));

    ASSERT_TRUE(Tap("SelectSchematic"));
    ASSERT_EQ(Front(), "eReplicator_Status_Schematic_Start");
    EXPECT_EQ(schematicsSeen, 1);
    EXPECT_TRUE(Shows("Select Available Replicator"));
    EXPECT_FALSE(CanTap("SelectStart")) << "nothing to start before a replicator is chosen";
    Advance(1.5); // the tutorial's pause before it points at the replicators
    // Tap takes the first reachable control of that name, which here is ALPHA's, so slot 0 is the
    // one that must be running afterwards.
    ASSERT_TRUE(Tap("SelectReplicator"));
    EXPECT_TRUE(Shows("ALPHA SELECTED"));
    ASSERT_TRUE(Tap("SelectStart"));
    EXPECT_EQ(Front(), "eReplicator_Status");
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Store().ftue_needs_enterFirstTools()) << "the first replication is done";
    EXPECT_EQ(Slot(0)->replicatorState(), Replicator::ReplicatorState::eReplicating);
    // The target is optional; value_or turns a missing one into an empty string, which fails the
    // comparison without throwing.
    EXPECT_EQ(Slot(0)->replicationTargetKey().value_or(""), kClubSketch);
    EXPECT_EQ(Slot(1)->replicatorState(), Replicator::ReplicatorState::eIdle);

    ASSERT_TRUE(Tap("SelectBack"));
    // An empty name means no modal is in front, so the player is back at the hub.
    EXPECT_EQ(Front(), "");
    EXPECT_EQ(Playlist(), "mainAmbientBackgroundAudio");

    // The phone's clock moves past the hour the sketch takes.
    clock->clock().JumpWallClock(TimeSpan::FromHours(2));
    // The hub's carousel comes round to ALPHA, which says it is done.
    ASSERT_TRUE(WaitFor([&] { return Shows("Ready") && CanTap("SelectWidget"); }, 10.0));
    ASSERT_TRUE(Tap("SelectWidget"));
    // Shows matches case: the hub's widget says "Ready", the replicator screen "READY", so this
    // also tells that the screen has changed.
    EXPECT_TRUE(Shows("READY"));
    // Taken before the collecting tap, so the pack can be seen to come (one more) and, after the
    // reveal, to go again.
    const int pendingBefore = PendingPacks();
    // The same control name as on the start screen, but now on the replicator screen's row: a
    // finished replicator with a good schematic goes straight to the reveal, without the collect
    // screen.
    ASSERT_TRUE(Tap("SelectReplicator"));
    ASSERT_EQ(Front(), "eUnwrapCards");
    auto params = reveal->last();
    ASSERT_TRUE(params);
    // The two exit values work as a pair: leaving the reveal pops screens until the replicator
    // screen is in front.
    EXPECT_EQ(params->exitDestination, ExitDestination::ePopUntil);
    EXPECT_EQ(params->destinationModalIfRequired, eModals::eReplicator_Status);
    ASSERT_EQ(PendingPacks(), pendingBefore + 1);
    auto pack = CardDB::GetPendingRewardPack(params->cardPackKey);
    ASSERT_TRUE(pack);
    // Has to stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(pack->cardsRemainingInPack.size(), 1u);
    EXPECT_EQ(CardDB::GetInstanceCard(pack->cardsRemainingInPack[0])->basecardkey(), kClub);
    // The machine is free as soon as the pack exists, before the player has revealed anything.
    EXPECT_EQ(Slot(0)->replicatorState(), Replicator::ReplicatorState::eIdle);
    EXPECT_EQ(Slot(0)->replicationTargetKey().value_or(""), kClubSketch) << "the last schematic is remembered";

    reveal->RevealAllAndContinue();
    Advance(0.4);
    EXPECT_EQ(Front(), "eReplicator_Status") << "the reveal's continue comes back to the replicators";
    // The tool counts as the camp's once the reveal is finished; until then it waited in the
    // pending pack.
    EXPECT_EQ(AliveOf(kClub, CardType::Tool), toolsBefore + 1) << "the tool is in the camp";
    EXPECT_EQ(AliveOf(kClubSketch, CardType::Schematic), 1) << "the schematic is not used up";
    ASSERT_EQ(Grid().size(), 1u);
    EXPECT_EQ(Grid()[0]->toolCount(), toolsBefore + 1) << "the grid is made again on the way back";
    EXPECT_EQ(PendingPacks(), pendingBefore);
}

// Opens the start screen once per slot, chooses that slot, compares marker and button with the
// screen's own table of places, then backs out.
TEST_F(ReplicatorScreensTest, TheChosenSlotMovesTheMarkerAndTheStartButtonToItsPlaces) {
    auto sketch = CardDB::GetBaseCardShared(kClubSketch);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        Modals().PushModalWithRecord(eModals::eReplicator_Status_Schematic_Start, sketch);
        // Unlike the fixture's Push, a push made directly on the manager runs no frames, so the
        // screen is given its time here.
        Advance(0.4);
        auto* start = Start();
        Node* marker = start->selectedReplicatorImage->node();
        // Checked on each pass: for slots 1 and 2 it also shows that the previous choice does not
        // linger when the screen opens again.
        EXPECT_EQ(marker->anchorMin, Modal_Replicator_Status_Sub_SchematicStart::kNeutralMarkerMin);
        EXPECT_FALSE(start->startButton->node()->activeSelf());
        // Called directly because Tap picks the first reachable control of a name and could not
        // single out slot 1 or 2.
        start->ReplicatorSelectionMade(Slot(slot));
        // Expected places come from the same table the screen uses, so this proves the right row
        // is applied, not that its numbers look good.
        const auto& place = Modal_Replicator_Status_Sub_SchematicStart::kSlotPlaces[slot];
        EXPECT_EQ(marker->anchorMin, place.markerMin);
        EXPECT_EQ(marker->anchorMax, place.markerMax);
        EXPECT_EQ(start->startButton->node()->anchorMin, place.startMin);
        EXPECT_EQ(start->startButton->node()->anchorMax, place.startMax);
        EXPECT_TRUE(CanTap("SelectStart"));
        EXPECT_EQ(start->selectedReplicatorImage->sprite, ReplicatorImageManager::Instance()->baseReplicatorIdle);
        const char* texts[] = {"ALPHA SELECTED", "BETA SELECTED", "GAMMA SELECTED"};
        EXPECT_TRUE(Shows(texts[slot]));
        // Leaves the screen without starting, so the next pass opens it anew and all three
        // replicators are still idle.
        Tap("SelectBack");
        Advance(0.4);
        EXPECT_EQ(Slot(slot)->replicatorState(), Replicator::ReplicatorState::eIdle) << "backing out starts nothing";
    }
}

// Two of three replicators are busy at first; starting the third from here leads on to the
// screen's wording for none free.
TEST_F(ReplicatorScreensTest, BusyReplicatorsCannotBeChosenAndATapOnTheRowSelectsForTheStartScreen) {
    Slot(0)->StartReplication(kClubSketch);
    Slot(1)->StartReplication(kClubSketch);
    // The replicator screen must lie beneath the start screen, because its row is used below while
    // the start screen is in front.
    Push(eModals::eReplicator_Status);
    Modals().PushModalWithRecord(eModals::eReplicator_Status_Schematic_Start, CardDB::GetBaseCardShared(kClubSketch));
    Advance(0.4);
    EXPECT_TRUE(Shows("Select Available Replicator")) << "GAMMA is free";
    // BETA is running, so the choice is refused: no button appears and no selection is stored.
    Start()->ReplicatorSelectionMade(Slot(1));
    EXPECT_FALSE(Start()->startButton->node()->activeSelf());
    EXPECT_FALSE(Start()->selectedReplicator);
    // The replicator screen's own row, while the start screen is in front, chooses for it.
    Main()->SelectReplicator(Main()->replicatorClones[2].get());
    Advance(0.1);
    EXPECT_EQ(Front(), "eReplicator_Status_Schematic_Start") << "no screen of its own opens";
    EXPECT_EQ(Start()->selectedReplicator, Slot(2));
    EXPECT_TRUE(Shows("GAMMA SELECTED"));
    // GAMMA was the last free one, so from here on all three are busy.
    Tap("SelectStart");
    EXPECT_EQ(Slot(2)->replicatorState(), Replicator::ReplicatorState::eReplicating);

    Modals().PushModalWithRecord(eModals::eReplicator_Status_Schematic_Start, CardDB::GetBaseCardShared(kClubSketch));
    Advance(0.4);
    EXPECT_TRUE(Shows("No Available Replicators"));
}

// Follows the row through an idle and a running replicator, then past the end of the run while its
// screen is open.
TEST_F(ReplicatorScreensTest, TheRowOpensEachStateItsOwnScreenAndTheCountdownRunsLive) {
    Push(eModals::eReplicator_Status);
    auto* row = Main();
    // Idle: its own screen, and coming back leaves the replicators' music playing.
    PlaylistPlayer* music = PlaylistPlayer::Instance();
    // Comparing the voice, not the playlist's name, would show a restart of the same playlist.
    const auto voice = music->CurrentVoice();
    row->SelectReplicator(row->replicatorClones[1].get());
    Advance(0.4);
    EXPECT_EQ(Front(), "eReplicator_Status_Replicator_Idle");
    EXPECT_TRUE(Shows("BETA"));
    Tap("SelectBack");
    EXPECT_EQ(Front(), "eReplicator_Status");
    EXPECT_EQ(music->CurrentVoice(), voice) << "the music is not started over";

    Slot(0)->StartReplication(kClubSketch);
    Advance(0.1);
    // TextOf searches depth first and takes the first node called "Title", so this also fixes
    // ALPHA as the first in the row.
    EXPECT_EQ(TextOf(eModals::eReplicator_Status, "Title"), "ALPHA") << "the first title is ALPHA's";
    row->SelectReplicator(row->replicatorClones[0].get());
    Advance(0.4);
    ASSERT_EQ(Front(), "eReplicator_Status_Replicator_InProgress");
    EXPECT_TRUE(Shows("TIME REMAINING"));
    EXPECT_TRUE(Shows("Rebar Club")) << "the tool it makes";
    // Half a second in: counted up to the whole second.
    EXPECT_EQ(TextOf(eModals::eReplicator_Status_Replicator_InProgress, "Value"), "1h 00s");
    Advance(2.0);
    // 0.1 + 0.4 + 2.0 = 2.5 seconds have run, leaving 3597.5 of 3600; rounded up that is 3598
    // seconds, or 59m 58s.
    EXPECT_EQ(TextOf(eModals::eReplicator_Status_Replicator_InProgress, "Value"), "59m 58s");
    // An hour is more than the time left, so the run ends while its own screen is still in front.
    clock->clock().JumpWallClock(TimeSpan::FromHours(1));
    Advance(0.1);
    EXPECT_TRUE(Shows("READY"));
    EXPECT_FALSE(Shows("59m")) << "the countdown goes once the tool is done";
    Tap("SelectBack");
    // Looking at a finished tool and going back must leave it waiting to be collected.
    EXPECT_EQ(Slot(0)->replicatorState(), Replicator::ReplicatorState::eReadyForCollection) << "nothing collected";
}

TEST_F(ReplicatorScreensTest, AReplicatorWhoseSchematicIsGoneGivesNothingAndSaysSo) {
    Slot(0)->StartReplication(kClubSketch);
    clock->clock().JumpWallClock(TimeSpan::FromHours(2));
    // The same finished machine, its schematic no longer in the catalogue.
    auto list = ReplicatorDB::allReplicators();
    // Key and span are taken over from the running replicator, so it counts as finished just the
    // same; what differs is the target key, which the catalogue does not hold.
    auto gone = std::make_shared<Replicator>(Slot(0)->key(), std::string("schem_gone"), Slot(0)->replicationSpan());
    (*list)[0] = gone;
    // Being ready depends on the time run, not on the schematic, so a missing schematic still
    // reaches the collecting path.
    ASSERT_EQ(gone->replicatorState(), Replicator::ReplicatorState::eReadyForCollection);
    Push(eModals::eReplicator_Status);
    const int pending = PendingPacks();
    Main()->SelectReplicator(Main()->replicatorClones[0].get());
    Advance(0.4);
    // With nothing to reveal, the collect screen comes up in place of the pack reveal.
    ASSERT_EQ(Front(), "eReplicator_Status_Replicator_Collect");
    EXPECT_EQ(gone->replicatorState(), Replicator::ReplicatorState::eIdle) << "it is idle again";
    EXPECT_TRUE(Shows("NOTHING TO COLLECT"));
    EXPECT_FALSE(CanTap("SelectCollect")) << "only the way back is offered";
    Shot("replicator_collect_nothing");
    // Collecting it after all (a tap already under way) gives nothing and closes the screen.
    Body<Modal_Replicator_Status_Sub_ReplicatorCollect>(eModals::eReplicator_Status_Replicator_Collect)
        ->SelectCollect();
    Advance(0.4);
    EXPECT_EQ(Front(), "eReplicator_Status");
    EXPECT_EQ(PendingPacks(), pending);

    // Pushed for a replicator with a good schematic that is not done, collecting makes nothing.
    Slot(1)->StartReplication(kClubSketch);
    // The row would not lead here for a running replicator, so the screen is pushed by hand with
    // slot 1 as its record.
    Modals().PushModalWithRecord(eModals::eReplicator_Status_Replicator_Collect, Slot(1));
    Advance(0.4);
    Body<Modal_Replicator_Status_Sub_ReplicatorCollect>(eModals::eReplicator_Status_Replicator_Collect)
        ->SelectCollect();
    Advance(0.4);
    EXPECT_EQ(PendingPacks(), pending);
    // The refused collection must not cost the player the run: it goes on as before.
    EXPECT_EQ(Slot(1)->replicatorState(), Replicator::ReplicatorState::eReplicating);
}

TEST_F(ReplicatorScreensTest, TheCollectScreenCollectsAFinishedToolIntoTheReveal) {
    Slot(2)->StartReplication(kClubSketch);
    clock->clock().JumpWallClock(TimeSpan::FromHours(2));
    // Pushed first so that the reveal has a replicator screen to pop back to.
    Push(eModals::eReplicator_Status);
    Modals().PushModalWithRecord(eModals::eReplicator_Status_Replicator_Collect, Slot(2));
    Advance(0.4);
    EXPECT_TRUE(Shows("GAMMA"));
    EXPECT_TRUE(Shows("READY TO COLLECT"));
    Shot("replicator_collect_ready");
    auto* collect = Body<Modal_Replicator_Status_Sub_ReplicatorCollect>(eModals::eReplicator_Status_Replicator_Collect);
    collect->SelectCollect();
    // A single frame, so the request is still under way; Advance(0.4) would run 24 frames and
    // could miss the collecting state.
    engine->RunFrames(1);
    EXPECT_TRUE(collect->collecting());
    EXPECT_EQ(collect->replicatorImage->image->sprite, ReplicatorImageManager::Instance()->baseReplicatorCollecting)
        << "the machine opens while the tool comes out";
    // A second tap while the request runs is ignored.
    collect->SelectCollect();
    Advance(0.4);
    ASSERT_EQ(Front(), "eUnwrapCards");
    // One entry after two taps: the second opened no further reveal.
    EXPECT_EQ(reveal->entries.size(), 1u);
    reveal->RevealAllAndContinue();
    Advance(0.4);
    EXPECT_EQ(Front(), "eReplicator_Status") << "past the collect screen, back to the replicators";
}

TEST_F(ReplicatorScreensTest, TheGridKeepsItsMarginsAndShowsEachSchematicOnceCheapestFirst) {
    // A second copy of the sketch, and two schematics of one cost to order by name.
    CardDB::AddToMyCards_alive(CardDB::GetBaseCard(kClubSketch)->CreateInstanceCard(-1));
    // Set before the first assertion and before the card is added, so no early exit can leave the
    // changed catalogue to later tests.
    catalogueChanged = true;
    const BaseCard* machete = CardDB::GetBaseCard("schem_machete");
    ASSERT_TRUE(machete);
    // Takes the machete schematic's cost and a different name, so between these two the name alone
    // decides the order.
    CardDB::UpdateBaseCard(BaseCard::CreateBaseCard("schem_test_axe", CardType::Schematic, "Axe Pattern",
                                                    "schem_test_axe", "A test schematic.", Gender::Unisex, Suit::Melee,
                                                    0, 0, 0, 0, "schem_machete", std::nullopt, false,
                                                    TimeSpan::FromMinutes(5), "tool_machete",
                                                    machete->replicationCost()));
    // The machete goes in twice and ahead of the axe, so neither the order of adding nor the
    // number of copies can yield the expected list by chance.
    for (const char* key : {"schem_machete", "schem_test_axe", "schem_machete"})
        CardDB::AddToMyCards_alive(CardDB::GetBaseCard(key)->CreateInstanceCard(-1));
    auto owned = Modal_Replicator_Status::OwnedSchematics();
    std::vector<std::string> keys;
    for (auto& c : owned) keys.push_back(c->key());
    // Five cards shrink to three keys: the club's two copies and the machete's two count once
    // each. The club is cheapest; "Axe Pattern" then comes first of the equal pair.
    EXPECT_EQ(keys, (std::vector<std::string>{kClubSketch, "schem_test_axe", "schem_machete"}));

    Push(eModals::eReplicator_Status);
    EXPECT_EQ(Grid().size(), 3u);
    // The grid's measures on a phone (2 across) and on a squarer screen (3 across), and a view
    // too short for one whole row.
    struct Case {
        // The first three fields go into LayoutFor; perRow and rows are what it must give back.
        Vec2 view;
        int count;
        float aspect;
        int perRow, rows;
    };
    // Rows are the count divided by the number across, rounded up: 5 at 2 across is 3, 5 at 3
    // across is 2, 2 at 2 is 1, and no schematics give 0.
    for (const Case& c : {Case{{600, 500}, 5, 1.78f, 2, 3}, Case{{600, 500}, 5, 1.33f, 3, 2},
                          Case{{600, 100}, 2, 1.78f, 2, 1}, Case{{600, 900}, 0, 1.78f, 2, 0}}) {
        SCOPED_TRACE(c.view.y);
        auto g = Main()->LayoutFor(c.view, c.count, c.aspect);
        EXPECT_EQ(g.perRow, c.perRow);
        EXPECT_EQ(g.rows, c.rows);
        // Holds even for the view 100 high, which is too short for a whole row, and for the empty
        // grid.
        EXPECT_GE(g.visibleRows, 1);
        EXPECT_GE(g.rowSeparation, 0.0f);
        const float hf = Main()->kMinSeperationHorizontalDistanceFactor, s = Main()->schematicSpacer;
        // Equal margins left, right and between.
        RectF first = g.Cell(0, 0, hf, s), last = g.Cell(0, g.perRow - 1, hf, s);
        // The left margin is first.x; the right one is what the view has left after the last
        // cell's right edge. The tolerance allows for float rounding.
        EXPECT_NEAR(first.x, c.view.x - (last.x + last.w), 0.01f);
        EXPECT_NEAR(g.width / g.height, Main()->schematicWidgetAspect, 1e-4f);
        if (g.rows > 0) {
            // Guarded because an empty grid has no last row to measure; its content height must
            // then be exactly 0.
            RectF bottom = g.Cell(g.rows - 1, 0, hf, s);
            EXPECT_NEAR(bottom.y + bottom.h, g.contentHeight, 0.01f) << "the content ends at the last row";
        } else {
            EXPECT_EQ(g.contentHeight, 0.0f);
        }
    }
}

} // namespace
