/*
 * Pins the numbers that balance the game: troop damage, rank limits, hit points, travel factors
 * and supply levels. The functions under test are called without a fixture or a loaded catalogue,
 * and tables of inputs and results drive most of the checks. The cases sit mainly on boundaries,
 * such as halves in rounding, ranks outside 0 to 12 and the edges between supply levels, so a
 * change to a constant or a comparison shows up here.
 */
#include <gtest/gtest.h>

#include "content/KorvaneDamage.h"
#include "content/KorvaneUtility.h"
#include "content/SuppliesTuning.h"
#include "content/TroopDamage.h"
#include "content/TroopTravelModifier.h"
#include "core/LogCapture.h"

using namespace korvane;

// A rank counts from 0 for a 2, so its card value is rank + 2. The value is multiplied by a factor
// for the suit pairing, then the tool's value is added unscaled: support 3 with a 2 tool against
// ranged gives 3 * 0.25 + 2 = 2.75, rounded to 3.
TEST(Tuning, DamageBySuitRankAndTool) {
    struct Case {
        const char* what;
        int rank;
        Suit attacker, target;
        // -1 means no tool. It is not raised to 0 as a troop's rank is, or the first case would
        // gain 2 points.
        int toolRank;
        int damage;
    } cases[] = {
        {"melee 5 vs tank: 2.5 goes to even", 3, Suit::Melee, Suit::Tank, -1, 2},
        {"melee 3 vs tank: 1.5 goes to even", 1, Suit::Melee, Suit::Tank, -1, 2},
        {"support 2 vs ranged: 0.5 to 0, at least 1", 0, Suit::Support, Suit::Ranged, -1, 1},
        {"ranged ace with ace tool vs support", 12, Suit::Ranged, Suit::Support, 12, 56},
        {"tank Q vs ranged: 14.4", 10, Suit::Tank, Suit::Ranged, -1, 14},
        {"melee 7 vs ranged: 5.25", 5, Suit::Melee, Suit::Ranged, -1, 5},
        {"support 3 with a 2 tool vs ranged: 2.75", 1, Suit::Support, Suit::Ranged, 0, 3},
        {"support 7 vs melee: 3.5 goes to even", 5, Suit::Support, Suit::Melee, -1, 4},
        {"tank 3 vs melee: 6", 1, Suit::Tank, Suit::Melee, -1, 6},
        {"support 8 vs tank: 12", 6, Suit::Support, Suit::Tank, -1, 12},
        {"rank 20 is an ace", 20, Suit::Melee, Suit::Melee, -1, 14},
        {"rank -4 is a 2", -4, Suit::Ranged, Suit::Support, -1, 6},
        {"tool rank 20 is an ace", 0, Suit::Melee, Suit::Melee, 20, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TroopDamage::DamageAgainstSuit(c.rank, c.attacker, c.target, c.toolRank), c.damage) << c.what;
}

// Halves go to the even neighbour, so 2.5 gives 2, where std::round would give 3. The minimum of 1
// belongs to the damage calculation: here 0.5 gives 0.
TEST(Tuning, RoundHalfToEven) {
    struct Case {
        float x;
        int n;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {2.4999f, 2}, {2.5001f, 3}, {14.4f, 14}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(OneSuitTroopDamage::RoundHalfToEven(c.x), c.n) << c.x;
}

TEST(Tuning, RanksHitPointsAndTexts) {
    // Ranks are clamped to 0..12 before use, and hit points are 8 * (rank + 2): rank 5 gives 56,
    // and rank 20 counts as 12 and gives 112.
    struct Case {
        int rank, bounded, hitPoints;
        const char* text;
    } cases[] = {
        {-4, 0, 16, "2"}, {0, 0, 16, "2"}, {5, 5, 56, "7"}, {8, 8, 80, "10"},
        {9, 9, 88, "J"},  {12, 12, 112, "A"}, {20, 12, 112, "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KorvaneUtility::BoundedRank(c.rank), c.bounded) << c.rank;
        EXPECT_EQ(KorvaneDamage::KorvaneBaseHitPoints(c.rank), c.hitPoints) << c.rank;
        EXPECT_EQ(KorvaneUtility::RankToString(c.rank), c.text) << c.rank;
    }
    LogCapture log;
    // Unlike BoundedRank, this check corrects nothing: it returns false and warns. Rank 12 is the
    // last valid one and adds no warning.
    EXPECT_FALSE(KorvaneUtility::BoundsCheckRank(20));
    EXPECT_TRUE(KorvaneUtility::BoundsCheckRank(12));
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"Out of bounds rank used : 20"});
    EXPECT_EQ(KorvaneUtility::SuitToString(Suit::Support), "s");
    EXPECT_EQ(KorvaneUtility::SuitToString(Suit(7)), "");
}

TEST(Tuning, TravelModifiers) {
    // GetTravelModifier accepts a pointer to this local type, so a card needs no more than a
    // suit() method here.
    struct Card {
        Suit s;
        Suit suit() const { return s; }
    };
    struct Case {
        Suit suit;
        float factor;
    } cases[] = {{Suit::Melee, 1.0f}, {Suit::Tank, 1.5f}, {Suit::Support, 0.5f}, {Suit::Ranged, 1.25f}};
    for (const auto& c : cases) {
        Card card{c.suit};
        EXPECT_FLOAT_EQ(TroopTravelModifier::GetTravelModifier(&card), c.factor);
    }
    // A bare nullptr has no type from which the card type could be deduced, hence the cast. No
    // card means the neutral factor 1.
    EXPECT_FLOAT_EQ(TroopTravelModifier::GetTravelModifier(static_cast<const Card*>(nullptr)), 1.0f);
    LogCapture log;
    EXPECT_FLOAT_EQ(TroopTravelModifier::GetTravelModifierForSuit(Suit(9)), 1.0f);
    EXPECT_TRUE(log.HasWarning("unhandled suit in GetTravelModifier : 9"));
}

TEST(Tuning, SupplyLevels) {
    // The lower edge belongs to the higher level: 99 is LOW and 100 is MEDIUM, 999 is MEDIUM and
    // 1000 is HIGH. Negative supplies count as LOW.
    struct Case {
        int64_t supplies;
        const char* text;
        const char* pack;
        SuppliesTuning::Color32 color;
    } cases[] = {
        {-5, "LOW", "loot_drip_low", SuppliesTuning::colorLow},
        {99, "LOW", "loot_drip_low", SuppliesTuning::colorLow},
        {100, "MEDIUM", "loot_drip_medium", SuppliesTuning::colorMed},
        {999, "MEDIUM", "loot_drip_medium", SuppliesTuning::colorMed},
        {1000, "HIGH", "loot_drip_high", SuppliesTuning::colorHigh},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SuppliesTuning::StringForLevel(c.supplies), c.text) << c.supplies;
        EXPECT_EQ(SuppliesTuning::RewardPackKeyForLevel(c.supplies), c.pack) << c.supplies;
        auto color = SuppliesTuning::ColorForLevel(c.supplies);
        // Colour constants are bytes from 0 to 255, while the result uses floats from 0 to 1.
        EXPECT_FLOAT_EQ(color.r, c.color.r / 255.0f) << c.supplies;
        EXPECT_FLOAT_EQ(color.g, c.color.g / 255.0f) << c.supplies;
        EXPECT_FLOAT_EQ(color.b, c.color.b / 255.0f) << c.supplies;
    }
    // The loop compares with the same constants the code uses and would follow a change to them;
    // this fixes one actual value.
    EXPECT_EQ(SuppliesTuning::colorHigh.r, 24);
}

TEST(Tuning, SuppliesConsumedByFreeTroops) {
    // Three supplies per troop and day: 2 * 4 * 3 = 24.
    EXPECT_EQ(SuppliesTuning::SuppliesUsedForDaysSurvived(2, 4), 24);
    // 64-bit arithmetic: no overflow for long absences of a large camp.
    EXPECT_EQ(SuppliesTuning::SuppliesUsedForDaysSurvived(1'000'000, 100'000), 300'000'000'000LL);
}
