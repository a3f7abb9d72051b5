/*
 * Tells whether the player's record already credits today's local date, and raises a
 * pending-reward flag when it does not. BeginDailyTracking arms the tracking; UpdateDailyTracking
 * then makes the first check once the game manager is ready and sets the next one shortly after
 * local midnight, on the steady clock. A return from the background checks at once and works that
 * time out again. The record lives in the user store, so without a store the checks leave the flag
 * as it is; crediting a day lowers it.
 */
#include "rules/CalendarManager.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/ManagerInstance.h"
#include "core/Utility.h"
#include "core/Utility_Timers.h"
#include "rules/DaysPlayed.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

CalendarManager::CalendarManager() {
    _registered = ManagerInstance<CalendarManager>::Register(this, "CalendarManager recreation attempt");
}

CalendarManager::~CalendarManager() {
    if (_registered) ManagerInstance<CalendarManager>::Unregister(this, "CalendarManager");
}

CalendarManager* CalendarManager::Instance() { return ManagerInstance<CalendarManager>::Instance(); }

DateTime CalendarManager::LocalDateNow() {
    DateTime today = Utility_Timers::LocalNow().Date();
    today.kind = DateTimeKind::eLocal;
    return today;
}

DateTime CalendarManager::LocalDateNow(bool& trusted) {
    trusted = true;
    return LocalDateNow();
}

DateTime CalendarManager::LocalDateTomorrow() { return LocalDateNow() + TimeSpan(kTicksPerDay); }

double CalendarManager::SecondsUntilNextDailyCheck() {
    // At 23:59:30 the wait is 30 + 10 = 40 seconds. The clock is read twice here, so midnight can
    // fall between the readings and leave a difference just below zero; the floor on the next line
    // covers that.
    double wait = (LocalDateTomorrow() - Utility_Timers::LocalNow()).TotalSeconds() + 10.0;
    return std::max(kMinimumWaitSeconds, wait);
}

std::shared_ptr<DaysPlayed> CalendarManager::PlayerDaysPlayed() {
    UserData* store = UserDataManager::UserDataInstance();
    if (store == nullptr) return nullptr;
    auto record = store->thePlayer_daysPlayed();
    if (!record) {
        Utility::DebugWarning("CalendarManager : no days-played record in the store; starting a new calendar");
        record = std::make_shared<DaysPlayed>();
        store->setThePlayer_daysPlayed(record);
    }
    return record;
}

void CalendarManager::BeginDailyTracking() {
    _trackingBegun = true;
    _checkScheduled = false;
}

void CalendarManager::UpdateDailyTracking(bool gameManagerReady) {
    double now = Clock::Get().SteadySeconds();
    // This runs even when tracking has not begun. The revoke has to come before the check, which
    // would otherwise find today still credited and leave the flag down.
    if (_fakePending && now >= _fakePendingSteady) {
        _fakePending = false;
        if (auto record = PlayerDaysPlayed()) record->RevokePlayForDay(LocalDateNow());
        CheckIfUncollectedForToday();
    }
    if (!_trackingBegun) return;
    if (!_checkScheduled) {
        if (!gameManagerReady) return;
    } else if (now < _nextCheckSteady) {
        return;
    }
    CheckIfUncollectedForToday();
    _checkScheduled = true;
    _nextCheckSteady = now + SecondsUntilNextDailyCheck();
}

void CalendarManager::ReturnedFromBackground() {
    if (!_trackingBegun || !_checkScheduled) return;
    CheckIfUncollectedForToday();
    _nextCheckSteady = Clock::Get().SteadySeconds() + SecondsUntilNextDailyCheck();
}

void CalendarManager::CheckIfUncollectedForToday() {
    auto record = PlayerDaysPlayed();
    if (record && !record->playedOnDate(LocalDateNow())) _pendingDailyPlayReward = true;
}

void CalendarManager::CreditPlayForDay(DateTime day) {
    if (auto record = PlayerDaysPlayed()) record->CreditPlayForDay(day);
    _pendingDailyPlayReward = false;
}

void CalendarManager::FakePendingUncollectedForToday() {
    if (!GlobalSettings::NONSHIPPING) return;
    _fakePending = true;
    _fakePendingSteady = Clock::Get().SteadySeconds() + kFakePendingDelaySeconds;
}

} // namespace korvane
