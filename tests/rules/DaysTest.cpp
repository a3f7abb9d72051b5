/*
 * Checks how play days are recorded, what an absence costs in supplies, and when the calendar asks
 * for a new daily reward. A DaysPlayed record holds a base day and an ascending list of day
 * offsets, and the supplies plan and the calendar both work from it. DailySupplies first makes a
 * plan from the gap since the last credited offset, then Apply charges the supplies, credits the
 * day and queues a pack. CalendarManager compares the local date with the same record and raises a
 * pending flag, timed by running time that the tests move by hand. Constructing a Player credits
 * today, so the order of clock setting and construction matters.
 */
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "rules/CalendarManager.h"
#include "rules/DailySupplies.h"
#include "rules/DaysPlayed.h"
#include "rules/InstanceCard.h"
#include "content/SuppliesTuning.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// The kind is set to local because the record's base day is compared for its kind as well as its
// ticks.
DateTime LocalDay(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromCivil(year, month, day, hour, minute, second, DateTimeKind::eLocal);
}
// Adds whole 24-hour spans, so the time of day is kept; a negative count goes back.
DateTime PlusDays(DateTime d, int days) { return d + TimeSpan(days * kTicksPerDay); }

class DaysTest : public MissionFixture {
protected:
    // Asks the store afresh on each call, so it follows a reload. The result is null until
    // something has created the record.
    std::shared_ptr<DaysPlayed> Record() { return store().thePlayer_daysPlayed(); }
};

TEST_F(DaysTest, ANewRecordStartsYesterdayAndCreditsToday) {
    _clock->SetLocalNow(LocalDay(2026, 3, 7, 18, 30));
    DaysPlayed record;
    // The evening hour of the clock is dropped: 18:30 on the 7th gives a base day of midnight on
    // the 6th.
    EXPECT_EQ(record.baseDay(), LocalDay(2026, 3, 6));
    EXPECT_EQ(record.baseDay().kind, DateTimeKind::eLocal);
    // Offsets count from the base day, so today is 7 - 6 = 1 and offset 0 stays free for the base
    // day itself.
    EXPECT_EQ(record.daysPlayed(), std::vector<int>({1}));
    EXPECT_EQ(record.daysSinceFirstPlay(), 1);
    EXPECT_TRUE(record.playedOnDate(LocalDay(2026, 3, 7, 23, 59, 59)));
    EXPECT_EQ(record.ToJSON(), "{\"baseDay\":\"3/6/2026 12:00:00 AM\",\"daysList\":[1]}");
}

TEST_F(DaysTest, CreditingKeepsTheListAscendingWithoutRepeats) {
    // With a base of 1 March, the starting list {1} stands for 2 March.
    DaysPlayed record(LocalDay(2026, 3, 1), {1});
    const DateTime base = record.baseDay();
    record.CreditPlayForDay(PlusDays(base, 3));
    // Two days and 23 hours must give offset 2, not round up to 3. It also arrives after offset 3,
    // so it has to be put in before it.
    record.CreditPlayForDay(PlusDays(base, 2) + TimeSpan(23 * kTicksPerHour));  // the time of day plays no part
    // Clears the dirty flag, so the check below sees the repeated credit alone.
    store().DataSaved();
    record.CreditPlayForDay(PlusDays(base, 3));
    EXPECT_FALSE(store().userDataDirty()) << "crediting a day twice changes nothing";
    EXPECT_EQ(record.daysPlayed(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(record.daysSinceFirstPlay(), 3);

    // A device date set before the base day gives negative offsets, each day its own.
    EXPECT_EQ(record.OffsetForDay(PlusDays(base, -1)), -1);
    EXPECT_EQ(record.OffsetForDay(PlusDays(base, -2)), -2);
    EXPECT_EQ(record.OffsetForDay(base), 0);
    // A negative offset is stored like the others and sorts to the front of the list.
    record.CreditPlayForDay(PlusDays(base, -1));
    EXPECT_EQ(record.daysPlayed(), std::vector<int>({-1, 1, 2, 3}));

    record.RevokePlayForDay(PlusDays(base, 2));
    // Offset 40 was not credited, so revoking it must leave the list as it is.
    record.RevokePlayForDay(PlusDays(base, 40));
    EXPECT_EQ(record.daysPlayed(), std::vector<int>({-1, 1, 3}));
}

// When reads is false, FromJSON is expected to give null and daysSinceFirstPlay is not looked at.
struct StoredDays {
    const char* name;
    std::string text;
    bool reads;
    int daysSinceFirstPlay;
};

TEST_F(DaysTest, StoredFormReadsOnlyWhatItWrites) {
    // The reader is a little wider than the writer: it takes an ISO date, a number held as text,
    // and a list that is out of order or repeats. A single element that is no number rejects the
    // whole record, as does a base day that is absent or unreadable. An empty list is valid and
    // gives 0 days.
    const std::vector<StoredDays> cases = {
        {"written form", "{\"baseDay\":\"3/6/2026 12:00:00 AM\",\"daysList\":[1,2,5]}", true, 5},
        {"empty list", "{\"baseDay\":\"3/6/2026 12:00:00 AM\",\"daysList\":[]}", true, 0},
        {"numeric text", "{\"baseDay\":\"2026-03-06\",\"daysList\":[1,\"4\"]}", true, 4},
        {"out of order with a repeat", "{\"baseDay\":\"3/6/2026 12:00:00 AM\",\"daysList\":[5,1,5,2]}", true, 5},
        {"non-number", "{\"baseDay\":\"3/6/2026 12:00:00 AM\",\"daysList\":[1,\"x\"]}", false, 0},
        {"list not an array", "{\"baseDay\":\"3/6/2026 12:00:00 AM\",\"daysList\":3}", false, 0},
        {"no base day", "{\"daysList\":[1]}", false, 0},
        {"base day unreadable", "{\"baseDay\":\"soon\",\"daysList\":[1]}", false, 0},
        {"not JSON", "{baseDay", false, 0},
    };
    for (const auto& c : cases) {
        auto record = DaysPlayed::FromJSON(c.text);
        ASSERT_EQ(record != nullptr, c.reads) << c.name;
        if (!record) continue;
        // The value is the highest offset, not the number of days played: [1,2,5] gives 5 although
        // it has three entries.
        EXPECT_EQ(record->daysSinceFirstPlay(), c.daysSinceFirstPlay) << c.name;
        EXPECT_EQ(record->baseDay(), LocalDay(2026, 3, 6)) << c.name;
        EXPECT_EQ(record->baseDay().kind, DateTimeKind::eLocal) << c.name;
    }
    // The writer's own form comes back character for character, while the list [5,1,5,2] is put in
    // order and loses its repeat on reading.
    EXPECT_EQ(DaysPlayed::FromJSON(cases[0].text)->ToJSON(), cases[0].text);
    EXPECT_EQ(DaysPlayed::FromJSON(cases[3].text)->daysPlayed(), std::vector<int>({1, 2, 5}));

    // Through the store's text form.
    Player player;
    // The Player above has created the record with today at offset 1. Two days ahead adds offset
    // 3, so the reload has to carry more than a fresh record would hold.
    Record()->CreditPlayForDay(PlusDays(CalendarManager::LocalDateNow(), 2));
    const std::string written = Record()->ToJSON();
    ReloadStore();
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->ToJSON(), written);
}

// ---- Daily supplies ------------------------------------------------------------------------

struct AbsenceCase {
    const char* name;
    std::string packs;         // recipes in the catalogue
    // Also selects the check of the contents below: 4 marks the fallback pack.
    size_t expectedPackCards;  // cards in the daily pack
};

TEST_F(DaysTest, AFiveDayAbsenceEatsSixtySuppliesAndBringsTheDailyPack) {
    const std::vector<AbsenceCase> cases = {
        {"medium recipe present", R"({"Packs":[{"packname":"loot_drip_medium","draw":1,"id":"pipe","weight":1},
                                               {"packname":"loot_drip_medium","draw":2,"id":"pipe","weight":1}]})",
         2},
        // Without the graded recipe: three troops and a crate of 15 supplies.
        {"no graded recipe", "", 4},
    };
    for (const auto& c : cases) {
        // The framework sets the fixture up once for the whole test, so it is renewed by hand
        // here. Otherwise the second case would start with the first one's supplies, credited days
        // and waiting pack.
        TearDown();
        SetUp();
        LoadTestCatalogue(c.packs);
        Player player;
        const DateTime today = CalendarManager::LocalDateNow();
        // The base lies 9 days back, so today is offset 9, and the last credited day, offset 4,
        // was 5 days ago.
        player.setDaysPlayed(std::make_shared<DaysPlayed>(PlusDays(today, -9), std::vector<int>{1, 2, 4}));
        for (int i = 0; i < 4; ++i) GiveAlive("rifleman");
        player.setSupplies(100);
        CalendarManager calendar;
        // Offset 9 is not in the list, so this check raises the flag without any daily tracking
        // having begun.
        calendar.CheckIfUncollectedForToday();
        ASSERT_TRUE(calendar.pendingDailyPlayReward()) << c.name;

        auto plan = DailySupplies::PlanForDay(today);
        EXPECT_EQ(plan.previousDay, 4) << c.name;
        EXPECT_EQ(plan.newDay, 9) << c.name;
        EXPECT_EQ(plan.days, 5) << c.name;
        // Four troops eat 3 supplies a day each: 4 * 3 * 5 = 60, which leaves 40 of the 100.
        EXPECT_EQ(plan.consumed, 60) << c.name;
        EXPECT_EQ(plan.remaining, 40) << c.name;
        EXPECT_EQ(plan.rewardPackKey, "loot_drip_medium") << c.name << ": graded before eating";

        auto pack = DailySupplies::Apply(plan, today);
        EXPECT_EQ(player.supplies(), 40) << c.name;
        EXPECT_EQ(player.daysPlayed()->daysPlayed().back(), 9) << c.name;
        EXPECT_EQ(player.daysSurvived(), 9) << c.name;
        // Apply credits the day itself, and that takes down the flag of the live calendar without
        // a further call.
        EXPECT_FALSE(calendar.pendingDailyPlayReward()) << c.name;
        ASSERT_NE(pack, nullptr) << c.name;
        EXPECT_EQ(pack->cardsRemainingInPack.size(), c.expectedPackCards) << c.name;
        ASSERT_EQ(CardDB::pendingRewardPacks()->size(), 1u) << c.name;
        if (c.expectedPackCards == 4) {
            // Cards are counted by kind, so the order in which the fallback pack lists them does
            // not matter here.
            int crates = 0, troops = 0;
            for (const Guid& k : pack->cardsRemainingInPack) {
                auto card = CardDB::GetInstanceCard(k);
                ASSERT_NE(card, nullptr);
                if (card->cardtype() == CardType::Supplies && card->supplyValue() == 15) ++crates;
                if (card->cardtype() == CardType::Troop) ++troops;
            }
            EXPECT_EQ(crates, 1) << c.name;
            EXPECT_EQ(troops, 3) << c.name;
        }

        // The same day again eats nothing, and neither the old plan nor a new one for the
        // credited day pays out a second pack.
        auto again = DailySupplies::PlanForDay(today);
        // The last credited offset is now 9, so the gap is 9 - 9 = 0.
        EXPECT_EQ(again.days, 0) << c.name;
        EXPECT_EQ(again.consumed, 0) << c.name;
        // The old plan still says 5 days and 60 supplies. It is refused because its day is already
        // credited, so applying a plan twice neither charges nor pays again.
        EXPECT_EQ(DailySupplies::Apply(plan, today), nullptr) << c.name;
        EXPECT_EQ(DailySupplies::Apply(again, today), nullptr) << c.name;
        EXPECT_EQ(player.supplies(), 40) << c.name;
        EXPECT_EQ(CardDB::pendingRewardPacks()->size(), 1u) << c.name;
        // A device date set back to an earlier day neither eats nor hands supplies out.
        auto earlier = DailySupplies::PlanForDay(PlusDays(today, -6));
        // Today less 6 is offset 3, behind the last credited 9. The gap would be -6 and is held at
        // 0, since a negative one would add supplies.
        EXPECT_EQ(earlier.days, 0) << c.name;
        DailySupplies::Apply(earlier, PlusDays(today, -6));
        EXPECT_EQ(player.supplies(), 40) << c.name;
    }
}

// Shows that an occupied troop is left out of the count and that the charge may exceed the stock.
TEST_F(DaysTest, TroopsAwayOnAMissionEatNothing) {
    LoadTestCatalogue();
    Player player;
    auto away = GiveAlive("rifleman");
    GiveAlive("rifleman");
    away->SetOccupied(true);
    player.setSupplies(5);
    // Today is offset 3 and the last credited is 1, which makes 2 days.
    player.setDaysPlayed(std::make_shared<DaysPlayed>(PlusDays(CalendarManager::LocalDateNow(), -3),
                                                      std::vector<int>{1}));
    auto plan = DailySupplies::PlanForDay(CalendarManager::LocalDateNow());
    EXPECT_EQ(plan.days, 2);
    // One troop at home: 1 * 3 * 2 = 6. The plan reports the full need although just 5 supplies
    // are there, and cuts the remainder at 0 rather than -1.
    EXPECT_EQ(plan.consumed, 6);
    EXPECT_EQ(plan.remaining, 0) << "never below zero";
    EXPECT_EQ(plan.rewardPackKey, "loot_drip_low");
    DailySupplies::Apply(plan, CalendarManager::LocalDateNow());
    EXPECT_EQ(player.supplies(), 0);
}

// ---- Calendar ------------------------------------------------------------------------------

TEST_F(DaysTest, TheDailyWaitRunsToJustAfterLocalMidnight) {
    // The wait is the time to the next local midnight plus 10 seconds: 5 + 10 = 15 at 23:59:55,
    // 86,399 + 10 = 86,409 at one second past midnight, and 43,200 + 10 = 43,210 at noon.
    struct WaitCase {
        DateTime localNow;
        double seconds;
    };
    const std::vector<WaitCase> cases = {
        {LocalDay(2026, 3, 7, 23, 59, 55), 15.0},
        {LocalDay(2026, 3, 8, 0, 0, 1), 86'409.0},
        {LocalDay(2026, 3, 7, 12, 0, 0), 43'210.0},
    };
    for (const auto& c : cases) {
        _clock->SetLocalNow(c.localNow);
        EXPECT_DOUBLE_EQ(CalendarManager::SecondsUntilNextDailyCheck(), c.seconds) << c.localNow.ToGeneralString();
    }
    // The local date follows the device's offset, not UTC.
    _clock->SetLocalOffset(TimeSpan(-5 * kTicksPerHour));
    // 02:00 UTC on the 8th less 5 hours is 21:00 on the 7th, so the local and UTC dates differ.
    _clock->SetUtcNow(DateTime::FromCivil(2026, 3, 8, 2, 0, 0));
    EXPECT_EQ(CalendarManager::LocalDateNow(), LocalDay(2026, 3, 7));
    EXPECT_EQ(CalendarManager::LocalDateTomorrow(), LocalDay(2026, 3, 8));
    // Starts false so that a call which left the argument alone would fail the check.
    bool trusted = false;
    CalendarManager::LocalDateNow(trusted);
    EXPECT_TRUE(trusted);
}

TEST_F(DaysTest, TrackingRaisesTheFlagAfterMidnightOnlyOnceTheGameIsReady) {
    _clock->SetLocalNow(LocalDay(2026, 3, 7, 23, 0, 0));
    Player player;  // credits today
    CalendarManager calendar;
    ASSERT_TRUE(calendar.registered());
    EXPECT_EQ(CalendarManager::Instance(), &calendar);

    // Being ready is not enough: without BeginDailyTracking an update does nothing.
    calendar.UpdateDailyTracking(true);
    EXPECT_FALSE(calendar.trackingBegun());
    calendar.BeginDailyTracking();
    _clock->Advance(TimeSpan(2 * kTicksPerHour));  // tomorrow, before the game manager is ready
    // It is now 01:00 on the 8th and the day is uncredited, yet an update with false does not look
    // at the date.
    calendar.UpdateDailyTracking(false);
    EXPECT_FALSE(calendar.pendingDailyPlayReward());
    // Ready: checks at once; today (the 8th) has not been credited.
    calendar.UpdateDailyTracking(true);
    EXPECT_TRUE(calendar.pendingDailyPlayReward());
    calendar.CreditPlayForDay(CalendarManager::LocalDateNow());
    EXPECT_FALSE(calendar.pendingDailyPlayReward());
    // The base day is the 6th, so crediting the 8th makes the highest offset 2.
    EXPECT_EQ(player.daysSurvived(), 2);

    // The next check comes 10 seconds after the next midnight, in running time.
    _clock->Advance(TimeSpan(23 * kTicksPerHour));  // 00:00 on the 9th
    // The check at 01:00 set a wait of 23 hours and 10 seconds. Just 23 hours have run, so the
    // date has changed but the check is not due.
    calendar.UpdateDailyTracking(true);
    EXPECT_FALSE(calendar.pendingDailyPlayReward()) << "the wait is not over";
    _clock->AdvanceSeconds(10);
    calendar.UpdateDailyTracking(true);
    EXPECT_TRUE(calendar.pendingDailyPlayReward());

    LogCapture log;
    CalendarManager second;
    // The first manager keeps the shared instance; a second one is constructed but stays
    // unregistered.
    EXPECT_FALSE(second.registered());
    EXPECT_TRUE(log.HasWarning("CalendarManager recreation attempt"));
    EXPECT_EQ(CalendarManager::Instance(), &calendar);
}

TEST_F(DaysTest, AReturnFromTheBackgroundChecksTheDateAtOnce) {
    _clock->SetLocalNow(LocalDay(2026, 3, 7, 20, 0, 0));
    Player player;  // credits today
    CalendarManager calendar;
    // A return is ignored both before tracking begins and between its beginning and the first
    // check.
    calendar.ReturnedFromBackground();
    calendar.BeginDailyTracking();
    calendar.ReturnedFromBackground();
    EXPECT_FALSE(calendar.pendingDailyPlayReward()) << "nothing before the tracking's first check";
    calendar.UpdateDailyTracking(true);
    // The 7th is credited, so no flag is raised, but this first check starts the wait of 4 hours
    // and 10 seconds from 20:00.
    EXPECT_FALSE(calendar.pendingDailyPlayReward());

    // The wall clock moved on a day while the running time stood still (a suspended phone).
    _clock->JumpWallClock(TimeSpan(kTicksPerDay));
    calendar.UpdateDailyTracking(true);
    EXPECT_FALSE(calendar.pendingDailyPlayReward()) << "the running-time wait is not over";
    // The return compares the date at once instead of leaving it to the wait, which running time
    // has not moved on.
    calendar.ReturnedFromBackground();
    EXPECT_TRUE(calendar.pendingDailyPlayReward()) << "the new day is seen on the return";
    calendar.CreditPlayForDay(CalendarManager::LocalDateNow());

    // The next check is counted from the return: ten seconds after the coming midnight.
    _clock->AdvanceSeconds(4 * 3600 - 1);
    // 14,399 of the 14,410 seconds have run, and it is 23:59:59 on the 8th.
    calendar.UpdateDailyTracking(true);
    EXPECT_FALSE(calendar.pendingDailyPlayReward());
    // Completes the 14,410 seconds exactly: 00:00:10 on the 9th, an uncredited day.
    _clock->AdvanceSeconds(11);
    calendar.UpdateDailyTracking(true);
    EXPECT_TRUE(calendar.pendingDailyPlayReward());
}

TEST_F(DaysTest, TheDebugActionOffersTheDailyScreenAgainOnlyInNonShippingBuilds) {
    Player player;
    CalendarManager calendar;
    calendar.FakePendingUncollectedForToday();
    // Longer than the 10-second delay of the debug action, so a delayed effect would show in the
    // next update.
    _clock->AdvanceSeconds(11);
    calendar.UpdateDailyTracking(true);
    EXPECT_FALSE(calendar.pendingDailyPlayReward()) << "shipping build";
    EXPECT_TRUE(player.daysPlayed()->playedOnDate(CalendarManager::LocalDateNow()));

    GlobalSettings::NONSHIPPING = true;
    calendar.FakePendingUncollectedForToday();
    _clock->AdvanceSeconds(9);
    calendar.UpdateDailyTracking(true);
    EXPECT_TRUE(player.daysPlayed()->playedOnDate(CalendarManager::LocalDateNow())) << "not before 10 seconds";
    // Now 11 seconds after the request. The action works by taking today's credit out of the
    // record, and the flag follows from that.
    _clock->AdvanceSeconds(2);
    calendar.UpdateDailyTracking(true);
    EXPECT_FALSE(player.daysPlayed()->playedOnDate(CalendarManager::LocalDateNow()));
    EXPECT_TRUE(calendar.pendingDailyPlayReward());
}

TEST_F(DaysTest, AStoreWhoseRecordDidNotReadGetsANewCalendar) {
    LogCapture log;
    // No Player is constructed in this test, so nothing has created a record yet.
    EXPECT_EQ(Record(), nullptr);
    auto record = CalendarManager::PlayerDaysPlayed();
    ASSERT_NE(record, nullptr);
    // The replacement is put into the store and the same object is returned, so credits through
    // either handle reach one record.
    EXPECT_EQ(Record(), record);
    EXPECT_EQ(record->daysPlayed(), std::vector<int>({1}));
    EXPECT_TRUE(log.HasWarningContaining("days-played"));
}

} // namespace

namespace {
// Every free troop eats: the count comes from the collection itself, never from a hook that
// nobody connected (the daily report once charged nothing at all for that reason).
TEST_F(DaysTest, TheDailyConsumptionCountsTheFreeTroopsOfTheCollection) {
    LoadTestCatalogue();
    std::vector<std::shared_ptr<InstanceCard>> troops;
    for (int i = 0; i < 4; ++i) troops.push_back(GiveAlive("rifleman"));
    // 4 troops * 3 supplies * 2 days = 24. With one away it is 3 * 3 * 2 = 18, read straight from
    // the cards' occupied state.
    EXPECT_EQ(SuppliesTuning::SuppliesUsedForDaysSurvived(2), 24);
    troops[0]->SetOccupied(true);  // one away on a mission
    EXPECT_EQ(SuppliesTuning::SuppliesUsedForDaysSurvived(2), 18);
}
} // namespace
