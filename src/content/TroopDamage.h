#pragma once
#include <map>

#include "content/OneSuitTroopDamage.h"

namespace korvane {

// How much damage a troop deals to a machine: one table per attacking suit, made on first use.
class TroopDamage {
public:
    // toolRank -1: no tool.
    static int DamageAgainstSuit(int myRank, Suit mySuit, Suit targetSuit, int toolRank);
    static const std::map<Suit, OneSuitTroopDamage>& masterDamageMatrix();
};

} // namespace korvane
