// The debrief played as a player plays it, on the real game: the rows it sorts the team
// into, the one way out, and a reward granted exactly once whenever the game goes away.
#include "MissionFixture.h"

#include "rules/CardPack.h"
#include "ui/widgets/LocationTarget.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

const std::vector<MissionFixture::Member> kTeam = {{"troop_melee_corporal", 6}, {"troop_ranged_squad_lead", 5},
                                                   {"troop_tank_shieldbearer", 4}, {"troop_support_medic", 3},
                                                   {"troop_melee_brawler", 2}};

class MissionDebriefTest : public MissionFixture {
protected:
    static int PendingPacks() { return CardDB::pendingRewardPacks() ? int(CardDB::pendingRewardPacks()->size()) : 0; }

    // A fought mission as the combat screen leaves it: these troop slots killed and retreated,
    // these hit points left.
    std::shared_ptr<InstanceMission> Fought(const std::string& key, std::vector<int> killed, std::vector<int> retreated,
                                            std::vector<int> hitPoints, MissionTeamResult result) {
        auto mission = ReadyMission(key, kTeam);
        std::vector<Guid> k, r;
        for (int s : killed) k.push_back(mission->troopsOnMission()[size_t(s)]);
        for (int s : retreated) r.push_back(mission->troopsOnMission()[size_t(s)]);
        mission->UpdateForCompletedCombat(k, r, hitPoints, result);
        return mission;
    }
    void OpenDebrief(const std::shared_ptr<InstanceMission>& mission) {
        modals()->PushModalWithRecord(eModals::eMission_Debrief, mission);
        ASSERT_TRUE(engine->RunUntil([this] { return debrief()->exitShown(); }, 60 * 30)) << "the debrief never ended";
        Advance(0.6);
    }
    // Where the card of a troop slot came to rest.
    const LocationTarget* RowOf(int slot, const std::vector<Ref<LocationTarget>>& row) {
        Node* card = debrief()->troopCards()[size_t(slot)]->node();
        auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
        for (auto& place : row)
            if (place && near(place->node()->anchorMin, card->anchorMin) && near(place->node()->anchorMax, card->anchorMax))
                return place.get();
        return nullptr;
    }
    // The record a stand-in screen was last pushed with.
    template <class T>
    std::shared_ptr<T> Pushed(eModals m) {
        auto& seen = screens[m]->dataSeenOnRefresh;
        return seen.empty() ? nullptr : std::dynamic_pointer_cast<T>(seen.back());
    }
    std::string PlateOf(int machine) { return debrief()->korvaneCards()[size_t(machine)]->hitPointsText->text(); }
};

TEST_F(MissionDebriefTest, ALostMissionSortsItsTeamIntoTheRowsAndLeavesWithNothing) {
    OpenGame();
    // Two fell back, three were lost; the machine kept 9 hit points.
    auto mission = Fought("1", {1, 2, 4}, {0, 3}, {9}, MissionTeamResult::eLost);
    const int packs = PendingPacks();
    const size_t offered = MissionDB::GetOfferedMissions().size();
    OpenDebrief(mission);
    Modal_MissionDebrief* d = debrief();
    EXPECT_EQ(Kit::CaptionOf(d->exitButton.get())->text(), "continue");
    EXPECT_EQ(PlateOf(0), "9");
    // The lost in slot order along their row; those who fell back end among the living.
    EXPECT_EQ(RowOf(1, d->troopDeadPosition), d->troopDeadPosition[0].get());
    EXPECT_EQ(RowOf(2, d->troopDeadPosition), d->troopDeadPosition[1].get());
    EXPECT_EQ(RowOf(4, d->troopDeadPosition), d->troopDeadPosition[2].get());
    EXPECT_EQ(RowOf(0, d->troopLivedPosition), d->troopLivedPosition[0].get());
    EXPECT_EQ(RowOf(3, d->troopLivedPosition), d->troopLivedPosition[1].get());
    EXPECT_EQ(Count(played, "Korvane_cardslide_retreated"), 2u);
    EXPECT_EQ(Count(played, "Korvane_cardslide_terminated"), 3u);
    EXPECT_EQ(Count(played, "Korvane_cardslide_survived"), 2u) << "the two who fell back, on their way home";
    EXPECT_EQ(mission->storedMissionState(), MissionState::eReadyForDebrief) << "nothing settled before the button";

    ASSERT_TRUE(TapUsable("SelectExitScreen"));
    d->SelectExitScreen();
    Advance(1);
    EXPECT_EQ(mission->storedMissionState(), MissionState::eFinished);
    EXPECT_EQ(PendingPacks(), packs) << "no reward for a loss";
    EXPECT_TRUE(modals()->noModals()) << "back to the hub";
    EXPECT_EQ(MissionDB::GetOfferedMissions().size(), offered + 1) << "its failure unlock, offered once";
}

TEST_F(MissionDebriefTest, AWonMissionCollectsItsPackOnceAndOpensItsReveal) {
    OpenGame();
    auto mission = ReadyMission("1b", kTeam);  // no machine on the way
    mission->UpdateForNoCombat();
    const int packs = PendingPacks();
    OpenDebrief(mission);
    Modal_MissionDebrief* d = debrief();
    EXPECT_TRUE(d->korvaneCards().empty());
    for (int s = 0; s < 5; ++s) EXPECT_EQ(RowOf(s, d->troopLivedPosition), d->troopLivedPosition[size_t(s)].get()) << s;
    EXPECT_EQ(Kit::CaptionOf(d->exitButton.get())->text(), "collect");
    EXPECT_EQ(PendingPacks(), packs);

    ASSERT_TRUE(TapUsable("SelectExitScreen"));
    d->SelectExitScreen();  // a double tap
    Advance(1);
    ASSERT_EQ(PendingPacks(), packs + 1) << "one pack";
    EXPECT_EQ(mission->storedMissionState(), MissionState::eFinished);
    EXPECT_EQ(top(), eModals::eUnwrapCards);
    auto params = Pushed<UnwrapCards_ModalPassParams>(eModals::eUnwrapCards);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->cardPackKey, d->rewardPack());
    EXPECT_TRUE(CardDB::GetPendingRewardPack(params->cardPackKey));
    EXPECT_EQ(params->exitDestination, ExitDestination::ePopAll);
    EXPECT_EQ(screens[eModals::eUnwrapCards]->refreshes, 1);
}

TEST_F(MissionDebriefTest, APackWithAStoryOpensTheStoryFirstAndThenItsReveal) {
    OpenGame();
    auto mission = ReadyMission("2", kTeam);  // its reward holds a story card
    mission->UpdateForNoCombat();
    OpenDebrief(mission);
    ASSERT_TRUE(TapUsable("SelectExitScreen"));
    Advance(1);
    ASSERT_EQ(top(), eModals::ePresentStory);
    auto story = Pushed<PresentStory_ModalPassParams>(eModals::ePresentStory);
    ASSERT_TRUE(story);
    EXPECT_TRUE(CardDB::GetPendingRewardPack(story->cardPackKey)->containsStory());
    const int packs = PendingPacks();
    // The story leaves as it was asked to (one screen): the debrief shows as it ended, and
    // its button now opens the same pack's reveal.
    modals()->ExitModal(story->exitDestination, story->destinationModalIfRequired);
    Advance(1);
    ASSERT_EQ(top(), eModals::eMission_Debrief);
    EXPECT_TRUE(debrief()->exitShown());
    ASSERT_TRUE(TapUsable("SelectExitScreen"));
    Advance(1);
    EXPECT_EQ(top(), eModals::eUnwrapCards);
    auto reveal = Pushed<UnwrapCards_ModalPassParams>(eModals::eUnwrapCards);
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->cardPackKey, story->cardPackKey);
    EXPECT_EQ(PendingPacks(), packs) << "nothing collected twice";
}

TEST_F(MissionDebriefTest, AMachinePutDownReadsDeadAndOneStandingItsHitPoints) {
    OpenGame();
    auto mission = Fought("5b", {2}, {4}, {0, 7}, MissionTeamResult::eLost);
    OpenDebrief(mission);
    EXPECT_EQ(PlateOf(0), "dead");
    EXPECT_EQ(PlateOf(1), "7");
    EXPECT_EQ(Count(played, "Korvane_cardslide_ashgrid"), 2u);
}

TEST_F(MissionDebriefTest, TheRewardIsGrantedOnceWhateverMomentTheGameGoesAway) {
    OpenGame();
    auto mission = ReadyMission("1b", kTeam);
    const Guid key = mission->key();
    mission->UpdateForNoCombat();
    const int64_t completed = Completed();
    const int packs = PendingPacks();
    const size_t offered = MissionDB::GetOfferedMissions().size();
    ModalManager::RequestLocalSave();
    Frames(2);

    // Killed while the team is sorted: the debrief is still due, nothing granted.
    modals()->PushModalWithRecord(eModals::eMission_Debrief, mission);
    Advance(1.0);
    ASSERT_FALSE(debrief()->exitShown());
    Relaunch(true);
    mission = MissionDB::GetInstanceMission(key);
    EXPECT_EQ(mission->storedMissionState(), MissionState::eReadyForDebrief);
    EXPECT_EQ(PendingPacks(), packs);
    // The hub opens it again.
    ASSERT_TRUE(Tap("InfoAreaSelected"));
    Advance(0.5);
    ASSERT_EQ(top(), eModals::eMission_Debrief);

    // Killed right after the button: the mission finished with its pack waiting, once.
    ASSERT_TRUE(engine->RunUntil([this] { return debrief()->exitShown(); }, 60 * 30));
    Advance(0.6);
    ASSERT_TRUE(TapUsable("SelectExitScreen"));
    Relaunch(true);
    mission = MissionDB::GetInstanceMission(key);
    EXPECT_EQ(mission->storedMissionState(), MissionState::eFinished);
    EXPECT_EQ(PendingPacks(), packs + 1);
    EXPECT_EQ(MissionDB::GetOfferedMissions().size(), offered + 1) << "its unlock offered once";
    EXPECT_EQ(Completed(), completed) << "the debrief credits nothing";
}

} // namespace
