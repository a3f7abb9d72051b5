#include "rules/DailySupplies.h"

#include <algorithm>

#include "content/CardDB.h"
#include "content/SuppliesTuning.h"
#include "core/Utility.h"
#include "rules/CalendarManager.h"
#include "rules/CardPack.h"
#include "rules/DaysPlayed.h"
#include "state/Player.h"

namespace korvane {

DailySupplies::Plan DailySupplies::PlanForDay(DateTime day) {
    Plan plan;
    auto record = CalendarManager::PlayerDaysPlayed();
    plan.previousDay = record ? record->daysSinceFirstPlay() : 0;
    plan.newDay = record ? record->OffsetForDay(day) : 0;
    // A day at or before the last credited one (the same day again, or a device date set
    // back) costs nothing; a negative count would hand supplies out instead.
    plan.days = std::max(0, plan.newDay - plan.previousDay);
    plan.suppliesBefore = Player::Current().supplies();
    // Troops away on a mission eat nothing.
    plan.consumed =
        SuppliesTuning::SuppliesUsedForDaysSurvived(plan.days, int64_t(CardDB::GetAvailableTroops().size()));
    plan.remaining = std::max<int64_t>(0, plan.suppliesBefore - plan.consumed);
    plan.rewardPackKey = SuppliesTuning::RewardPackKeyForLevel(plan.suppliesBefore);
    return plan;
}

std::shared_ptr<CardPack> DailySupplies::Apply(const Plan& plan, DateTime day) {
    // A day credited already (a second tap at the end of the screen, the screen shown twice)
    // or a plan made before another day was credited would charge or reward a day twice.
    if (auto record = CalendarManager::PlayerDaysPlayed()) {
        if (record->playedOnDate(day) || record->daysSinceFirstPlay() != plan.previousDay ||
            record->OffsetForDay(day) != plan.newDay) {
            Utility::DebugWarning("Daily supplies ignored : day " + std::to_string(record->OffsetForDay(day)) +
                                  " is credited already or the plan is out of date");
            return nullptr;
        }
    }
    if (CalendarManager* calendar = CalendarManager::Instance()) {
        calendar->CreditPlayForDay(day);
    } else if (auto record = CalendarManager::PlayerDaysPlayed()) {
        record->CreditPlayForDay(day);
    }
    Player::Current().SpendSupplies(plan.consumed);

    auto pack = CardPack::AssembleCardPack(plan.rewardPackKey);
    if (!pack) {
        Utility::DebugWarning("Daily reward pack missing : " + plan.rewardPackKey + " ; using " + kFallbackPackKey);
        pack = CardPack::CombinePacks(CardPack::AssembleCardPack(std::string(kFallbackPackKey)),
                                      CardPack::AssembleSuppliesCardPack(kFallbackSupplies));
    }
    if (pack) CardDB::AddToPendingPacks(pack);
    return pack;
}

} // namespace korvane
