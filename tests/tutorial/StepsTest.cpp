// The steps that listen to their screens: each acts on the event while its overlay shows, and
// never later over a newer one; a close that comes late leaves the newer overlay alone.
#include "TutorialFixture.h"

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "rules/InstanceMission.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/Modal_Replicator_Status.h"
#include "screens/mission/Modal_MissionCombat.h"
#include "screens/mission/Modal_NewMission_TeamSelection.h"
#include "tutorial/FTUEOverlayActions.h"

namespace korvane::testing {
namespace {

class StepsTest : public TutorialFixture {
protected:
    template <class Body>
    Body& BodyOf(eModals screen) {
        return *Modals().ModalFor(screen)->node()->GetComponent<Body>();
    }
    void Show(eFTUEOverlays o) {
        Tutorial().ShowFTUE(o);
        Advance(0.3);
    }
    void TeamSelection() {
        SetNeeds({true, true, true, true, true, true});
        BackToTheHub();
        Modals().PushModalWithRecord(eModals::eNewMission_TeamSelection, MissionDB::GetOfferedMissions().front());
        Advance(1.5);
    }
};

TEST_F(StepsTest, ALeaderChosenHidesTheOverlayHoldsEveryTouchASecondThenExplainsTheVolunteers) {
    TeamSelection();
    ASSERT_EQ(Shown(), eFTUEOverlays::eMissionTeamSelect1);
    ASSERT_NE(CutoutTarget(), nullptr);
    EXPECT_EQ(CutoutTarget()->name(), "LeaderSelected");
    EXPECT_FALSE(CanTap("SelectCancel")) << "only the leaders take a touch";
    TapAt(Centre(CutoutTarget()), 0.1);
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);
    EXPECT_TRUE(Tutorial().bridging());
    EXPECT_FALSE(CanTap("SelectCancel"));
    Advance(1.0);
    EXPECT_EQ(Shown(), eFTUEOverlays::eMissionTeamSelect2);
    // It only points: the screen goes on under it.
    EXPECT_TRUE(CanTap("SelectCancel"));
    ASSERT_TRUE(Tap("SelectCancel"));
    EXPECT_EQ(Front(), "eNewMission_TeamSelection");
    EXPECT_EQ(Shown(), eFTUEOverlays::eMissionTeamSelect3);
}

TEST_F(StepsTest, AStepsListenerGoesWithItsOverlay) {
    // The leader's step, replaced before any leader was chosen.
    TeamSelection();
    ASSERT_EQ(Shown(), eFTUEOverlays::eMissionTeamSelect1);
    Show(eFTUEOverlays::eMissionTeamSelect3);
    BodyOf<Modal_NewMission_TeamSelection>(eModals::eNewMission_TeamSelection).onLeaderSelected.Invoke();
    Advance(1.5);
    EXPECT_FALSE(Tutorial().bridging());
    EXPECT_EQ(Shown(), eFTUEOverlays::eMissionTeamSelect3);

    // The schematic's step, replaced before any schematic was chosen.
    BackToTheHub();
    SetNeeds({});
    Push(eModals::eReplicator_Status);
    Show(eFTUEOverlays::eTools3);
    Show(eFTUEOverlays::eTools1);
    BodyOf<Modal_Replicator_Status>(eModals::eReplicator_Status).onSchematicSelected.Invoke();
    Advance(2.0);
    EXPECT_FALSE(Tutorial().bridging());
    EXPECT_EQ(Shown(), eFTUEOverlays::eTools1);
    // Shown again, it listens again.
    Show(eFTUEOverlays::eTools3);
    BodyOf<Modal_Replicator_Status>(eModals::eReplicator_Status).onSchematicSelected.Invoke();
    EXPECT_TRUE(Tutorial().bridging());
}

TEST_F(StepsTest, TheFightStartedTakesItsOverlayDownAndALateCloseLeavesANewerOne) {
    SetNeeds({});
    auto mission = MissionDB::GetOfferedMissions().front();
    auto free = CardDB::GetAvailableTroops();
    for (int i = 0; i < mission->requiredTroopsOnMission(); ++i) mission->AssignTroopToMission(free[size_t(i)]);
    MissionDB::AcceptMission(mission);
    clock->clock().JumpWallClock(TimeSpan::FromHours(1));
    Modals().PushModalWithRecord(eModals::eMissionCombat, mission);
    Advance(6.0);
    auto& combat = BodyOf<Modal_MissionCombat>(eModals::eMissionCombat);

    Show(eFTUEOverlays::eCombat5);
    Show(eFTUEOverlays::eCombat6);
    combat.onStartCombatSelected.Invoke();
    EXPECT_EQ(Shown(), eFTUEOverlays::eCombat6) << "the replaced step no longer listens";
    Show(eFTUEOverlays::eCombat5);
    combat.onStartCombatSelected.Invoke();
    Advance(0.1);
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE);

    // The second combat overlay's close, reached after another overlay took its place.
    Show(eFTUEOverlays::eCombat2);
    auto* closer = Tutorial().OverlayFor(eFTUEOverlays::eCombat2)->node()->GetComponent<FTUEOverlayActions>();
    Show(eFTUEOverlays::eCombat4);
    closer->RequestClose();
    EXPECT_EQ(Shown(), eFTUEOverlays::eCombat4);
    // The first's close leads to the second.
    Show(eFTUEOverlays::eCombat1);
    ASSERT_TRUE(Tap("CloseFTUE"));
    EXPECT_EQ(Shown(), eFTUEOverlays::eCombat2);
}

} // namespace
} // namespace korvane::testing
