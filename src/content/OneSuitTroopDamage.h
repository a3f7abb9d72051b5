#pragma once
#include <map>

#include "core/CardEnums.h"

namespace korvane {

// The damage table of one attacking suit.
class OneSuitTroopDamage {
public:
    std::map<Suit, float> damageMultiplier;
    std::map<int, int> damageBase;
    std::map<int, int> toolDamageBase;
    float toolDamageMultiplier = 1.0f;

    // Multiplier times base damage, plus the tool bonus when toolRank >= 0, in single
    // precision; nearest integer with halves to even; never below 1.
    int DamageAgainstSuit(int cardRank, Suit targetSuit, int toolRank) const;

    // Nearest integer, a value exactly halfway going to the even neighbour.
    static int RoundHalfToEven(float x);
};

} // namespace korvane
