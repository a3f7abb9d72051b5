#pragma once
#include <array>
#include <string>

#include "core/CardEnums.h"

namespace korvane {

// Ranks and suits as the card faces show them.
class KorvaneUtility {
public:
    static constexpr int LO_RANK = 0;
    static constexpr int HI_RANK = 12;
    static const std::array<const char*, 13> rankToString;
    static const std::array<const char*, 4> suitToString;

    static int BoundedRank(int r);
    // Warns "Out of bounds rank used : r" when r is outside 0..12.
    static bool BoundsCheckRank(int r);
    static std::string RankToString(int r);
    // Empty for a value that is not a suit.
    static std::string SuitToString(Suit s);
};

} // namespace korvane
