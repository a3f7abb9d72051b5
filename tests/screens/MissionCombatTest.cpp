// The combat screen played as a player plays it, on the real game: the fight it shows is the
// one the combat rules (and the designers' calculator) decide.
#include "MissionFixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/KorvaneUtility.h"
#include "platform/CanvasGroup.h"
#include "ui/FTUEHooks.h"
#include "ui/widgets/LocationTarget.h"

using namespace korvane;
using namespace korvane::testing;
using Json = nlohmann::ordered_json;

namespace {

// Gives the suit names used in the encounter handed to the calculator, so a change here must match
// what that tool reads. There is no default case, which lets the compiler warn when a suit is
// added and not handled. A value outside the enum ends up as "?".
const char* SuitName(Suit s) {
    switch (s) {
    case Suit::Melee: return "Melee";
    case Suit::Tank: return "Tank";
    case Suit::Support: return "Support";
    case Suit::Ranged: return "Ranged";
    }
    return "?";
}

// `korvane-tool combat` on an encounter; its outcome.
Json CalculatorFight(const Json& encounter, const std::string& scratch) {
    std::filesystem::create_directories(scratch);
    const std::string in = scratch + "/encounter.json", out = scratch + "/outcome.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the tool reads it.
    std::ofstream(in) << encounter.dump();
    std::string command = std::string(KORVANE_TOOL_PATH) + " combat < '" + in + "' > '" + out + "'";
    int status = std::system(command.c_str());
    // The exit code means something only if the process ended normally, hence the order of the two
    // tests. This is an EXPECT because GoogleTest's ASSERT macros need a function that returns
    // void.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << encounter.dump();
    std::ifstream r(out);
    std::stringstream s;
    s << r.rdbuf();
    // Parsing with exceptions off turns unreadable output into a discarded value. The caller's
    // is_object() check then fails the test and prints what it got.
    return Json::parse(s.str(), nullptr, false);
}

// The tests open a ready mission on the combat screen, give orders, fight, and compare the
// mission's stored results with what the screen shows. Encounter() and Scratch() serve the
// comparison with the calculator, which gets the same machines, troops and orders as the screen.
class MissionCombatTest : public MissionFixture {
protected:
    // The mission as the calculator reads it, with the orders given.
    Json Encounter(const InstanceMission& m, const std::vector<std::pair<int, int>>& orders) {
        Json e = {{"machines", Json::array()},
                  {"troops", Json::array()},
                  {"orders", Json::array()},
                  {"hidden", m.combatHiddenCount()}};
        // Machines go in by slot, as do the troops below, so the numbers in the orders and the
        // positions in the calculator's answer mean the same slots on both sides.
        for (int i = 0; i < m.ashgridCount(); ++i) {
            auto card = m.GetAshgridBySlot(i);
            e["machines"].push_back({{"suit", SuitName(card->suit())}, {"rank", card->rank()}});
        }
        // All five slots must be filled, since each troop is used without a null check. The "tool"
        // key is left out for a troop that carries none.
        for (int s = 0; s < 5; ++s) {
            auto troop = m.GetTroopBySlot(s);
            Json t = {{"suit", SuitName(troop->suit())}, {"rank", troop->rank()}};
            if (auto tool = m.GetToolBySlot(s)) t["tool"] = tool->rank();
            e["troops"].push_back(t);
        }
        // The inner braces make one array of two numbers, so the pair (2, 1) is added as [2, 1]. A
        // machine of -1 is passed on unchanged.
        for (auto [t, k] : orders) e["orders"].push_back({t, k});
        return e;
    }
    std::string Scratch() { return dataDir + "/calculator"; }
};

// Five members, one for each slot that Encounter() reads.
const std::vector<MissionFixture::Member> kTeam = {{"troop_melee_corporal", 6, 4},
                                                   {"troop_ranged_squad_lead", 5, 2},
                                                   {"troop_tank_shieldbearer", 4, 0},
                                                   {"troop_support_medic", 3},
                                                   {"troop_melee_brawler", 2}};

struct Case {
    const char* name;
    const char* mission;
    std::vector<std::pair<int, int>> orders; // [troop, machine]; -1 returns it to the hand
};

// GoogleTest finds this by argument-dependent lookup and uses it in its messages, so a failing
// case appears by name and not as a dump of bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One machine and two; won, lost and won with casualties; a hidden machine; orders taken
// back and given again.
const Case kCases[] = {
    {"EveryTroopOnThePod", "1", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
    {"OneTroopAloneOnThePod", "1", {{3, 0}}},
    {"TwoOnEachMachine", "5b", {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"FourOnOneAndOneOnTheOther", "5b", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
    {"AnOrderTakenBackMovesTheOthersUp", "4", {{0, 0}, {1, 0}, {2, 1}, {0, -1}, {3, 1}, {0, 0}}},
    {"TheHiddenMachineAlone", "4", {{4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
};

// Runs the one test below once for each entry of kCases, with the helpers of MissionCombatTest at
// hand.
class ScreenAgainstCalculator : public MissionCombatTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreenAgainstCalculator, TheScreenRecordsTheCalculatorsFight) {
    const Case& c = GetParam();
    OpenGame();
    auto mission = ReadyMission(c.mission, kTeam);
    ASSERT_TRUE(mission);
    ASSERT_GT(mission->ashgridCount(), 0);
    // The calculator is asked before the screen fights, while the mission is still as the combat
    // will find it.
    Json expected = CalculatorFight(Encounter(*mission, c.orders), Scratch());
    ASSERT_TRUE(expected.is_object() && expected.contains("result")) << expected.dump();
    // A refused order would leave the two sides playing different fights, so the cases must hold
    // only orders the rules accept.
    ASSERT_TRUE(expected["refused"].empty()) << "every order of the case is one the rules take";
    // Kills and completed missions are running totals, so the fight is judged by how much they
    // grow.
    const int64_t killsBefore = Kills(), completedBefore = Completed();

    OpenCombat(mission);
    // The order of the taps matters as well as where they end. In the case that takes an order
    // back, troop 0 leaves machine 0 and troop 1 moves up, so troop 0 comes back behind it:
    // machine 0 ends with 1 then 0, machine 1 with 2 then 3.
    for (auto [t, m] : c.orders) Order(t, m);
    Fight();

    EXPECT_EQ(EnumNameString(mission->missionTeamResult()), expected["result"].get<std::string>());
    // Sorts the slots by what became of each troop, in rising order, to match the calculator's
    // three lists. A troop with some other result would be in none of them and so be missed from
    // the list it belongs to.
    std::vector<int> killed, retreated, survived;
    for (int s = 0; s < 5; ++s) {
        switch (mission->missionIndividualResults()[size_t(s)]) {
        case MissionIndividualResult::eKilled: killed.push_back(s); break;
        case MissionIndividualResult::eRetreated: retreated.push_back(s); break;
        case MissionIndividualResult::eSurvived: survived.push_back(s); break;
        }
    }
    EXPECT_EQ(Json(killed), expected["killed"]);
    EXPECT_EQ(Json(retreated), expected["retreated"]);
    EXPECT_EQ(Json(survived), expected["survived"]);
    for (int i = 0; i < mission->ashgridCount(); ++i)
        EXPECT_EQ(mission->missionAshgridResults()[size_t(i)], expected["hitPoints"][size_t(i)].get<int>()) << i;
    EXPECT_EQ(Kills() - killsBefore, expected["korvanesKilled"].get<int>());
    EXPECT_EQ(Completed() - completedBefore, 1);
    EXPECT_EQ(mission->storedMissionState(), MissionState::eReadyForDebrief);
    // What the machines' plates show at the end is what they have left.
    for (int i = 0; i < mission->ashgridCount(); ++i) {
        // A machine with nothing left shows a word in place of a number, so 0 and anything below
        // it read "dead".
        int left = expected["hitPoints"][size_t(i)].get<int>();
        EXPECT_EQ(combat()->korvaneViews()[size_t(i)]->hitPointsText->text(),
                  left > 0 ? std::to_string(left) : std::string("dead"));
    }
    // And the outcome panel says who won.
    EXPECT_EQ(TextOf("Result"), expected["result"] == "eWon" ? "SURVIVED" : "TERMINATED");
}

// Returns -1 when the node or its group is missing, a value no real fade has, so that the checks
// for exactly 0 or 1 fail instead of taking a missing highlight for a hidden one.
float AlphaOf(const Ref<Node>& n) {
    CanvasGroup* g = n ? n->GetComponent<CanvasGroup>() : nullptr;
    return g ? g->alpha : -1.0f;
}

TEST_F(MissionCombatTest, AHiddenMachineShowsItsBackUntilItIsFirstFought) {
    OpenGame();
    auto mission = ReadyMission("4", kTeam); // two machines, the second one hidden
    ASSERT_EQ(mission->ashgridCount(), 2);
    ASSERT_EQ(mission->combatHiddenCount(), 1);
    OpenCombat(mission);
    auto& machines = combat()->korvaneViews();
    EXPECT_TRUE(machines[0]->frontShown());
    EXPECT_FALSE(machines[1]->frontShown()) << "dealt face down";
    // The hidden machine gets its attacker first, before machine 0 has any, to show that being
    // targeted does not turn it over.
    for (auto [t, m] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {2, 0}}) Order(t, m);
    EXPECT_FALSE(machines[1]->frontShown()) << "still face down while orders are given, even when targeted";

    ASSERT_TRUE(TapUsable("SelectCombat"));
    // The text of a machine that has taken no damage yet, for comparison at the moment it turns.
    const std::string base = std::to_string(mission->GetAshgridBySlot(1)->baseHitPoints());
    // The results can be read right after the tap: the fight is decided at once, and the frames
    // that follow only show it.
    const int left0 = mission->missionAshgridResults()[0];
    bool turned = false;
    // Looks at each single frame, so the state is caught on the very frame the machine turns. The
    // limit is 7200 frames, two minutes at 60 a second, in case the outcome never appears.
    for (int frame = 0; frame < 60 * 120 && !combat()->outcomeShown(); ++frame) {
        Frames(1);
        if (!turned && machines[1]->frontShown()) {
            turned = true;
            // Machine 0 was fought first, to its end; machine 1 not yet struck.
            EXPECT_EQ(machines[0]->hitPointsText->text(), left0 > 0 ? std::to_string(left0) : std::string("dead"));
            EXPECT_EQ(machines[1]->hitPointsText->text(), base);
        }
    }
    // The checks inside the loop run only if the turn was seen. Without this line a machine that
    // never turned would pass them unnoticed.
    EXPECT_TRUE(turned);
    EXPECT_TRUE(machines[1]->frontShown());
    EXPECT_EQ(Count(played, "Korvane_ashgrid_reveal"), 1u);
}

TEST_F(MissionCombatTest, TheHighlightsAndTheFightButtonFollowTheOrders) {
    OpenGame();
    auto single = ReadyMission("1", kTeam);
    OpenCombat(single);
    // The highest alpha seen on any watched frame. Looking only at the end of each step would miss
    // a highlight that flashes up and fades again.
    float rightMost = 0.0f;
    auto watch = [&](double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            Frames(1);
            rightMost = std::max(rightMost, AlphaOf(combat()->highlightRightKorvane));
        }
    };
    TapView(combat()->troopViews()[0]);
    watch(0.5);
    EXPECT_FLOAT_EQ(AlphaOf(combat()->highlightLeftKorvane), 1.0f);
    // Choosing a troop offers the machine as something to attack. The text turns to "targeted"
    // once the troop has been sent at it.
    EXPECT_EQ(combat()->leftKorvaneText->text(), "attack");
    TapView(combat()->korvaneViews()[0]);
    watch(0.5);
    EXPECT_EQ(combat()->leftKorvaneText->text(), "targeted");
    EXPECT_TRUE(TapUsable("SelectCombat"));
    // 30 s is 1800 frames, to watch the right highlight through the fight's show as well as
    // through the orders.
    watch(30);
    EXPECT_EQ(rightMost, 0.0f) << "with one machine the right highlight never shows";

    // The first combat is closed completely, so that combat() and the taps that follow concern the
    // second mission's screen alone.
    modals()->PopAllModals();
    Advance(1);
    auto pair = ReadyMission("5b", kTeam);
    OpenCombat(pair);
    // The button counts only if it is enabled and a tap at its place would reach it. An enabled
    // button covered by something else gives false.
    auto canFight = [&] {
        for (auto& c : UiInspector(*engine).ControlsNamed("SelectCombat"))
            if (c.usable && c.reached) return true;
        return false;
    };
    Order(0, 0);
    EXPECT_FALSE(canFight()) << "machine 1 has no attacker";
    EXPECT_FLOAT_EQ(AlphaOf(combat()->highlightRightKorvane), 0.0f);
    Order(1, 1);
    EXPECT_TRUE(canFight());
    EXPECT_EQ(combat()->rightKorvaneText->text(), "targeted");
    EXPECT_FLOAT_EQ(AlphaOf(combat()->highlightRightKorvane), 1.0f);
    Order(1, -1); // machine 1's only attacker kept back
    EXPECT_FALSE(canFight());
    EXPECT_FLOAT_EQ(AlphaOf(combat()->highlightRightKorvane), 0.0f);
    // Taking back the order on machine 1 leaves machine 0's attacker and highlight as they were.
    EXPECT_FLOAT_EQ(AlphaOf(combat()->highlightLeftKorvane), 1.0f);
}

TEST(CombatCountDown, TheRampFallsByAFifthAPointToItsFloor) {
    const double T = Modal_MissionCombat::kInternalBaseTransitionTime;
    // Thirty points in the first round: more than enough to go down the ramp and stay on its floor
    // for a while.
    auto waits = Modal_MissionCombat::CountDownWaits(30, 1);
    ASSERT_EQ(waits.size(), 30u);
    double ramp = 1.0, sum = 0.0;
    // Rebuilds the ramp step by step: the factors run 1, 0.8, 0.64 and so on, multiplied by 0.8
    // for each point but never below 0.2.
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(waits[size_t(i)], T * 0.2 * ramp, 1e-7) << i;
        sum += T * 0.2 * ramp;
        ramp = std::max(ramp * 0.8, 0.2);
    }
    // 0.8^8 is below the floor: from the ninth point on every point takes T x 0.2 x 0.2.
    EXPECT_NEAR(waits[8], T * 0.2 * 0.2, 1e-7);
    // The eighth point is the last one above the floor: 0.8^7 is about 0.21, while 0.8^8 is about
    // 0.17 and is raised to 0.2.
    EXPECT_NEAR(waits[7], T * 0.2 * std::pow(0.8, 7), 1e-7);
    EXPECT_NEAR(std::accumulate(waits.begin(), waits.end(), 0.0), sum, 1e-7);
    auto second = Modal_MissionCombat::CountDownWaits(3, 2);
    EXPECT_NEAR(second[0], T, 1e-7) << "the second round counts at T";
    // The ramp is the same in the second round but without the factor 0.2 in front: T, then 0.8 T,
    // then 0.64 T for the third point.
    EXPECT_NEAR(second[2], T * 0.64, 1e-7);
    // No points to count down means no waits, not a single wait of zero length.
    EXPECT_TRUE(Modal_MissionCombat::CountDownWaits(0, 1).empty());
}

TEST_F(MissionCombatTest, ADoubleTapNeitherFightsTwiceNorOpensTwoDebriefs) {
    OpenGame();
    auto mission = ReadyMission("1", kTeam);
    OpenCombat(mission);
    Order(0, 0);
    const int64_t completed = Completed(), kills = Kills();
    ASSERT_TRUE(TapUsable("SelectCombat"));
    // Calling the method directly goes past the button, which may be hidden or disabled by now, so
    // the screen itself has to ignore the second call.
    combat()->SelectCombat(); // the second tap of a double tap, through whatever shows
    ASSERT_TRUE(engine->RunUntil([this] { return combat()->outcomeShown(); }, 60 * 120));
    // Once more after the outcome is shown, when the show no longer stands in the way of a second
    // fight.
    combat()->SelectCombat();
    EXPECT_EQ(Completed(), completed + 1);
    // The mission has one machine, so the kills grow by one if its hit points ended at 0 or below,
    // and otherwise not at all.
    EXPECT_EQ(Kills(), kills + (mission->missionAshgridResults()[0] <= 0 ? 1 : 0));
    Advance(0.5);
    ASSERT_TRUE(TapUsable("SelectFinished"));
    // The same double tap on the way out. A second debrief would make three active modals where
    // two are expected.
    combat()->SelectFinished();
    Advance(1);
    ASSERT_EQ(modals()->activeModals().size(), 2u) << "the combat and one debrief";
    EXPECT_EQ(top(), eModals::eMission_Debrief);
    EXPECT_EQ(debrief()->mission(), mission);
    EXPECT_FALSE(store().ftue_needs_enterFirstCombat());
}

TEST_F(MissionCombatTest, TheFirstCombatAsksForTheTutorialsOverlaysAndTakesThreeAttackers) {
    // Must be set before OpenGame(), so that the game starts with the first combat still ahead of
    // the player.
    pastFirstCombat = false;
    OpenGame();
    // What the screen asks of the tutorial, in place of the tutorial's own overlays (their
    // steps have tests of their own).
    std::vector<eFTUEOverlays> shown;
    // Only the first hook does anything: it notes each overlay asked for. The last one reports
    // that no overlay is showing.
    FTUEHooks::Install({[&](eFTUEOverlays o) { shown.push_back(o); }, [] {}, [](eFTUEOverlays) {},
                        [] { return eFTUEOverlays::eNONE; }});
    ASSERT_TRUE(store().ftue_needs_enterFirstCombat());
    auto mission = ReadyMission("1", kTeam);
    OpenCombat(mission);
    EXPECT_EQ(shown, std::vector<eFTUEOverlays>{eFTUEOverlays::eCombat1});
    int started = 0;
    combat()->onStartCombatSelected.Add(combat(), [&] { ++started; });

    Order(0, 0);
    Order(1, 0);
    ASSERT_TRUE(TapUsable("SelectCombat"));
    Advance(0.5);
    // The button could be tapped, but the tap only brings up an overlay asking for more and starts
    // no fight. The order given next shows that the screen still takes orders afterwards.
    EXPECT_EQ(started, 0) << "two attackers are not enough for the first fight";
    EXPECT_EQ(shown.back(), eFTUEOverlays::eCombat6);
    Order(2, 0);
    EXPECT_EQ(shown.back(), eFTUEOverlays::eCombat5);
    Order(3, 0);
    // Troop 3's order is dropped, so the count stays at three.
    EXPECT_EQ(combat()->combat()->CountTotalAttackers(), 3) << "the third assignment is final";
    // The whole sequence is compared, so an overlay asked for twice or out of turn fails too. The
    // refused fight brings eCombat6, and the third attacker then brings eCombat5.
    const std::vector<eFTUEOverlays> expected = {eFTUEOverlays::eCombat1, eFTUEOverlays::eCombat3,
                                                 eFTUEOverlays::eCombat4, eFTUEOverlays::eCombat6,
                                                 eFTUEOverlays::eCombat5};
    EXPECT_EQ(shown, expected);
    Fight();
    // One start in the whole test: the refused tap did not raise the event.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(store().ftue_needs_enterFirstCombat()) << "until the player leaves the fight";
    ASSERT_TRUE(TapUsable("SelectFinished"));
    EXPECT_FALSE(store().ftue_needs_enterFirstCombat());
    // The hooks outlive the test's scope while the recording one refers to the local vector, so
    // they are removed before that vector goes away.
    FTUEHooks::Uninstall();
}

TEST_F(MissionCombatTest, AFightIsResolvedOnceWhateverMomentTheGameGoesAway) {
    OpenGame();
    auto mission = ReadyMission("1", kTeam);
    // The key outlives a relaunch, but the mission object belongs to the game that was closed.
    // After each Relaunch() the mission is fetched again by this key.
    const Guid key = mission->key();
    const int64_t completed = Completed(), kills = Kills();

    // Killed while orders are given: nothing happened.
    OpenCombat(mission);
    Order(0, 0);
    Relaunch(true);
    mission = MissionDB::GetInstanceMission(key);
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->missionState(), MissionState::eReadyForAction);
    EXPECT_EQ(Completed(), completed);

    // Killed in the middle of the fight's show: the fight counted, once, and stays fought.
    OpenCombat(mission);
    Order(0, 0);
    Order(1, 0);
    ASSERT_TRUE(TapUsable("SelectCombat"));
    // Two seconds are enough to be inside the show but not at its end, which the next line makes
    // sure of.
    Advance(2.0);
    ASSERT_FALSE(combat()->outcomeShown());
    Relaunch(true);
    mission = MissionDB::GetInstanceMission(key);
    // The result was stored when the fight began, not when its show ended, so closing the game
    // during the show can neither undo the fight nor give a second try.
    EXPECT_EQ(mission->storedMissionState(), MissionState::eReadyForDebrief);
    EXPECT_EQ(Completed(), completed + 1);
    EXPECT_EQ(Kills(), kills + 1) << "two attackers put the pod down";
    // Its combat cannot be fought again: opened anyway, it leaves for the debrief.
    modals()->PushModalWithRecord(eModals::eMissionCombat, mission);
    Advance(1.0);
    EXPECT_EQ(top(), eModals::eMission_Debrief);
    // The totals match those from before the screen was opened again, so passing through it
    // credited nothing.
    EXPECT_EQ(Completed(), completed + 1);
    EXPECT_EQ(Kills(), kills + 1);
}

// The case's name becomes part of the test's name. GoogleTest therefore needs the names in kCases
// to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Encounters, ScreenAgainstCalculator, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

} // namespace
