// Every overlay of the tutorial, shown over its screen, can be left: by its advance or close
// control, or by the action it points at (through its cut-out), and whatever it leads to can
// be left in turn, until no overlay holds the player and a touch reaches the game again.
#include "TutorialFixture.h"

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "rules/InstanceMission.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/Modal_Supplies_Status.h"
#include "tutorial/FTUEOverlayLayout.h"

namespace korvane::testing {
namespace {

const FTUEOverlayLayout::OverlayDesign& DesignOf(eFTUEOverlays o) {
    for (const auto& d : FTUEOverlayLayout::Designs())
        if (d.name == o) return d;
    static const FTUEOverlayLayout::OverlayDesign none{};
    return none;
}

std::vector<eFTUEOverlays> AllOverlays() {
    std::vector<eFTUEOverlays> out;
    for (int i = int(eFTUEOverlays::eNONE) + 1; i < int(eFTUEOverlays::eINVALID); ++i) out.push_back(eFTUEOverlays(i));
    return out;
}

class EveryOverlayTest : public TutorialFixture, public ::testing::WithParamInterface<eFTUEOverlays> {
protected:
    std::shared_ptr<InstanceMission> OfferedMission() {
        auto offered = MissionDB::GetOfferedMissions();
        return offered.empty() ? nullptr : offered.front();
    }
    std::shared_ptr<InstanceMission> StaffedMission() {
        auto mission = OfferedMission();
        if (!mission) return nullptr;
        auto free = CardDB::GetAvailableTroops();
        for (int i = 0; i < mission->requiredTroopsOnMission() && size_t(i) < free.size(); ++i)
            mission->AssignTroopToMission(free[size_t(i)]);
        return mission;
    }
    std::shared_ptr<InstanceMission> LaunchedMission() {
        auto mission = StaffedMission();
        if (!mission) return nullptr;
        Store().setThePlayer_supplies(Store().thePlayer_supplies() + mission->requiredSupplies());
        MissionDB::AcceptMission(mission);
        return mission;
    }
    void ArriveAll() {
        clock->clock().JumpWallClock(TimeSpan::FromHours(2));
        Advance(0.5);
    }

    // The screen the overlay belongs to, in front, in the state it is shown in.
    void BringInFront(eFTUEOverlays overlay, eModals screen) {
        switch (screen) {
        case eModals::eNONE:
            if (overlay == eFTUEOverlays::eMainBase3) LaunchedMission();
            BackToTheHub();
            ShowBaseTab();
            return;
        case eModals::eSupplies_Summary:
            Store().setFtue_needs_enterFirstSupplies(true);
            Push(screen);
            if (overlay == eFTUEOverlays::eSupplies3 || overlay == eFTUEOverlays::eSupplies4)
                Modals().ModalFor(screen)->node()->GetComponent<Modal_Supplies_Status>()->AdjustForFTUEPhase(
                    eFTUEOverlays::eSupplies3);
            return;
        case eModals::eNewMission_Details:
        case eModals::eNewMission_TeamSelection: Modals().PushModalWithRecord(screen, OfferedMission()); break;
        case eModals::eNewMission_Accept: Modals().PushModalWithRecord(screen, StaffedMission()); break;
        case eModals::eMissionCombat: {
            auto mission = LaunchedMission();
            ArriveAll();
            Modals().PushModalWithRecord(screen, mission);
            break;
        }
        case eModals::eReplicator_Status:
            Modals().PushModalWithRecord(screen, ReplicatorDB::GetReplicatorBySlot(0));
            break;
        case eModals::eReplicator_Status_Schematic_Start:
            // As a player reaches it: a schematic tapped on the replicator screen.
            Modals().PushModalWithRecord(eModals::eReplicator_Status, ReplicatorDB::GetReplicatorBySlot(0));
            Advance(1.0);
            ASSERT_TRUE(Tap("SelectSchematic"));
            break;
        default: Modals().PushModal(screen); break;
        }
        // Until the screen has come in and dealt what it deals.
        Advance(3.0);
    }

    // One way out of the overlay in front, the more patient the more often it was tried:
    // its advance control; then what its cut-out opens on (not for one that only points);
    // then its close control; and a team on the road is given the time to arrive.
    bool LeaveOnce(eFTUEOverlays shown, int attempt) {
        if (CanTap("AdvanceFTUE")) return Tap("AdvanceFTUE");
        if (shown == eFTUEOverlays::eMainBase3 && attempt > 0) ArriveAll();
        Node* target = CutoutTarget();
        const bool points = DesignOf(shown).kind == FTUEOverlayLayout::Kind::ePointer;
        if (target && !points && attempt < 2) {
            TapAt(Centre(target), 0.6);
            return true;
        }
        if (CanTap("CloseFTUE")) return Tap("CloseFTUE");
        if (target) {
            TapAt(Centre(target), 0.6);
            return true;
        }
        return false;
    }
};

TEST_P(EveryOverlayTest, CanBeLeft) {
    const eFTUEOverlays overlay = GetParam();
    const auto& design = DesignOf(overlay);
    ASSERT_EQ(design.name, overlay) << "no design for " << EnumNameString(overlay);
    if (design.screen != eModals::eNONE && !Modals().ModalFor(design.screen))
        GTEST_SKIP() << EnumNameString(design.screen) << " is not in the game yet";
    SetNeeds({});
    BackToTheHub();
    BringInFront(overlay, design.screen);
    Tutorial().ShowFTUE(overlay);
    Advance(0.5);
    ASSERT_EQ(Shown(), overlay);

    std::string path = EnumNameString(overlay);
    eFTUEOverlays previous = eFTUEOverlays::eNONE;
    int tries = 0;
    for (int step = 0; step < 20; ++step) {
        if (Tutorial().bridging()) {
            Advance(2.0);
            continue;
        }
        const eFTUEOverlays shown = Shown();
        if (shown == eFTUEOverlays::eNONE) break;
        if (shown != previous) {
            if (previous != eFTUEOverlays::eNONE) path += " > " + EnumNameString(shown);
            tries = 0;
        }
        previous = shown;
        ASSERT_LT(tries, 4) << "stuck at " << path << " on " << Front();
        ASSERT_TRUE(LeaveOnce(shown, tries++)) << "no way out of " << path << " on " << Front();
        Advance(0.3);
    }
    EXPECT_EQ(Shown(), eFTUEOverlays::eNONE) << path;
    EXPECT_FALSE(TutorialTakesAnything()) << path;
}

INSTANTIATE_TEST_SUITE_P(Overlays, EveryOverlayTest, ::testing::ValuesIn(AllOverlays()),
                         [](const ::testing::TestParamInfo<eFTUEOverlays>& p) { return EnumNameString(p.param); });

} // namespace
} // namespace korvane::testing
