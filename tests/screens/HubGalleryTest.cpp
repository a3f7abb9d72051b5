// Pictures of the hub for the gallery: every tab empty and full, and every card type's front
// and back, written to build/gallery/hub/. Rendered offscreen like the game's screenshots;
// the cards at twice the phone's resolution, as a large window draws them.
#include "HubFixture.h"

#include <fstream>

#include "platform/Image.h"
#include "platform/ScrollView.h"
#include "rules/Replicator.h"
#include "state/Player.h"
#include "ui/cards/CardViewManagers.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane::testing {
namespace {

// Renders the hub and the cards to PNG files through an offscreen engine, with checks that each
// picture was written and is not nearly blank. The tab tests build the camp's state first, then
// open the hub and walk its tabs; the card test skips the hub and lays out each card on a sheet of
// its own. The window size is fixed when the engine is created, so it has to be in engineConfig
// before the base SetUp runs.
std::string GalleryDir() {
    std::string dir = std::string(KORVANE_SOURCE_DIR) + "/build/gallery/hub";
    std::filesystem::create_directories(dir);
    return dir;
}

class HubGalleryTest : public HubFixture {
protected:
    void SetUp() override {
        // These have to precede HubFixture::SetUp, which creates the engine from engineConfig.
        engineConfig.backend = Engine::Backend::eOffscreen;
        engineConfig.windowWidth = 720;
        engineConfig.windowHeight = 1280;
        HubFixture::SetUp();
        ASSERT_TRUE(engine->ok());
    }
    // Writes the next frame; the file must exist and hold a real picture.
    void Shot(const std::string& name) {
        const std::string path = GalleryDir() + "/" + name + ".png";
        // Removes the picture of an earlier run, so an old file cannot pass for a new one.
        std::filesystem::remove(path);
        engine->RequestScreenshot(path);
        // A zero time step draws the frame without moving any animation on.
        engine->Frame(0.0);
        ASSERT_TRUE(engine->screenshotWritten()) << path;
        // A rough test for content: a blank or single-colour picture compresses to far less than
        // 20,000 bytes.
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << path;
    }
    void Tabs(const std::string& state) {
        ShowTab("eBase");
        // Adds to the 0.6 seconds ShowTab already waits, so the picture is taken a full second
        // after the tap.
        Advance(0.4);
        Shot("hub_base_" + state);
        // Without a mission list there is nothing to scroll, and the second picture is left out.
        if (Node* list = engine->Find("Hub/Tabs/BaseTab/Missions")) {
            list->GetComponent<ScrollView>()->SetNormalizedPosition({0, 1});
            Advance(0.1);
            Shot("hub_base_" + state + "_scrolled");
            // Puts the list back where it started once the scrolled picture is taken.
            list->GetComponent<ScrollView>()->SetNormalizedPosition({0, 0});
        }
        for (const char* t : {"eMap", "eVault", "eTeam"}) {
            ShowTab(t);
            Advance(0.4);
            // Skips the leading letter and lowers the rest: "eMap" becomes "map", giving
            // hub_map_empty.png.
            std::string n = t + 1;
            for (char& c : n) c = char(std::tolower(c));
            Shot("hub_" + n + "_" + state);
        }
    }
};

TEST_F(HubGalleryTest, EveryTabEmpty) {
    // A camp with nothing: no missions on the board, no troops, no supplies.
    MissionDB::allInstanceMissions(std::make_shared<MissionDB::MissionCollection>());
    // Loops over a copy, because moving a card to the demolished ones changes the alive list
    // during the loop.
    for (const Guid& k : std::vector<Guid>(CardDB::GetMyCardsByType_Alive(CardType::Troop)))
        CardDB::MoveToDemolished(k);
    store().setThePlayer_supplies(0);
    OpenHub();
    Tabs("empty");
}

TEST_F(HubGalleryTest, EveryTabFull) {
    for (const char* key : {"1b", "2"}) LaunchMission(key);
    clock->clock().Advance(TimeSpan::FromMinutes(2)); // the first team is back
    // Launched after the clock has moved on, so these teams are still out when the pictures are
    // taken.
    for (const char* key : {"9", "5a", "s3"}) LaunchMission(key);
    // Offered but never accepted, so the board also shows a mission waiting for a team.
    MissionDB::FakeCreateAPossibleOfferedMission("6");
    for (const char* key : {"troop_melee_brawler", "troop_ranged_rifleman", "troop_tank_wall", "troop_support_medic",
                            "troop_melee_captain", "troop_ranged_longshot"})
        GiveTroops(key, 4);
    ReplicatorDB::GetReplicatorBySlot(0)->StartReplication("schem_crossbow");
    // Set after the launches, because LaunchMission adds each mission's required supplies to the
    // store and would disturb the figure.
    store().setThePlayer_supplies(1240);
    for (int i = 0; i < 17; ++i) Player::Current().CreditMissionCompleted();
    for (int i = 0; i < 23; ++i) Player::Current().CreditKorvaneKilled();
    OpenHub();
    Tabs("full");
}

TEST_F(HubGalleryTest, EveryCardTypeFrontAndBack) {
    // Twice the phone's pixels: the cards must stay sharp.
    TearDown();
    // Twice 720 by 1280 each way. The offscreen backend chosen by the first SetUp stays in
    // engineConfig.
    engineConfig.windowWidth = 1440;
    engineConfig.windowHeight = 2560;
    // Calls the base version by name: this class's own SetUp would put the size back to 720 by
    // 1280.
    HubFixture::SetUp();
    // The hub is never opened in this test, so the managers that build card views are created by
    // hand.
    CardViewManagers::EnsureCreated(engine->CreateNode("Card View Managers"));
    Frames(1);
    struct Card {
        const char* name;
        const char* key;
        int rank;
        const char* tool;
    } cards[] = {
        {"troop_leader", "troop_melee_captain", 12, nullptr},
        {"troop", "troop_support_medic", 6, "tool_machete"},
        {"troop_ranged", "troop_ranged_rifleman", 9, nullptr},
        {"troop_tank", "troop_tank_wall", 3, nullptr},
        {"machine", "ash_overseer", 12, nullptr},
        {"machine_melee", "ash_hound", 5, nullptr},
        {"tool", "tool_crossbow", 7, nullptr},
        {"schematic", "schem_rail_rifle", 10, nullptr},
        {"supplies", "ration_pallet", 150, nullptr},
        {"story", "story_dog_tags", 0, nullptr},
    };
    for (const Card& c : cards) {
        SCOPED_TRACE(c.name);
        Node* sheet = engine->CreateNode("Sheet");
        sheet->Stretch();
        Kit::Backdrop(sheet);
        auto card = CardDB::GetBaseCard(c.key)->CreateInstanceCard(c.rank);
        CardDB::AddToMyCards_alive(card);
        std::shared_ptr<InstanceCard> tool;
        // Only the plain troop names a tool; for the other cards this stays null.
        if (c.tool) tool = CardDB::GetBaseCard(c.tool)->CreateInstanceCard(5);
        CombatCardController* views[2] = {};
        for (int face = 0; face < 2; ++face) {
            Node* zone = sheet->CreateChild(face ? "Back" : "Front");
            // The centres lie 344 apart and each zone is 320 wide, which leaves a gap of 24
            // between front and back.
            zone->Place({0.5f, 0}, {face ? 172.0f : -172.0f, 180}, {320, 400});
            views[face] = CombatCardControllerTemplateManager::Instance()->CreateNewAsChild(zone, card->cardtype());
            // Troops take a separate call because their view also shows the tool they carry, which
            // may be null.
            if (card->cardtype() == CardType::Troop) views[face]->ConnectTroop(card, tool);
            else views[face]->ConnectInstanceCard(card);
            // The first view shows its front and the second its back, both at once and without a
            // flip.
            views[face]->RequestShowFrontImmediate(face == 0);
        }
        // The close-up below shows the description a small card leaves out.
        Node* closeup = sheet->CreateChild("Closeup");
        closeup->Place({0.5f, 0}, {0, 620}, {480, 600});
        auto* big = CombatCardControllerTemplateManager::Instance()->CreateNewAsChild(closeup, card);
        Label* caption = Kit::Text(sheet->CreateChild("Caption"), "Text", TextClass::eHeader,
                                   EnumNameString(card->cardtype()) + " - " + card->specificName());
        // The label sits on a child of the caption node, so it is the parent that gets placed.
        caption->node()->parent()->Place({0.5f, 0}, {0, 90}, {680, 70});
        Frames(2);
        Shot("card_" + std::string(c.name));
        // In motion: a machine gloats, a troop turns over.
        if (card->cardtype() == CardType::Ashgrid) {
            big->ShowSkeletalGloatAnimation();
            Frames(30);
            Shot("card_" + std::string(c.name) + "_gloat");
        } else if (std::string(c.name) == "troop") {
            // Starts on the back and asks for the front to come up during the flip, so both have
            // to be set before the animation is triggered.
            big->RequestShowFrontImmediate(false);
            big->RequestShowFrontOnNextFlipTag(true);
            big->TriggerAnimation(eCombatCardAnimation::TroopReveal);
            // 14 frames are about 0.23 seconds, which catches the card partway through its turn.
            Frames(14);
            Shot("card_troop_flipping");
        }
        // Each card gets a fresh sheet; the frame that follows lets the old one go before the next
        // is drawn.
        sheet->Destroy();
        Frames(1);
    }
}

} // namespace
} // namespace korvane::testing
