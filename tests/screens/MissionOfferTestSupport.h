#pragma once
// The mission offer screens and the pack reveal on the real game: a fresh camp (eight troops,
// three tools, ten supplies, mission "1" on offer) past its first-mission tutorial unless a
// test asks for it, with helpers that play the team selection as a player taps it.
#include <filesystem>
#include <functional>
#include <memory>

#include "ScreenFixture.h"

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "state/Player.h"
#include "ui/Modal.h"

namespace korvane::testing {

class MissionOfferFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Store().setFtue_needs_introAndFirstMissionLaunch(false);
    }

    // A new camp in the same data directory, as a player who deleted the game would get.
    void NewGame() {
        StopGame();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        StartGame();
        Store().setFtue_needs_introAndFirstMissionLaunch(false);
    }
    // The game goes away without saving, as when the system kills it; what the last finished
    // save holds is what the next launch finds.
    void KillGame() { engine.reset(); }

    template <class T>
    T* Body(eModals screen) {
        Modal* frame = Modals().ModalFor(screen);
        return frame ? frame->node()->GetComponent<T>() : nullptr;
    }
    std::shared_ptr<InstanceMission> FirstOffer() {
        auto offers = MissionDB::GetOfferedMissions();
        return offers.empty() ? nullptr : offers.front();
    }
    void OpenDetails(const std::shared_ptr<InstanceMission>& mission) {
        Push(eModals::eNewMission_Details, AsModalData(mission));
    }
    bool WaitFor(const std::function<bool()>& condition, double seconds = 3.0) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (condition()) return true;
            Advance(1.0 / 60.0);
        }
        return condition();
    }
    // From the briefing to a full team: the first leader dealt, then the first volunteers.
    bool ChooseLeader() {
        if (!WaitFor([this] { return CanTap("LeaderSelected"); })) return false;
        if (!Tap("LeaderSelected", 0.1)) return false;
        return WaitFor([this] { return CanTap("MemberSelected"); });
    }
    bool ChooseVolunteers(int n) {
        for (int i = 0; i < n; ++i)
            if (!Tap("MemberSelected", 0.3)) return false;
        return true;
    }
    // A team of five free troops sent on another mission (which needs no supplies).
    std::shared_ptr<InstanceMission> SendATeamAway() {
        auto other = MissionDB::FakeCreateAPossibleOfferedMission("1b");
        auto free = CardDB::GetAvailableTroops();
        for (int i = 0; i < other->requiredTroopsOnMission() && i < int(free.size()); ++i)
            other->AssignTroopToMission(free[size_t(i)]);
        MissionDB::AcceptMission(other);
        return other;
    }
};

} // namespace korvane::testing
