// Pictures of the camp's screens in the states a script cannot reach yet (a story pushed by a
// mission's debrief, a replicator whose schematic is gone, the tutorial's free supplies, a
// camp owning every schematic), written to build/gallery/camp/ beside the gallery scripts'.
#include "CampFixture.h"

#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/Modal_Replicator_Status.h"
#include "screens/camp/Modal_Supplies_Status.h"

namespace korvane::testing {
namespace {

class CampGalleryTest : public CampFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, because the engine already exists when that returns.
        renderOffscreen = true;
        CampFixture::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no picture is
        // tried without a working engine.
        ASSERT_TRUE(engine->ok());
    }
    // Writes the next frame; the file must exist and hold a real picture.
    void Picture(const std::string& name) {
        const std::string dir = std::string(KORVANE_SOURCE_DIR) + "/build/gallery/camp";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name + ".png";
        // A picture left by an earlier run would otherwise pass the size check even if nothing new
        // was written.
        std::filesystem::remove(path);
        // A failed assertion here leaves only this helper; the test itself goes on to its next
        // picture.
        ASSERT_TRUE(engine->CaptureScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << path;
    }
};

TEST_F(CampGalleryTest, TheStoryScreenTypingAndWaiting) {
    std::vector<std::shared_ptr<InstanceCard>> cards;
    for (const char* k : {"story_what_the_grid_was", "tool_crossbow"})
        cards.push_back(CardDB::GetBaseCard(k)->CreateInstanceCard(-1));
    auto pack = CardPack::AssembleCardPack(cards);
    // The story screen is given only the pack's key, so the pack has to be on the pending list
    // before the push.
    CardDB::AddToPendingPacks(pack);
    Push(eModals::ePresentStory, PresentStory_ModalPassParams::CreateParams(pack->key()));
    // After 0.6 seconds the text is still being typed; the further 4 seconds let it finish, and
    // the continue button shows that it has.
    Advance(0.6);
    Picture("story-typing");
    Advance(4.0);
    ASSERT_TRUE(CanTap("ContinueRequested"));
    Picture("story-waiting");
}

TEST_F(CampGalleryTest, TheCollectScreenReadyAndWithNothingToCollect) {
    auto alpha = ReplicatorDB::GetReplicatorBySlot(0);
    alpha->StartReplication("schem_crossbow");
    // A day's jump of the wall clock takes the replication past its end without playing the frames
    // in between.
    clock->clock().JumpWallClock(TimeSpan::FromDays(1));
    Push(eModals::eReplicator_Status);
    Modals().PushModalWithRecord(eModals::eReplicator_Status_Replicator_Collect, alpha);
    Advance(0.5);
    Picture("replicator-collect-ready");
    Modals().PopModal();
    Advance(0.5);
    // The replacement keeps the key and span of the first replicator but names a schematic that is
    // gone, so the collect screen has nothing to offer.
    auto gone = std::make_shared<Replicator>(alpha->key(), std::string("schem_gone"), alpha->replicationSpan());
    (*ReplicatorDB::allReplicators())[0] = gone;
    // Selecting the first replicator has to open the collect screen by itself this time, which the
    // check of the front screen confirms.
    Body<Modal_Replicator_Status>(eModals::eReplicator_Status)
        ->SelectReplicator(Body<Modal_Replicator_Status>(eModals::eReplicator_Status)->replicatorClones[0].get());
    Advance(0.5);
    ASSERT_EQ(Front(), "eReplicator_Status_Replicator_Collect");
    Picture("replicator-collect-nothing");
}

TEST_F(CampGalleryTest, TheTutorialsFreeSupplies) {
    // The fixture starts past the tutorial, so the test makes this step due itself.
    Store().setFtue_needs_enterFirstSupplies(true);
    Push(eModals::eSupplies_Summary);
    Body<Modal_Supplies_Status>(eModals::eSupplies_Summary)->AdjustForFTUEPhase(eFTUEOverlays::eSupplies3);
    Advance(0.2);
    Picture("supplies-tutorial-free");
}

TEST_F(CampGalleryTest, ACampOwningEverySchematic) {
    for (const std::string& key : CardDB::baseCardsByType[CardType::Schematic])
        CardDB::AddToMyCards_alive(CardDB::GetBaseCard(key)->CreateInstanceCard(-1));
    // One replicator is put to work so that the picture shows a running one beside the long list.
    ReplicatorDB::GetReplicatorBySlot(1)->StartReplication("schem_rail_rifle");
    Push(eModals::eReplicator_Status);
    Advance(0.3);
    Picture("replicators-every-schematic");
    engine->input().Wheel({360, 800}, {0, 700});
    // Gives the scrolled list time to move before the second picture.
    Advance(0.8);
    Picture("replicators-every-schematic-scrolled");
}

} // namespace
} // namespace korvane::testing
