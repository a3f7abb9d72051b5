/*
 * Turns rank indices and suits into the short texts shown on cards. A rank is clamped into its
 * table before the lookup, while a suit outside its table gives an empty string.
 */
#include "content/KorvaneUtility.h"

#include <algorithm>

#include "core/Utility.h"

namespace korvane {

const std::array<const char*, 13> KorvaneUtility::rankToString = {"2", "3", "4", "5", "6", "7", "8",
                                                                  "9", "10", "J", "Q", "K", "A"};
const std::array<const char*, 4> KorvaneUtility::suitToString = {"m", "t", "s", "r"};

// Clamps at both ends, so -3 becomes 0 (shown as "2") and 20 becomes 12 (shown as "A").
int KorvaneUtility::BoundedRank(int r) { return std::min(int(rankToString.size()) - 1, std::max(LO_RANK, r)); }

bool KorvaneUtility::BoundsCheckRank(int r) {
    if (r == BoundedRank(r)) return true;
    Utility::DebugWarning("Out of bounds rank used : " + std::to_string(r));
    return false;
}

std::string KorvaneUtility::RankToString(int r) { return rankToString[size_t(BoundedRank(r))]; }

std::string KorvaneUtility::SuitToString(Suit s) {
    int i = EnumToInt(s);
    if (i < 0 || i >= int(suitToString.size())) return std::string();
    return suitToString[size_t(i)];
}

} // namespace korvane
