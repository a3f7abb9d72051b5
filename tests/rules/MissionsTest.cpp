/*
 * Follows missions through their whole life: offer, staffing, launch, travel, resolution, debrief
 * and saved form. Launching charges supplies, marks the team's cards as occupied, draws the
 * machines and starts the travel timer. Arrival is worked out when the state is asked for, so
 * tests move the clock and then read it. A resolution records the results and frees the cards, and
 * the debrief then offers the missions that the result unlocks. The last tests damage the saved
 * text and check that the rest of the save still loads.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MissionTestSupport.h"
#include "core/LogCapture.h"
#include "core/Utility_JSON.h"
#include "rules/InstanceCard.h"

using namespace korvane;
using namespace korvane::test;

namespace {

class MissionsTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        // The missions cover a win with two unlocks (m100), a win with one (calm), and three ways
        // to have no combat: none, an empty name and an unknown recipe. The mission lost_a stands
        // in no unlock list, so it turns up just where a test offers it.
        LoadMissionCatalogue({MissionLine("m100", 100, "combat_three", "won_a, won_b", ""),
                              MissionLine("calm", 30, "none", "won_a"), MissionLine("blank", 30, ""),
                              MissionLine("misspelt", 30, "no_such_recipe"), MissionLine("won_a", 10, "none"),
                              MissionLine("won_b", 10, "combat_one"), MissionLine("lost_a", 10, "none")});
    }

    // Uses a non-fatal check because the fatal ones cannot be used in a function that returns a
    // value.
    std::shared_ptr<InstanceMission> Offer(const std::string& key) {
        auto m = MissionDB::FakeCreateAPossibleOfferedMission(key);
        EXPECT_NE(m, nullptr) << key;
        return m;
    }

    // Launches a staffed offer of `key` and returns it with its team.
    std::shared_ptr<InstanceMission> Launch(const std::string& key,
                                            std::vector<std::shared_ptr<InstanceCard>>* team = nullptr) {
        // Each call makes a new instance and five new troops, so launches in one test do not
        // compete for the same cards. The team is put on before acceptance because the launch
        // occupies it and takes the travel time from it.
        auto m = Offer(key);
        auto cards = StaffDefault(*m);
        if (team) *team = cards;
        MissionDB::AcceptMission(m);
        return m;
    }
};

// ---- Travel time ---------------------------------------------------------------------------

struct TravelCase {
    const char* name;
    std::vector<const char*> team;  // catalogue cards; "" leaves the slot empty
    int64_t expectedTicks;
};

TEST_F(MissionsTest, AdjustedTravelTimeAveragesTheSuitsInSinglePrecision) {
    const TimeSpan hundredMinutes(100 * kTicksPerMinute);
    // 100 minutes * 60 seconds * 10,000,000 ticks = 60,000,000,000.
    ASSERT_EQ(hundredMinutes.ticks, 60'000'000'000LL);
    // An empty slot counts as a factor of 1, so a single Support troop gives 0.9 over five slots
    // and shortens the trip. The single-precision factor lies just below the decimal one and the
    // fraction of a tick is cut off: for 1.05 the product is about 62,999,997,138.98 and becomes
    // 62,999,997,138. Working in double precision, or rounding, would change these values. A list
    // without slots returns the base time, where an average would divide by zero.
    const std::vector<TravelCase> cases = {
        // Tank, Tank, Support, Melee, Ranged: 1.15 held as 1.149999976..., a little under 115 minutes.
        {"mixed team", {"sergeant", "bruiser", "medic", "brawler", "rifleman"}, 68'999'998'569LL},
        // One Ranged and four empty slots: (1.25 + 4) / 5.
        {"one ranged", {"rifleman", "", "", "", ""}, 62'999'997'138LL},
        {"one support", {"", "medic", "", "", ""}, 53'999'998'569LL},
        {"all empty", {"", "", "", "", ""}, 60'000'000'000LL},
        {"no slots", {}, 60'000'000'000LL},
    };
    for (const auto& c : cases) {
        std::vector<Guid> keys;
        std::vector<std::shared_ptr<InstanceCard>> views;
        for (const char* base : c.team) {
            // An empty slot is an invalid key in one list and a null pointer in the other; the two
            // overloads must treat them alike.
            auto card = std::string(base).empty() ? nullptr : GiveAlive(base, 5);
            keys.push_back(card ? card->key() : Utility::kINVALID_UID);
            views.push_back(card);
        }
        EXPECT_EQ(InstanceMission::CalculateAdjustedBaseTravelTime(hundredMinutes, keys).ticks, c.expectedTicks)
            << c.name;
        EXPECT_EQ(InstanceMission::CalculateAdjustedBaseTravelTime(hundredMinutes, views).ticks, c.expectedTicks)
            << c.name << " (card list)";
    }
}

TEST_F(MissionsTest, TheMissionsOwnTeamSetsItsTravelAtLaunch) {
    auto m = Offer("m100");
    auto team = StaffDefault(*m);
    EXPECT_EQ(m->fullAdjustedTravelTime(), TimeSpan(100 * kTicksPerMinute)) << "before launch: the base time";
    // The same value as in the table although these troops have rank 3 and those rank 5: rank does
    // not enter into it.
    EXPECT_EQ(m->adjustedBaseTravelTime().ticks, 68'999'998'569LL);
    // The test clock stands still between this reading and the launch, so the start time can be
    // compared exactly.
    DateTime launchedAt = Utility_Timers::TimeNow();
    MissionDB::AcceptMission(m);
    EXPECT_EQ(m->travellingSpan().startTime(), launchedAt);
    // From the launch on, the full time is the one set by the team. Nothing has elapsed, so the
    // remaining time is equal to it.
    EXPECT_EQ(m->fullAdjustedTravelTime().ticks, 68'999'998'569LL);
    EXPECT_EQ(m->travelTimeRemaining().ticks, 68'999'998'569LL);
}

// ---- Launch ------------------------------------------------------------------------------

TEST_F(MissionsTest, LaunchSpendsSuppliesOccupiesTheTeamAndMeetsTwoOfThreeMachines) {
    // Enough for two missions of 5 supplies with 2 left over, so the third launch below runs
    // short.
    Player::Current().setSupplies(12);
    auto m = Offer("m100");
    auto team = StaffDefault(*m);
    auto tool = GiveAlive("pipe");
    // The tool goes to a troop, not to the mission, yet the launch must occupy it as well.
    m->AssignToolToTroop(tool, team[2]);
    ASSERT_TRUE(m->missionFullyStaffed());
    MissionDB::AcceptMission(m);

    EXPECT_EQ(Player::Current().supplies(), 7);
    EXPECT_EQ(m->storedMissionState(), MissionState::eTravelling);
    for (const auto& card : team) EXPECT_TRUE(card->occupied());
    EXPECT_TRUE(tool->occupied());
    // The team is all the troops there are, so none is left to send.
    EXPECT_TRUE(CardDB::GetAvailableTroops().empty());

    // The recipe draws three machines: all move to the Ashgrid collection, two are met.
    EXPECT_EQ(CardDB::ashgridCards()->size(), 3u);
    // The drawn machines must not stay behind among the unrevealed cards, where new cards could be
    // taken for rewards.
    EXPECT_EQ(CardDB::unrevealedCards()->size(), 0u);
    ASSERT_EQ(m->ashgridCount(), 2);
    // One entry for each machine met. These zeros are starting values and count as no kills, since
    // kills are taken from the result of the combat.
    EXPECT_EQ(m->missionAshgridResults(), std::vector<int32_t>({0, 0}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(m->GetAshgridBySlot(i), nullptr);
        EXPECT_EQ(m->GetAshgridBySlot(i)->cardtype(), CardType::Ashgrid);
    }
    // A slot past the two that are met gives null, though a third machine exists in the
    // collection.
    EXPECT_EQ(m->GetAshgridBySlot(2), nullptr);
    int unmet = 0;
    for (const auto& e : *CardDB::ashgridCards())
        if (std::find(m->ashgridToEncounter().begin(), m->ashgridToEncounter().end(), e.first) ==
            m->ashgridToEncounter().end())
            ++unmet;
    EXPECT_EQ(unmet, 1) << "the third machine stays in the collection, not met";

    // Launching again changes nothing.
    const auto met = m->ashgridToEncounter();
    MissionDB::AcceptMission(m);
    EXPECT_EQ(Player::Current().supplies(), 7);
    EXPECT_EQ(m->ashgridToEncounter(), met);
    // The first launch has number 1, and the repeated call must not draw a new number.
    EXPECT_EQ(m->missionLaunchOrder(), 1);
    EXPECT_EQ(CardDB::ashgridCards()->size(), 3u);

    // Supplies never go below zero.
    auto second = Offer("calm");
    // The first team is still away, so new troops are made. The charge is 7 - 5 = 2.
    Staff(*second, {{"brawler", 1}, {"brawler", 2}, {"brawler", 3}, {"brawler", 4}, {"brawler", 5}});
    MissionDB::AcceptMission(second);
    EXPECT_EQ(Player::Current().supplies(), 2);
    auto third = Offer("calm");
    Staff(*third, {{"medic", 1}, {"medic", 2}, {"medic", 3}, {"medic", 4}, {"medic", 5}});
    // 2 - 5 would be -3 and is held at 0. Accepting a mission does not itself refuse for want of
    // supplies; that question belongs to the launch check.
    MissionDB::AcceptMission(third);
    EXPECT_EQ(Player::Current().supplies(), 0);
}

// All three catalogue entries must end alike: no machines, then a win in which the whole team
// survives.
TEST_F(MissionsTest, NoCombatKeyMeansNoMachinesAndAResolutionWithoutCombat) {
    for (const char* key : {"calm", "blank", "misspelt"}) {
        std::vector<std::shared_ptr<InstanceCard>> team;
        // Read in each round, because the player's count goes on growing through the loop.
        int64_t completedBefore = Player::Current().missionsCompleted();
        auto m = Launch(key, &team);
        EXPECT_EQ(m->ashgridCount(), 0) << key;
        EXPECT_TRUE(m->missionAshgridResults().empty()) << key;
        Arrive(*m);
        ASSERT_EQ(m->missionState(), MissionState::eReadyForAction) << key;
        m->UpdateForNoCombat();
        EXPECT_EQ(m->storedMissionState(), MissionState::eReadyForDebrief) << key;
        EXPECT_EQ(m->missionTeamResult(), MissionTeamResult::eWon) << key;
        EXPECT_EQ(Player::Current().missionsCompleted(), completedBefore + 1) << key;
        for (auto r : m->missionIndividualResults()) EXPECT_EQ(r, MissionIndividualResult::eSurvived) << key;
        // The resolution, not the debrief, sets the team free.
        for (const auto& card : team) EXPECT_FALSE(card->occupied()) << key;
    }
}

TEST_F(MissionsTest, TravelEndsOnlyWhenTheStateIsRead) {
    auto m = Launch("calm");
    _clock->Advance(TimeSpan(10 * kTicksPerMinute));
    // 10 of the 30 minutes have passed, so reading the state changes nothing yet.
    EXPECT_EQ(m->missionState(), MissionState::eTravelling);
    Arrive(*m);
    // Clears the dirty flag, to show that it is the later read of the state that sets it.
    store().DataSaved();
    EXPECT_EQ(m->storedMissionState(), MissionState::eTravelling) << "nothing polls missions";
    // Listed under way both before and after the state moves on.
    ASSERT_EQ(MissionDB::GetInProgressMissions().size(), 1u);
    // Listing the missions looks at the stored state and does not move it on, even though the time
    // is up.
    EXPECT_EQ(m->storedMissionState(), MissionState::eTravelling);
    EXPECT_FALSE(store().userDataDirty());
    EXPECT_EQ(m->missionState(), MissionState::eReadyForAction);
    EXPECT_TRUE(store().userDataDirty()) << "the move is saved with the next save";
    EXPECT_EQ(MissionDB::GetInProgressMissions().size(), 1u);
    EXPECT_TRUE(MissionDB::GetOfferedMissions().empty());
}

// With no usable timer the travel could not end, and the team would stay occupied. Such a mission
// therefore counts as arrived on the next read.
TEST_F(MissionsTest, ATravellingMissionWhoseTimerDidNotReadArrivesInsteadOfKeepingItsTeam) {
    auto m = Launch("m100");
    std::string text = m->ToJSON();
    const std::string from = "\"travellingSpan\":";
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    // The range is cut from its key up to the next key, which relies on troopsOnMission being
    // written directly after it.
    size_t end = text.find(",\"troopsOnMission\"", at);
    text.replace(at, end - at, from + "\"?\"");
    auto damaged = InstanceMission::FromJSON(text);
    ASSERT_NE(damaged, nullptr) << "an unreadable range reads as unset";
    EXPECT_EQ(damaged->storedMissionState(), MissionState::eTravelling);
    EXPECT_EQ(damaged->missionState(), MissionState::eReadyForAction);

    // A mission on offer keeps its unstarted timer and stays offered.
    auto offered = Offer("m100");
    // This timer is unstarted as well, so the stored state has to decide first whether a missing
    // timer means arrival.
    EXPECT_EQ(offered->travellingSpan().progressState(), TimeRangeState::eStartUnscheduled);
    EXPECT_EQ(offered->missionState(), MissionState::eOffered);
}

// Launch numbers come from a counter that belongs to the run, while each mission saves the number
// it was given.
TEST_F(MissionsTest, LaunchOrderStartsAgainAtOneInANewRun) {
    auto first = Launch("calm");
    auto second = Launch("calm");
    EXPECT_EQ(first->missionLaunchOrder(), 1);
    EXPECT_EQ(second->missionLaunchOrder(), 2);
    for (int i = 0; i < 5; ++i) Launch("calm");
    // The reload builds new mission objects, so they are looked up by key below; the pointers held
    // from before would show old data.
    ReloadStore();
    ASSERT_NE(MissionDB::GetInstanceMission(first->key()), nullptr);
    EXPECT_EQ(MissionDB::GetInstanceMission(second->key())->missionLaunchOrder(), 2) << "saved numbers are kept";

    InstanceMission::ResetNextMissionLaunchOrder();  // what a restart does
    auto afterRestart = Launch("calm");
    // Numbers may therefore repeat: the very first mission also has number 1.
    EXPECT_EQ(afterRestart->missionLaunchOrder(), 1);
    // Missions under way are listed in offer order, not launch order.
    auto underWay = MissionDB::GetInProgressMissions();
    // Seven launches before the restart and one after it. The last one comes at the end although
    // its number is 1, so the number cannot serve to sort this list.
    ASSERT_EQ(underWay.size(), 8u);
    EXPECT_EQ(underWay.back()->key(), afterRestart->key());
}

TEST_F(MissionsTest, DebugSkipBringsEveryTravellingMissionInThreeSeconds) {
    auto travelling = Launch("m100");
    auto offered = Offer("calm");
    // Without a key the database picks the mission itself, and it must still be connected to a
    // catalogue record.
    auto random = MissionDB::FakeCreateAPossibleOfferedMission();
    ASSERT_NE(random, nullptr);
    EXPECT_NE(random->baseMission(), nullptr);
    EXPECT_EQ(random->storedMissionState(), MissionState::eOffered);

    _clock->AdvanceSeconds(60);  // under way, not just launched
    MissionDB::DebugSkipTravelTime();
    // The remaining time is set to 3 seconds from now, whatever has already elapsed. An offered
    // mission has no running trip and is left alone.
    EXPECT_EQ(travelling->travelTimeRemaining(), TimeSpan(3 * kTicksPerSecond));
    EXPECT_EQ(offered->missionState(), MissionState::eOffered);
    _clock->AdvanceSeconds(3);
    EXPECT_EQ(travelling->missionState(), MissionState::eReadyForAction);
    EXPECT_TRUE(travelling->ToJSON().find("\"missionState\":\"eReadyForAction\"") != std::string::npos);
}

// ---- Resolution after combat -------------------------------------------------------------

struct KillCase {
    // Hit points left for each machine met, in slot order.
    std::vector<int> remaining;
    int64_t kills;
};

// Hit points at or below zero count as a kill, so {0, -3} makes two and {4, 5} none. Values below
// zero are stored as they come, not raised to zero.
TEST_F(MissionsTest, CombatResultsAreRecordedAndEachMachineAtZeroOrLessIsAKill) {
    const std::vector<KillCase> cases = {{{0, 5}, 1}, {{0, -3}, 2}, {{4, 5}, 0}, {{-1, 0}, 2}};
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<InstanceCard>> team;
        auto m = Offer("m100");
        team = StaffDefault(*m);
        auto tool = GiveAlive("pipe");
        m->AssignToolToTroop(tool, team[1]);
        MissionDB::AcceptMission(m);
        Arrive(*m);
        ASSERT_EQ(m->missionState(), MissionState::eReadyForAction);
        int64_t killsBefore = Player::Current().korvanesKilled();

        // A key that is on no team; naming it among the dead must have no effect.
        Guid stranger = Utility::GetNewUID();
        // The lists are the killed, those who retreated and the machines' hit points. A team
        // member in neither of the first two is recorded as a survivor.
        m->UpdateForCompletedCombat({team[1]->key(), stranger}, {team[3]->key(), team[4]->key()}, c.remaining,
                                    MissionTeamResult::eLost);

        EXPECT_EQ(Player::Current().korvanesKilled(), killsBefore + c.kills);
        EXPECT_EQ(m->missionAshgridResults(), std::vector<int32_t>(c.remaining.begin(), c.remaining.end()));
        EXPECT_EQ(m->missionTeamResult(), MissionTeamResult::eLost);
        EXPECT_EQ(m->storedMissionState(), MissionState::eReadyForDebrief);
        // Results stand in slot order whatever the order of the lists passed in: slot 1 was
        // killed, 3 and 4 retreated.
        EXPECT_EQ(m->missionIndividualResults(),
                  std::vector<MissionIndividualResult>(
                      {MissionIndividualResult::eSurvived, MissionIndividualResult::eKilled,
                       MissionIndividualResult::eSurvived, MissionIndividualResult::eRetreated,
                       MissionIndividualResult::eRetreated}));
        // The dead troop and its tool are demolished; everyone is free again.
        EXPECT_TRUE(team[1]->demolished());
        EXPECT_TRUE(tool->demolished());
        EXPECT_TRUE(CardDB::myCards_demolished()->ContainsKey(team[1]->key()));
        EXPECT_TRUE(CardDB::myCards_demolished()->ContainsKey(tool->key()));
        EXPECT_FALSE(CardDB::myCards_alive()->ContainsKey(team[1]->key()));
        // This takes in the dead troop as well: a demolished card must not stay marked as away.
        for (const auto& card : team) EXPECT_FALSE(card->occupied());
        EXPECT_FALSE(tool->occupied());
    }
}

TEST_F(MissionsTest, AResolvedMissionIsNotResolvedOrDebriefedTwice) {
    std::vector<std::shared_ptr<InstanceCard>> team;
    auto early = Launch("won_b", &team);
    LogCapture log;
    // A resolution during the trip is refused with a warning and leaves both the state and the
    // team alone.
    early->UpdateForNoCombat();  // still travelling
    EXPECT_EQ(early->storedMissionState(), MissionState::eTravelling);
    EXPECT_TRUE(team[0]->occupied());
    EXPECT_TRUE(log.HasWarningContaining("UpdateForNoCombat ignored"));

    Arrive(*early);
    int64_t completed = Player::Current().missionsCompleted();
    int64_t kills = Player::Current().korvanesKilled();
    // Nothing has read the state since the arrival, so the resolution itself must notice that the
    // trip is over.
    early->UpdateForCompletedCombat({}, {}, {0}, MissionTeamResult::eWon);
    // This second call names a different result, a dead troop and another kill. If it were taken,
    // the counts and the demolished card below would show it.
    early->UpdateForCompletedCombat({team[0]->key()}, {}, {0}, MissionTeamResult::eLost);
    early->UpdateForNoCombat();
    EXPECT_EQ(Player::Current().missionsCompleted(), completed + 1);
    EXPECT_EQ(Player::Current().korvanesKilled(), kills + 1);
    EXPECT_EQ(early->missionTeamResult(), MissionTeamResult::eWon);
    EXPECT_FALSE(team[0]->demolished());

    size_t before = MissionDB::allInstanceMissions()->size();
    early->UpdateForCompletedDebrief();
    // The first call has moved the state to finished, so the second one finds nothing to do.
    early->UpdateForCompletedDebrief();
    EXPECT_EQ(MissionDB::allInstanceMissions()->size(), before) << "won_b unlocks nothing";
    EXPECT_EQ(early->storedMissionState(), MissionState::eFinished);
    auto winner = Launch("calm");
    Arrive(*winner);
    winner->UpdateForNoCombat();
    winner->UpdateForCompletedDebrief();
    winner->UpdateForCompletedDebrief();
    // The two new instances are calm itself and the won_a it unlocks. A second debrief that
    // counted would make it three.
    EXPECT_EQ(MissionDB::allInstanceMissions()->size(), before + 2) << "calm's unlock offered once";
}

// ---- Debrief and offers ------------------------------------------------------------------

TEST_F(MissionsTest, DebriefOffersTheUnlocksOfTheWinOrTheLoss) {
    // Offered before the debrief, to show where the unlocked missions are placed in the list.
    auto waiting = Offer("lost_a");
    auto m = Launch("m100");
    Arrive(*m);
    ASSERT_EQ(m->missionState(), MissionState::eReadyForAction);
    m->UpdateForCompletedCombat({}, {}, {0, 0}, MissionTeamResult::eWon);
    m->UpdateForCompletedDebrief();
    EXPECT_EQ(m->storedMissionState(), MissionState::eFinished);

    auto offered = MissionDB::GetOfferedMissions();
    // The waiting one plus two unlocks: the text "won_a, won_b" is split at the comma and the
    // space is dropped.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0]->key(), waiting->key()) << "new offers come after the existing ones";
    EXPECT_EQ(offered[1]->connectedBaseMission(), "won_a");
    EXPECT_EQ(offered[2]->connectedBaseMission(), "won_b");
    EXPECT_TRUE(MissionDB::GetInProgressMissions().empty()) << "finished missions are listed nowhere";
    EXPECT_TRUE(MissionDB::InstanceMissionExists(m->key())) << "but stay in the collection";

    // A loss with an empty failure list offers nothing.
    auto lost = Launch("won_a");
    Arrive(*lost);
    ASSERT_EQ(lost->missionState(), MissionState::eReadyForAction);
    // The mission met no machines, so the list of hit points is empty and the loss is given
    // directly.
    lost->UpdateForCompletedCombat({}, {}, {}, MissionTeamResult::eLost);
    size_t before = MissionDB::allInstanceMissions()->size();
    lost->UpdateForCompletedDebrief();
    EXPECT_EQ(MissionDB::allInstanceMissions()->size(), before);
}

TEST_F(MissionsTest, OfferingTheSameMissionTwiceGivesTwoInstances) {
    auto a = Offer("calm");
    auto b = Offer("calm");
    // The key belongs to the instance, so code that needs one particular mission cannot go by its
    // catalogue id.
    EXPECT_NE(a->key(), b->key());
    EXPECT_EQ(MissionDB::GetOfferedMissions().size(), 2u);
    EXPECT_EQ(a->storedMissionState(), MissionState::eOffered);
    EXPECT_EQ(a->missionState(), MissionState::eOffered) << "a zero offer time never expires";

    LogCapture log;
    // An unknown id gives null and a warning, and adds nothing to the collection.
    EXPECT_EQ(MissionDB::FakeCreateAPossibleOfferedMission("nope"), nullptr);
    EXPECT_TRUE(log.HasWarningContaining("nope"));
    EXPECT_EQ(MissionDB::allInstanceMissions()->size(), 2u);
}

// ---- Team assignment ---------------------------------------------------------------------

TEST_F(MissionsTest, TeamAssignmentNeverFailsLoudlyAndChangesNothingWhenRefused) {
    auto m = Offer("calm");
    auto team = StaffDefault(*m);
    auto extra = GiveAlive("brawler");
    auto tool = GiveAlive("pipe");
    auto secondTool = GiveAlive("pipe");
    // A copy taken before the refused calls, as the mission's own list may change in place.
    const auto troopsBefore = m->troopsOnMission();

    m->AssignTroopToMission(extra);  // full team
    m->AssignTroopToMission(team[0]);  // already on it
    m->AssignTroopToMission(tool);  // not a troop
    EXPECT_EQ(m->troopsOnMission(), troopsBefore);
    EXPECT_FALSE(m->IsTroopOnMission(*extra));

    m->AssignToolToTroop(tool, extra);  // troop not on the mission
    m->AssignToolToTroop(team[0], team[1]);  // not a tool
    // Tools lie in a list parallel to the troops, with an invalid key where a troop has none.
    EXPECT_EQ(m->toolsAssignedToTroops(), std::vector<Guid>(5, Utility::kINVALID_UID));
    m->AssignToolToTroop(tool, team[3]);
    m->AssignToolToTroop(tool, team[4]);  // already on the mission
    m->AssignToolToTroop(secondTool, team[3]);  // replaces the first in that slot
    // One slot holds one tool. The second takes the place of the first, while a tool already on
    // the mission cannot be given to another troop.
    EXPECT_EQ(m->toolsAssignedToTroops()[3], secondTool->key());
    EXPECT_EQ(m->toolsAssignedToTroops()[4], Utility::kINVALID_UID);
    EXPECT_EQ(m->GetToolBySlot(3), secondTool);
    // A slot number past the team gives null instead of reading beyond the list.
    EXPECT_EQ(m->GetToolBySlot(9), nullptr);

    m->ClearTeamMembers();
    EXPECT_EQ(m->troopsOnMissionCount(), 0);
    EXPECT_FALSE(m->missionFullyStaffed());
    m->AssignTroopToMission(extra);
    // Clearing really empties the slots: the troop refused above is now accepted, and lands in the
    // first one.
    EXPECT_EQ(m->troopsOnMission()[0], extra->key()) << "the first free slot, from slot 0";
}

// A save can outlive a catalogue entry. The mission must still load and finish, so each value
// taken from the catalogue has a neutral fallback.
TEST_F(MissionsTest, AMissionWhoseCatalogueRecordIsGoneUsesFallbacks) {
    auto m = Offer("calm");
    std::string text = m->ToJSON();
    std::string needle = "\"connectedBaseMission\":\"calm\"";
    ASSERT_NE(text.find(needle), std::string::npos);
    text.replace(text.find(needle), needle.size(), "\"connectedBaseMission\":\"retired\"");
    const std::string state = "\"missionState\":\"eOffered\"";
    ASSERT_NE(text.find(state), std::string::npos);
    // The state is edited too, so that the debrief can run without a launch, which would need the
    // catalogue record.
    text.replace(text.find(state), state.size(), "\"missionState\":\"eReadyForDebrief\"");
    auto orphan = InstanceMission::FromJSON(text);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->baseMission(), nullptr);
    EXPECT_EQ(orphan->missionType(), MissionType::Combat);
    EXPECT_EQ(orphan->title(), "");
    EXPECT_EQ(orphan->requiredSupplies(), 0);
    EXPECT_EQ(orphan->requiredTroopsOnMission(), 0);
    EXPECT_EQ(orphan->baseTravelTime(), TimeSpan::Zero());
    EXPECT_EQ(orphan->rewardPackConfigKey(), "");
    size_t before = MissionDB::allInstanceMissions()->size();
    orphan->UpdateForCompletedDebrief();
    // The mission finishes although there is no list of unlocks to read, so it does not stay stuck
    // in the save.
    EXPECT_EQ(orphan->storedMissionState(), MissionState::eFinished);
    EXPECT_EQ(MissionDB::allInstanceMissions()->size(), before) << "no unlocks";
}

// ---- Saved form --------------------------------------------------------------------------

TEST_F(MissionsTest, SavedFormKeepsEveryFieldInItsKeyOrder) {
    std::vector<std::shared_ptr<InstanceCard>> team;
    auto m = Launch("m100", &team);
    Arrive(*m);
    ASSERT_EQ(m->missionState(), MissionState::eReadyForAction);
    // One dead, one retreated and one machine down give the three result lists values that differ
    // from slot to slot.
    m->UpdateForCompletedCombat({team[0]->key()}, {team[4]->key()}, {0, 7}, MissionTeamResult::eLost);

    const std::string text = m->ToJSON();
    // Parsing and dumping again gives the same text, which shows that it is valid JSON as well as
    // compact.
    EXPECT_EQ(Json::parse(text).dump(), text) << "written without white space";
    const char* order[] = {"\"key\":", "\"connectedBaseMission\":", "\"missionLaunchOrder\":", "\"missionState\":",
                           "\"offerSpan\":", "\"travellingSpan\":", "\"troopsOnMission\":",
                           "\"toolsAssignedToTroops\":", "\"ashgridToEncounter\":", "\"missionTeamResult\":",
                           "\"missionIndividualResults\":", "\"missionAshgridResults\":"};
    size_t at = 0;
    for (const char* k : order) {
        // The search starts at the previous key, so a key that is present but written too early is
        // not found.
        size_t found = text.find(k, at);
        ASSERT_NE(found, std::string::npos) << k;
        at = found;
    }
    EXPECT_NE(text.find("\"missionState\":\"eReadyForDebrief\""), std::string::npos);
    EXPECT_NE(text.find("\"missionIndividualResults\":[\"eKilled\",\"eSurvived\",\"eSurvived\",\"eSurvived\","
                        "\"eRetreated\"]"),
              std::string::npos);
    EXPECT_NE(text.find("\"missionAshgridResults\":[0,7]"), std::string::npos);

    auto back = InstanceMission::FromJSON(text);
    ASSERT_NE(back, nullptr);
    // Compared as text, so a field that was written but not read back would show up.
    EXPECT_EQ(back->ToJSON(), text);
    EXPECT_EQ(back->storedMissionState(), MissionState::eReadyForDebrief);
    EXPECT_EQ(back->ashgridToEncounter(), m->ashgridToEncounter());
    EXPECT_EQ(back->travellingSpan().startTime(), m->travellingSpan().startTime());
}

// Describes one edit of the saved text: the first occurrence of from is replaced by to.
struct DamagedMission {
    const char* name;
    std::string from;
    std::string to;
};

TEST_F(MissionsTest, ADamagedSavedMissionIsDroppedAndTheOthersLoad) {
    // The edits leave valid JSON, so it is the mission's own checks that must refuse them. Where a
    // list is replaced, the rest of the old list is moved under a spare key to keep the brackets
    // matched. 4294967296 is 2 to the power of 32: a whole number in JSON, but too large for a
    // 32-bit hit point value.
    const std::vector<DamagedMission> cases = {
        {"state as a number", "\"missionState\":\"eOffered\"", "\"missionState\":4"},
        {"unknown state", "\"missionState\":\"eOffered\"", "\"missionState\":\"eLost\""},
        {"missing key", "\"missionLaunchOrder\":0,", ""},
        {"troops not an array", "\"troopsOnMission\":[", "\"troopsOnMission\":{\"a\":[1]},\"x\":["},
        {"bad troop key", "\"troopsOnMission\":[\"", "\"troopsOnMission\":[\"zz"},
        {"result not a member", "\"missionTeamResult\":\"eUndetermined\"", "\"missionTeamResult\":\"eDraw\""},
        {"hit points as text", "\"missionAshgridResults\":[]", "\"missionAshgridResults\":[\"5\"]"},
        {"hit points beyond 32 bits", "\"missionAshgridResults\":[]", "\"missionAshgridResults\":[4294967296]"},
        {"individual results not an array", "\"missionIndividualResults\":[",
         "\"missionIndividualResults\":\"x\",\"y\":["},
    };
    for (const auto& c : cases) {
        auto damaged = Offer("calm");
        std::string text = damaged->ToJSON();
        // Makes sure that the edit has something to act on, since a changed format would otherwise
        // leave the text undamaged.
        ASSERT_NE(text.find(c.from), std::string::npos) << c.name;
        text.replace(text.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(InstanceMission::FromJSON(text), nullptr) << c.name;

        // The same damage inside a save: that mission is dropped, the others load.
        auto kept = Offer("calm");
        std::string save = store().SitDownUserData();
        // A mission stands in the save as a JSON string whose separators are escaped. Both texts
        // go through the same two steps, or the good one would not be found and the bad one could
        // break the save around it.
        std::string good = Utility_JSON::WriteJSONString(damaged->ToJSON());
        std::string bad = Utility_JSON::WriteJSONString(text);
        std::string escapedGood = UserData::EscapeNonSeperators(good, UserData::seperators);
        ASSERT_NE(save.find(escapedGood), std::string::npos) << c.name;
        save.replace(save.find(escapedGood), escapedGood.size(), UserData::EscapeNonSeperators(bad, UserData::seperators));
        std::string failure;
        // One bad mission must not fail the load as a whole.
        ASSERT_TRUE(store().StandUpUserData(save, &failure)) << c.name << " : " << failure;
        EXPECT_EQ(MissionDB::GetInstanceMission(damaged->key()), nullptr) << c.name;
        EXPECT_NE(MissionDB::GetInstanceMission(kept->key()), nullptr) << c.name;
    }
}

// A launched mission dropped at load (here for a malformed machine id) would keep its five
// troops and its tool away for good: cards no loaded mission holds are freed, with a warning.
TEST_F(MissionsTest, CardsOfAMissionDroppedAtLoadAreFreed) {
    auto lost = Offer("m100");
    auto lostTeam = StaffDefault(*lost);
    auto tool = GiveAlive("pipe");
    lost->AssignToolToTroop(tool, lostTeam[1]);
    MissionDB::AcceptMission(lost);
    // The test needs a machine whose id can be damaged and a tool that is really away.
    ASSERT_TRUE(lost->ashgridCount() > 0 && tool->occupied());
    std::vector<std::shared_ptr<InstanceCard>> keptTeam;
    auto kept = Launch("calm", &keptTeam);
    std::string text = lost->ToJSON();
    const std::string machine = lost->ashgridToEncounter()[0].ToString();
    // The id is damaged in the copied text alone; the live mission stays whole and still gives the
    // good text to search for.
    text.replace(text.find(machine), machine.size(), "not-a-machine-id");
    std::string save = store().SitDownUserData();
    std::string escapedGood =
        UserData::EscapeNonSeperators(Utility_JSON::WriteJSONString(lost->ToJSON()), UserData::seperators);
    ASSERT_NE(save.find(escapedGood), std::string::npos);
    save.replace(save.find(escapedGood), escapedGood.size(),
                 UserData::EscapeNonSeperators(Utility_JSON::WriteJSONString(text), UserData::seperators));

    LogCapture log;
    std::string failure;
    ASSERT_TRUE(store().StandUpUserData(save, &failure)) << failure;
    ASSERT_EQ(MissionDB::GetInstanceMission(lost->key()), nullptr);
    ASSERT_NE(MissionDB::GetInstanceMission(kept->key()), nullptr);
    // Five troops and one tool make six. The team of the other mission is not counted, because a
    // loaded mission holds it.
    EXPECT_TRUE(log.HasWarningContaining("6 card(s) marked away on a mission that is not in the save are free again"));
    // Cards are looked up by key, as loading replaces the objects held from before.
    for (const auto& card : lostTeam) EXPECT_FALSE(CardDB::GetInstanceCard(card->key())->occupied());
    EXPECT_FALSE(CardDB::GetInstanceCard(tool->key())->occupied());
    // The counterpart: freeing must go by the missions that loaded, not clear the mark on all
    // cards.
    for (const auto& card : keptTeam) EXPECT_TRUE(CardDB::GetInstanceCard(card->key())->occupied());
    // Just the five freed troops can be sent out; the kept team is still travelling.
    EXPECT_EQ(CardDB::GetAvailableTroops().size(), lostTeam.size());
    EXPECT_TRUE(store().userDataDirty()) << "the freed cards are saved";
}

} // namespace
