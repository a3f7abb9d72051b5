#pragma once
// The real game's mission screens (combat, debrief) on the hub's headless set-up, with
// stand-ins for the screens they open that another part of the game builds (the pack reveal,
// the story screen), so that a test sees what was pushed and with which record.
#include "HubFixture.h"

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "screens/mission/Modal_MissionCombat.h"
#include "screens/mission/Modal_MissionDebrief.h"
#include "shell/driver/UiInspector.h"
#include "state/Player.h"
#include "ui/Modal.h"
#include "ui/cards/CombatCardController.h"

namespace korvane::testing {

class MissionFixture : public HubFixture {
public:
    // A troop for a team: a catalogue card at a rank, with a tool of a rank or none.
    struct Member {
        std::string card;
        int rank = 0;
        int toolRank = -1;
    };

protected:
    void OpenGame() {
        OpenHubWith({eModals::eUnwrapCards, eModals::ePresentStory});
        // A player past the tutorial's first combat (its limits have a test of their own), or
        // one who has launched the first mission and has its fight ahead.
        if (pastFirstCombat) {
            store().setFtue_needs_enterFirstCombat(false);
        } else {
            store().setFtue_BypassAll(false);
            store().setFtue_needs_introAndFirstMissionLaunch(false);
            store().setFtue_needs_enterFirstCombat(true);
        }
    }
    bool pastFirstCombat = true;

    // An offer of the catalogue mission with exactly this team (slot 0 first), launched and
    // brought to the end of its travel.
    std::shared_ptr<InstanceMission> ReadyMission(const std::string& key, const std::vector<Member>& team) {
        auto mission = MissionDB::FakeCreateAPossibleOfferedMission(key);
        if (!mission) return nullptr;
        for (const Member& m : team) {
            auto troop = CardDB::GetBaseCard(m.card)->CreateInstanceCard(m.rank);
            CardDB::AddToMyCards_alive(troop);
            mission->AssignTroopToMission(troop);
            if (m.toolRank >= 0) {
                auto tool = CardDB::GetBaseCard("tool_rebar_club")->CreateInstanceCard(m.toolRank);
                CardDB::AddToMyCards_alive(tool);
                mission->AssignToolToTroop(tool, troop);
            }
        }
        store().setThePlayer_supplies(store().thePlayer_supplies() + mission->requiredSupplies());
        MissionDB::AcceptMission(mission);
        clock->clock().JumpWallClock(mission->fullAdjustedTravelTime() + TimeSpan::FromSeconds(1));
        EXPECT_EQ(mission->missionState(), MissionState::eReadyForAction);
        return mission;
    }

    template <class T>
    T* Body(eModals m) const {
        Modal* frame = modals()->ModalFor(m);
        return frame ? frame->node()->GetComponent<T>() : nullptr;
    }
    Modal_MissionCombat* combat() const { return Body<Modal_MissionCombat>(eModals::eMissionCombat); }
    Modal_MissionDebrief* debrief() const { return Body<Modal_MissionDebrief>(eModals::eMission_Debrief); }

    // Opens the combat and lets the cards be dealt.
    void OpenCombat(const std::shared_ptr<InstanceMission>& mission) {
        modals()->PushModalWithRecord(eModals::eMissionCombat, mission);
        ASSERT_TRUE(engine->RunUntil(
            [this] {
                auto* c = combat();
                return c && c->combat() && c->combat()->combatPhase() == eCombatPhases::eWaitingForSelections;
            },
            1200))
            << "the deal never ended";
        Advance(0.3);
    }

    void TapView(const Ref<CombatCardController>& view) {
        ASSERT_TRUE(view) << "no such card";
        engine->input().TapNode(view->node());
        Frames(1);
    }
    // The first control of that name a touch would reach and use, as the script driver taps.
    bool TapUsable(const std::string& name) {
        for (auto& c : UiInspector(*engine).ControlsNamed(name))
            if (c.usable && c.reached) {
                engine->input().Tap(c.centre);
                Frames(1);
                return true;
            }
        return false;
    }
    // One order as a player gives it: the troop, then the machine; or back to the hand (-1):
    // the hand's label when it shows, else the troop itself once more.
    void Order(int troop, int machine) {
        TapView(combat()->troopViews()[size_t(troop)]);
        Advance(0.5);
        if (machine >= 0) TapView(combat()->korvaneViews()[size_t(machine)]);
        else if (!TapUsable("SelectedHand")) TapView(combat()->troopViews()[size_t(troop)]);
        Advance(0.5);
    }
    // The fight button, then the fight played out to its outcome.
    void Fight() {
        ASSERT_TRUE(TapUsable("SelectCombat"));
        ASSERT_TRUE(engine->RunUntil([this] { return combat()->outcomeShown(); }, 60 * 120)) << "the fight never ended";
        Advance(0.5);
    }

    // The game goes away and is launched again on the same save: quit as a player quits (it
    // saves), or killed (nothing more is written).
    void Relaunch(bool killed) {
        if (!killed) engine->NotifyApplicationQuit();
        engine.reset();
        screens.clear();
        JSON_Loader::ResetAllCatalogues();
        ReplicatorDB::ResetForTests();
        StartEngine();
        OpenGame();
    }

    int64_t Kills() { return Player::Current().korvanesKilled(); }
    int64_t Completed() { return Player::Current().missionsCompleted(); }
};

} // namespace korvane::testing
