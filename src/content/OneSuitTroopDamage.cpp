/*
 * Works out the damage of one attacking suit from its tables, using neutral values where a table
 * has no entry.
 */
#include "content/OneSuitTroopDamage.h"

#include <algorithm>
#include <cmath>

#include "content/KorvaneUtility.h"

namespace korvane {

int OneSuitTroopDamage::RoundHalfToEven(float x) {
    float lower = std::floor(x);
    float diff = x - lower;
    int n = int(lower);
    if (diff > 0.5f) return n + 1;
    if (diff < 0.5f) return n;
    // Only an exact half gets here: 2.5 gives 2 and 3.5 gives 4.
    return (n % 2 == 0) ? n : n + 1;
}

int OneSuitTroopDamage::DamageAgainstSuit(int cardRank, Suit targetSuit, int toolRank) const {
    int r = KorvaneUtility::BoundedRank(cardRank);
    auto mult = damageMultiplier.find(targetSuit);
    auto base = damageBase.find(r);
    float m = mult == damageMultiplier.end() ? 1.0f : mult->second;
    float b = base == damageBase.end() ? 0.0f : float(base->second);
    float x = m * b;
    if (toolRank >= 0) {
        auto tool = toolDamageBase.find(KorvaneUtility::BoundedRank(toolRank));
        float t = tool == toolDamageBase.end() ? 0.0f : float(tool->second);
        x = x + toolDamageMultiplier * t;
    }
    // The tool bonus is added before rounding, so fractions combine first. A product of 0.25 x 2 =
    // 0.5 rounds to 0 and is raised to 1.
    return std::max(1, RoundHalfToEven(x));
}

} // namespace korvane
