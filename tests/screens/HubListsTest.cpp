// The hub's lists: the missions (offered, under way, arriving, brought in) and the Team tab's
// roster, and the replicators' carousel on the Base tab.
#include "HubFixture.h"

#include "core/Utility_Timers.h"
#include "rules/Replicator.h"
#include "screens/camp/Widget_ReplicatorStatus.h"
#include "screens/hub/GameTabHubWidgetContainer.h"
#include "screens/hub/GameTabHubWidgetController.h"
#include "screens/hub/GameTabHubWidget_CardRosterRow.h"
#include "screens/hub/GameTabHubWidget_CardTypeHeader.h"
#include "screens/hub/GameTabHubWidget_MissionStatus.h"
#include "screens/hub/GameTabHubWidget_StartIndividualMission.h"
#include "screens/hub/GameTabTeamWidgetController.h"
#include "state/Player.h"
#include "ui/cards/CombatCardController.h"
#include "ui/widgets/Carousel.h"
#include "ui/widgets/KineticScrollView.h"
#include "ui/widgets/PulseOnTrigger.h"
#include "ui/widgets/TimeSpanDisplay.h"
#include "ui/widgets/TimeSpanText.h"

namespace korvane::testing {
namespace {

// The tests set up missions, troops or replicators around OpenHub(), then compare the live widgets
// with the databases behind them. missions() and roster() search the node tree on each call and
// keep no pointer, so they give null until the hub is open with that node and component in it.
class HubListsTest : public HubFixture {
protected:
    GameTabHubWidgetController* missions() const {
        Node* n = engine->Find("Hub/Tabs/BaseTab/Missions");
        return n ? n->GetComponent<GameTabHubWidgetController>() : nullptr;
    }
    GameTabTeamWidgetController* roster() const {
        Node* n = engine->Find("Hub/Tabs/TeamTab/Roster");
        return n ? n->GetComponent<GameTabTeamWidgetController>() : nullptr;
    }
    // Picks out the widgets of one kind by their dynamic type, skipping empty containers and
    // widgets of other kinds, and keeps the list's order. An index into the result therefore
    // counts only widgets of type W and is not a position in the list. The pointers are borrowed
    // from the containers: fetch them again after the list is rebuilt.
    template <class W>
    std::vector<W*> Widgets(const std::vector<Ref<GameTabHubWidgetContainer>>& containers) const {
        std::vector<W*> out;
        for (const auto& c : containers)
            if (c)
                if (auto* w = dynamic_cast<W*>(c->myWidget())) out.push_back(w);
        return out;
    }
};

TEST_F(HubListsTest, TheMissionListStacksOffersThenMissionsUnderWayWithDividersBetween) {
    // Both launches come before OpenHub(), so the list's first build already holds two missions
    // under way beside the one still on offer.
    auto first = LaunchMission("1");
    auto second = LaunchMission("1b");
    OpenHub();
    GameTabHubWidgetController* list = missions();
    ASSERT_NE(list, nullptr);
    // Widget and divider heights are fractions of the visible height, so the test measures it
    // rather than fixing a number. The check that follows keeps a layout that never ran, with a
    // height near zero, from making the size comparison meaningless.
    const float H = list->widgetScrollRect->node()->RectSize().y;
    ASSERT_GT(H, 100.0f);
    ASSERT_EQ(list->widgets().size(), 3u);
    EXPECT_EQ(list->dividers().size(), 2u);
    // Three widgets at 0.3 H and two dividers at 0.02 H make 0.94 H: with H at 1000 the content is
    // 940 high. There is no divider above the first widget or below the last.
    EXPECT_NEAR(list->widgetContent->size.y, 3 * 0.3f * H + 2 * 0.02f * H, 0.01f);
    auto offers = Widgets<GameTabHubWidget_StartIndividualMission>(list->widgets());
    auto underWay = Widgets<GameTabHubWidget_MissionStatus>(list->widgets());
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_EQ(underWay.size(), 2u);
    // Widgets() loses the position in the whole list, so the offer's place at the top is checked
    // on the list itself.
    EXPECT_TRUE(dynamic_cast<GameTabHubWidget_StartIndividualMission*>(list->widgets()[0]->myWidget()));
    // Missions under way keep the order they were launched in. They are matched by key, since the
    // widget holds the mission's UID.
    EXPECT_EQ(underWay[0]->missionUID, first->key());
    EXPECT_EQ(underWay[1]->missionUID, second->key());
    // Top to bottom on screen, as they are listed.
    EXPECT_LT(Control("StartMissionRequested")->ScreenBounds().y, Control("InfoAreaSelected", 0)->ScreenBounds().y);

    // An empty board: no widgets, no height, and a line saying so.
    MissionDB::allInstanceMissions(std::make_shared<MissionDB::MissionCollection>());
    // The collection was replaced directly in the database, so the test asks for the rebuild
    // itself.
    list->RebuildHub();
    Frames(1);
    EXPECT_TRUE(list->widgets().empty());
    EXPECT_TRUE(list->dividers().empty());
    EXPECT_FLOAT_EQ(list->widgetContent->size.y, 0.0f);
    EXPECT_NE(Control("NoMissions"), nullptr);
}

TEST_F(HubListsTest, AnOfferShowsItsTravelTimeAndNeedsAndOpensItsDetailsWhileOnOffer) {
    OpenHub();
    // Taken before any tap, so the same shared mission can be compared with the record the details
    // screen receives and later launched from under the widget.
    auto offered = MissionDB::GetOfferedMissions();
    ASSERT_EQ(offered.size(), 1u);
    // Mission "1": half a minute away, five supplies.
    EXPECT_EQ(TextOf("Time"), "30s");
    EXPECT_EQ(TextOf("Supplies"), "5");
    EXPECT_NE(Control("ETA"), nullptr);
    EXPECT_NE(Control("Needs"), nullptr);
    ASSERT_TRUE(Tap("StartMissionRequested"));
    ASSERT_EQ(top(), eModals::eNewMission_Details);
    // Compares shared pointers: the screen must be handed this very mission, not another one with
    // equal contents.
    EXPECT_EQ(RecordOf<InstanceMission>(eModals::eNewMission_Details), offered[0]);
    modals()->PopModal();
    // Gives the closing screen time to finish before the hub is used again.
    Advance(0.5);

    // Launched behind the list's back: the old widget keeps its mission, and does nothing.
    auto* widget = Widgets<GameTabHubWidget_StartIndividualMission>(missions()->widgets()).front();
    // The loop below indexes this list without a check, so there must be at least as many
    // available troops as the mission requires. Accepting comes only after the places are filled.
    auto free = CardDB::GetAvailableTroops();
    for (int i = 0; i < offered[0]->requiredTroopsOnMission(); ++i) offered[0]->AssignTroopToMission(free[size_t(i)]);
    MissionDB::AcceptMission(offered[0]);
    // Called directly rather than by a tap, so that it is the widget's own check of its mission
    // that is tested, whatever the list shows by now.
    widget->StartMissionRequested();
    EXPECT_EQ(top(), eModals::eNONE);
}

TEST_F(HubListsTest, TimesAreWrittenShort) {
    // Days, hours and minutes that are zero are left out, but a zero seconds part is still
    // written, as "00s": 26 hours is 1 day and 2 hours, so "1d 2h 00s". Seconds other than zero
    // are not padded, as in "3s". A span of zero gives no text at all.
    struct Case {
        TimeSpan t;
        const char* text;
    } cases[] = {
        {TimeSpan::FromSeconds(90), "1m 30s"},
        {TimeSpan::FromHours(1), "1h 00s"},
        {TimeSpan::FromHours(26), "1d 2h 00s"},
        {TimeSpan::FromSeconds(45), "45s"},
        {TimeSpan::Zero(), ""},
        {TimeSpan::FromSeconds(86400 + 2 * 3600 + 5 * 60 + 3), "1d 2h 5m 3s"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpanText::Short(c.t), c.text);
    // 303 seconds are 5 minutes and 3 seconds, so this is the same span as the last row of the
    // table, and the replicators' formatter must write it the same way.
    EXPECT_EQ(Widget_ReplicatorStatus::TimeFormatter(TimeSpan::FromSeconds(86400 + 7200 + 303)), "1d 2h 5m 3s");
}

TEST_F(HubListsTest, AMissionTurnsReadyWhileTheHubShowsItWithoutTheListBeingMadeAgain) {
    auto mission = LaunchMission("1");
    OpenHub();
    // front() needs at least one mission under way, which the launch above provides. The pointer
    // is used to the end of the test, which is sound only because the list is not rebuilt in
    // between.
    auto* status = Widgets<GameTabHubWidget_MissionStatus>(missions()->widgets()).front();
    // Compared again at the end: an unchanged count shows that the widget changed its own text,
    // with no new widget put in its place.
    const int rebuilds = missions()->rebuildCount();
    const std::string countdown = status->missionTimePhaseText->ShownText();
    // The countdown shows whole seconds rounded up, so it does not reach zero while part of a
    // second is left: 29.4 s reads as 30. The expected text is made with the same helper and with
    // no frame run in between, so both sides see the same time.
    TimeSpan left = Utility_Timers::RoundUpToSecond(mission->travelTimeRemaining());
    char want[16];
    // The hours field takes the total hours, while minutes and seconds are the parts below them. A
    // trip of 26 hours would read "26:00:00", not roll over into days.
    std::snprintf(want, sizeof want, "%02d:%02d:%02d", int(left.TotalHours()), left.Minutes(), left.Seconds());
    EXPECT_EQ(countdown, want);
    // The widget has two texts and uses one at a time: the clock while the team travels, the other
    // one for "READY". After arrival the checks are the other way round.
    EXPECT_TRUE(status->missionTimePhaseText->node()->activeSelf());
    EXPECT_EQ(status->missionNonTimePhaseText->text(), "");
    Advance(3.0);
    EXPECT_NE(status->missionTimePhaseText->ShownText(), countdown) << "the countdown runs";

    // Arrival: the next frame after the travel time reads "READY", lit.
    while (mission->storedMissionState() == MissionState::eTravelling && mission->travelTimeRemaining().ticks > 0)
        Frames(30);
    // The loop above moves in steps of 30 frames and stops at the first step where the time is up
    // or the state has changed. These two frames let the widget notice.
    Frames(2);
    EXPECT_EQ(status->missionNonTimePhaseText->text(), "READY");
    EXPECT_FALSE(status->missionTimePhaseText->node()->activeSelf());
    EXPECT_TRUE(status->node()->GetComponent<PulseOnTrigger>()->lit());
    EXPECT_EQ(missions()->rebuildCount(), rebuilds);
    // The stored state has moved on as well, not just the text on the widget.
    EXPECT_EQ(mission->storedMissionState(), MissionState::eReadyForAction);
}

TEST_F(HubListsTest, BringingInAReadyTeamGoesToTheDebriefWithoutMachinesAndToCombatWithThem) {
    auto quiet = LaunchMission("1b"); // no machines to meet
    auto fight = LaunchMission("1");  // meets the ridge's machines
    // The whole test rests on this difference: one mission has no machine to fight and the other
    // has at least one. If the mission data changes, it fails here rather than at a puzzling
    // screen check.
    ASSERT_EQ(quiet->ashgridCount(), 0);
    ASSERT_GT(fight->ashgridCount(), 0);
    OpenHub();
    // Finds which "InfoAreaSelected" control belongs to a mission, relying on the status widgets
    // and their controls coming in the same order. It is worked out anew for each tap, since the
    // list may have been rebuilt meanwhile. 99 means the mission is not listed.
    auto infoOf = [&](const std::shared_ptr<InstanceMission>& m) -> size_t {
        auto list = Widgets<GameTabHubWidget_MissionStatus>(missions()->widgets());
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->missionUID == m->key()) return i;
        return 99;
    };
    // Still travelling: a tap does nothing.
    ASSERT_TRUE(Tap("InfoAreaSelected", infoOf(quiet)));
    EXPECT_EQ(top(), eModals::eNONE);
    EXPECT_EQ(quiet->storedMissionState(), MissionState::eTravelling);

    // Long enough for both teams to arrive, as the taps that follow need.
    Advance(120.0);
    // Read after arrival and before the tap, so the increase of one below belongs to the tap
    // alone.
    const int64_t completed = Player::Current().missionsCompleted();
    ASSERT_TRUE(Tap("InfoAreaSelected", infoOf(quiet)));
    ASSERT_EQ(top(), eModals::eMission_Debrief);
    EXPECT_EQ(RecordOf<InstanceMission>(eModals::eMission_Debrief), quiet);
    // With nobody to fight, the tap itself settles the mission: it is won, counted as completed
    // and moved on to its debrief, without the combat screen.
    EXPECT_EQ(quiet->storedMissionState(), MissionState::eReadyForDebrief);
    EXPECT_EQ(quiet->missionTeamResult(), MissionTeamResult::eWon);
    EXPECT_EQ(Player::Current().missionsCompleted(), completed + 1);

    modals()->PopModal();
    Advance(0.5);
    ASSERT_TRUE(Tap("InfoAreaSelected", infoOf(fight)));
    ASSERT_EQ(top(), eModals::eMissionCombat);
    EXPECT_EQ(RecordOf<InstanceMission>(eModals::eMissionCombat), fight);
    // Opening the combat settles nothing. The mission stays ready for action until the player
    // fights.
    EXPECT_EQ(fight->storedMissionState(), MissionState::eReadyForAction);
}

TEST_F(HubListsTest, AResolvedMissionWhoseDebriefWasNeverSeenStillLeadsToIt) {
    auto quiet = LaunchMission("1b");
    Advance(120.0);
    ASSERT_EQ(quiet->missionState(), MissionState::eReadyForAction);
    quiet->UpdateForNoCombat(); // then the game closed before the debrief
    OpenHub();
    auto* status = Widgets<GameTabHubWidget_MissionStatus>(missions()->widgets()).front();
    // The widget shows the same word for a team waiting to act and for one waiting for its
    // debrief.
    EXPECT_EQ(status->missionNonTimePhaseText->text(), "READY");
    // Read after UpdateForNoCombat(), so whatever that call credited is already included and the
    // tap must add nothing.
    const int64_t completed = Player::Current().missionsCompleted();
    ASSERT_TRUE(Tap("InfoAreaSelected"));
    EXPECT_EQ(top(), eModals::eMission_Debrief);
    EXPECT_EQ(Player::Current().missionsCompleted(), completed) << "resolved once only";
}

TEST_F(HubListsTest, TheRosterGroupsTheLivingTroopsBySuitThreeToARow) {
    // Exactly seven Melee troops.
    int melee = 0;
    for (const Guid& k : CardDB::GetMyCardsByType_Alive(CardType::Troop))
        if (CardDB::GetInstanceCard(k)->suit() == Suit::Melee) ++melee;
    // Troops can only be added here, so the starting set must not hold more than seven Melee
    // troops. The call below tops it up, by none if there are seven already.
    ASSERT_LE(melee, 7);
    GiveTroops("troop_melee_brawler", 7 - melee);
    OpenHub();
    GameTabTeamWidgetController* team = roster();
    ASSERT_NE(team, nullptr);
    // Opening the hub alone does not build this list, so the rebuild count is read only after the
    // tab has been shown.
    EXPECT_TRUE(team->widgets().empty()) << "the roster is made when its tab is shown";
    ShowTab("eTeam");
    const int rebuilds = team->rebuildCount();

    // Headers in the order Melee, Ranged, Tank, Support; the rows of each suit beneath.
    std::vector<std::string> order;
    // Maps each header's text to the card counts of the rows beneath it, from top to bottom. Rows
    // do not name their suit, so the walk remembers the last header it passed and files them under
    // that.
    std::map<std::string, std::vector<int>> rows;
    std::string suit;
    int cards = 0;
    for (const auto& c : team->widgets()) {
        if (auto* h = dynamic_cast<GameTabHubWidget_CardTypeHeader*>(c->myWidget())) {
            suit = h->typeNameText->text();
            order.push_back(suit);
            // The header shows the suit in capitals, but DescriptionFor() matches the exact
            // mixed-case name, so the text has to be turned back before the lookup.
            const std::map<std::string, std::string> id = {{"MELEE", "Melee"},
                                                           {"RANGED", "Ranged"},
                                                           {"TANK", "Tank"},
                                                           {"SUPPORT", "Support"}};
            ASSERT_TRUE(id.count(suit)) << suit;
            EXPECT_EQ(h->typeDescriptionText->text(), GameTabHubWidget_CardTypeHeader::DescriptionFor(id.at(suit)));
        } else if (auto* r = dynamic_cast<GameTabHubWidget_CardRosterRow*>(c->myWidget())) {
            rows[suit].push_back(r->cardCount());
            cards += r->cardCount();
            // Places beyond the row's cards are switched off: a row holding one card has slot 0
            // active and slots 1 and 2 inactive.
            for (int slot = 0; slot < GameTabHubWidget_CardRosterRow::cardsPerRow; ++slot)
                EXPECT_EQ(r->widgetCardZones[size_t(slot)]->activeSelf(), slot < r->cardCount());
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"MELEE", "RANGED", "TANK", "SUPPORT"}));
    // Seven troops fill two rows of three and leave one over: 3 + 3 + 1. A new suit starts on a
    // row of its own.
    EXPECT_EQ(rows["MELEE"], (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(cards, CardDB::MyCardsByType_alive_Count(CardType::Troop));
    // Headers and rows alike are parted by dividers, so n widgets have n - 1 of them.
    EXPECT_EQ(team->dividers().size(), team->widgets().size() - 1);

    // Troops recruited while a screen is open show once it closes.
    ASSERT_TRUE(Tap("SelectSettings"));
    GiveTroops("troop_support_cook", 4);
    modals()->PopModal();
    Frames(1);
    // Four troops joined, yet the list is made again just once, when the screen closes.
    EXPECT_EQ(team->rebuildCount(), rebuilds + 1);
    rows.clear();
    cards = 0;
    for (const auto& c : team->widgets())
        if (auto* r = dynamic_cast<GameTabHubWidget_CardRosterRow*>(c->myWidget())) cards += r->cardCount();
    EXPECT_EQ(cards, CardDB::MyCardsByType_alive_Count(CardType::Troop));

    // A card opens the troop's close-up (once the closing screen has let go of the input).
    Advance(0.3);
    // Drops the sounds of the earlier taps, so the count below is of this tap only.
    played.clear();
    ASSERT_TRUE(Tap("CardSelected", 0));
    ASSERT_EQ(top(), eModals::eTroop_Closeup);
    auto shown = RecordOf<InstanceCard>(eModals::eTroop_Closeup);
    ASSERT_NE(shown, nullptr);
    // Card 0 is the first card on the tab, and Melee is the first group, so the troop shown must
    // be a Melee one.
    EXPECT_EQ(shown->suit(), Suit::Melee);
    EXPECT_EQ(Count(played, "Korvane_team_card_select"), 1u);

    // Away from the tab, the roster empties once faded and is not made on a screen's close.
    modals()->PopModal();
    Advance(0.3);
    ShowTab("eBase");
    EXPECT_TRUE(team->widgets().empty());
    // Read after the tab has been left, so anything the departure itself does to the count is not
    // blamed on the screen closed next.
    const int away = team->rebuildCount();
    ASSERT_TRUE(Tap("SelectSettings"));
    modals()->PopModal();
    // One frame was enough for the rebuild when the Team tab was in front, so an unchanged count
    // after one frame here does show that none took place.
    Frames(1);
    EXPECT_EQ(team->rebuildCount(), away);
}

// Uses no fixture, because DescriptionFor() is static and needs neither a hub nor a header widget.
TEST(SuitHeaderTest, EachSuitSaysWhatItBeatsAndWhatBeatsIt) {
    // The last two rows give the answer for a name that is not a suit. "melee" is among them
    // because the match is case-sensitive.
    struct Case {
        const char* suit;
        const char* text;
    } cases[] = {
        {"Ranged", "Strong VS Melee, Support\nWeak VS Tank"},
        {"Melee", "Strong VS Support\nWeak VS Ranged, Tank"},
        {"Tank", "Strong VS Melee, Ranged,\nWeak VS Support"},
        {"Support", "Strong VS Tank\nWeak VS Melee, Ranged"},
        {"Dogs", "Strong VS ???\nWeak VS ???"},
        {"melee", "Strong VS ???\nWeak VS ???"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameTabHubWidget_CardTypeHeader::DescriptionFor(c.suit), c.text) << c.suit;
}

TEST_F(HubListsTest, AReturnFromTheBackgroundMakesTheMissionListAgain) {
    OpenHub();
    // Pausing and resuming together must add exactly one rebuild, so a rebuild on both halves
    // would fail as surely as none.
    const int rebuilds = missions()->rebuildCount();
    engine->NotifyApplicationPause(true);
    engine->NotifyApplicationPause(false);
    EXPECT_EQ(missions()->rebuildCount(), rebuilds + 1);
}

TEST_F(HubListsTest, TheReplicatorsCarouselHoldsOneWidgetPerReplicatorAndOpensTheReplicatorScreen) {
    OpenHub();
    Node* n = engine->Find("Hub/Tabs/BaseTab/Replicators/Carousel");
    ASSERT_NE(n, nullptr);
    Carousel* carousel = n->GetComponent<Carousel>();
    ASSERT_EQ(carousel->widgetCount(), ReplicatorDB::replicatorCount());
    for (int i = 0; i < ReplicatorDB::replicatorCount(); ++i) {
        auto* w = carousel->WidgetByIndex(i)->GetComponent<Widget_ReplicatorStatus>();
        ASSERT_NE(w, nullptr);
        // Widget i must stand for the replicator in slot i. The code below relies on this when it
        // pairs slot 0 with the widget at index 0.
        EXPECT_EQ(w->replicatorUID(), ReplicatorDB::GetReplicatorBySlot(i)->key());
    }
    // An index one past the last gives null rather than wrapping round to the first widget.
    EXPECT_EQ(carousel->WidgetByIndex(ReplicatorDB::replicatorCount()), nullptr);

    // Working, then ready: the widget says so live.
    auto alpha = ReplicatorDB::GetReplicatorBySlot(0);
    auto* w = carousel->WidgetByIndex(0)->GetComponent<Widget_ReplicatorStatus>();
    EXPECT_EQ(w->displayText->text(), "Idle");
    // front() needs the content to hold at least one schematic.
    const std::string schematic = CardDB::baseCardsByType[CardType::Schematic].front();
    alpha->StartReplication(schematic);
    Frames(1);
    // The expected text is worked out after the frame has run, from the same remaining time the
    // widget has just read, so the two cannot differ by a second.
    EXPECT_EQ(w->displayText->text(), Widget_ReplicatorStatus::TimeFormatter(
                                          Utility_Timers::RoundUpToSecond(alpha->replicationTimeRemaining())));
    // Moves the clock in one jump instead of playing the time out frame by frame. The extra second
    // puts it clearly past the end, and the next frame finds the work done.
    clock->clock().Advance(alpha->replicationTimeRemaining() + TimeSpan::FromSeconds(1));
    Frames(1);
    EXPECT_EQ(w->displayText->text(), "Ready");

    // Tapping the one in view opens the replicator screen for it.
    played.clear();
    // The carousel decides which widget is in view, so the screen's record is compared with this
    // widget's replicator and not with slot 0.
    Node* shown = carousel->ShownWidget();
    ASSERT_NE(shown, nullptr);
    // Each widget has its own "SelectWidget", so the tap goes to the node under the shown widget
    // rather than to a control looked up by name.
    engine->input().TapNode(shown->Find("SelectWidget"));
    Frames(1);
    ASSERT_EQ(top(), eModals::eReplicator_Status);
    EXPECT_EQ(RecordOf<Replicator>(eModals::eReplicator_Status)->key(),
              shown->GetComponent<Widget_ReplicatorStatus>()->replicatorUID());
    EXPECT_EQ(Count(played, "Korvane_button_tools"), 1u);
}

} // namespace
} // namespace korvane::testing
