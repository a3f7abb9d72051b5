/*
 * Grades a stock of supplies into three levels and works out how much is consumed. The text,
 * reward pack and colour lookups all index their arrays with Level, so each array must stay
 * ordered from low to high.
 */
#include "content/SuppliesTuning.h"

#include "content/CardDB.h"

#include "core/Utility.h"

namespace korvane {


namespace {
int Level(int64_t supplies) {
    // Each threshold belongs to the level above it: 99 gives 0, 100 and 999 give 1, and 1000 gives
    // 2. Negative stocks count as low.
    if (supplies < SuppliesTuning::lowThreshold) return 0;
    if (supplies < SuppliesTuning::highThreshold) return 1;
    return 2;
}
SuppliesTuning::Color ToColor(SuppliesTuning::Color32 c) {
    return {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f};
}
} // namespace

std::string SuppliesTuning::StringForLevel(int64_t supplies) {
    static const char* kTexts[] = {"LOW", "MEDIUM", "HIGH"};
    return kTexts[Level(supplies)];
}

std::string SuppliesTuning::RewardPackKeyForLevel(int64_t supplies) {
    static const char* kKeys[] = {"loot_drip_low", "loot_drip_medium", "loot_drip_high"};
    return kKeys[Level(supplies)];
}

SuppliesTuning::Color SuppliesTuning::ColorForLevel(int64_t supplies) {
    static const Color32 kColors[] = {colorLow, colorMed, colorHigh};
    return ToColor(kColors[Level(supplies)]);
}

// For example, 10 days with 4 troops use 10 x 4 x 3 = 120.
int64_t SuppliesTuning::SuppliesUsedForDaysSurvived(int64_t days, int64_t availableTroops) {
    return days * availableTroops * dailyConsumption;
}

int64_t SuppliesTuning::SuppliesUsedForDaysSurvived(int64_t days) {
    return SuppliesUsedForDaysSurvived(days, int64_t(CardDB::GetAvailableTroops().size()));
}

} // namespace korvane
