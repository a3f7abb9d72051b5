#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

// How supplies are consumed and graded.
class SuppliesTuning {
public:
    struct Color32 {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };
    struct Color {
        float r = 0, g = 0, b = 0, a = 1;
    };

    static constexpr int64_t dailyConsumption = 3;
    static constexpr int64_t lowThreshold = 100;
    static constexpr int64_t highThreshold = 1000;
    static constexpr Color32 colorLow{200, 0, 0, 255};
    static constexpr Color32 colorMed{255, 255, 0, 255};
    static constexpr Color32 colorHigh{24, 255, 0, 255};

    static std::string StringForLevel(int64_t supplies);
    static std::string RewardPackKeyForLevel(int64_t supplies);
    static Color ColorForLevel(int64_t supplies);

    // days x troops x daily consumption, in 64-bit arithmetic.
    static int64_t SuppliesUsedForDaysSurvived(int64_t days, int64_t availableTroops);
    // The same with the number of available troops now (living, not on a mission).
    static int64_t SuppliesUsedForDaysSurvived(int64_t days);
};

} // namespace korvane
