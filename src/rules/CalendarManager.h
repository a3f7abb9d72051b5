#pragma once
#include <memory>

#include "core/DateTime.h"

namespace korvane {

class DaysPlayed;

// The daily screen's parameters (the day it credits) are the modal record
// CalendarManager_ModalPassParams of src/ui/ModalTypes.h.

// Watches the local date while the game runs and says when today has not been credited.
// The frame loop drives the tracking through UpdateDailyTracking; one instance at a time.
class CalendarManager {
public:
    static constexpr double kMinimumWaitSeconds = 10.0;
    static constexpr double kFakePendingDelaySeconds = 10.0;

    CalendarManager();
    ~CalendarManager();
    CalendarManager(const CalendarManager&) = delete;
    CalendarManager& operator=(const CalendarManager&) = delete;

    static CalendarManager* Instance();
    bool registered() const { return _registered; }

    static bool isLocalDateTrusted() { return true; }
    // Today's local date at midnight, local kind.
    static DateTime LocalDateNow();
    static DateTime LocalDateNow(bool& trusted);
    static DateTime LocalDateTomorrow();
    // Seconds from the local time now to tomorrow's midnight, plus 10, at least 10.
    static double SecondsUntilNextDailyCheck();

    // The player's days-played record. A store whose record did not read gets a new one,
    // as a new player would, so that the calendar goes on.
    static std::shared_ptr<DaysPlayed> PlayerDaysPlayed();

    bool pendingDailyPlayReward() const { return _pendingDailyPlayReward; }

    // Marks the tracking as begun; the checks then run from UpdateDailyTracking.
    void BeginDailyTracking();
    bool trackingBegun() const { return _trackingBegun; }
    // Called every frame: waits for the game manager, checks at once, then again after each
    // local midnight (measured in running time, so it pauses with the application).
    void UpdateDailyTracking(bool gameManagerReady);
    // The application is back from the background: the local date may have moved on while
    // the running time stood still, so the check runs now and the next one is counted anew.
    // Nothing before the first check of the tracking.
    void ReturnedFromBackground();

    // Raises the flag when today's local date has not been credited; never clears it.
    void CheckIfUncollectedForToday();
    // Credits the day in the player's record and clears the flag.
    void CreditPlayForDay(DateTime day);
    // Debug only (non-shipping builds): after 10 seconds, today is revoked and checked again.
    void FakePendingUncollectedForToday();

private:
    bool _registered = false;
    bool _pendingDailyPlayReward = false;
    bool _trackingBegun = false;
    bool _checkScheduled = false;
    double _nextCheckSteady = 0.0;
    bool _fakePending = false;
    double _fakePendingSteady = 0.0;
};

} // namespace korvane
