/*
 * Holds the damage tables for each pairing of attacking and target suit. The first query builds
 * them; later ones pick the attacker's table and let it do the calculation.
 */
#include "content/TroopDamage.h"

#include "content/KorvaneUtility.h"

namespace korvane {

namespace {
std::map<Suit, OneSuitTroopDamage> MakeMatrix() {
    // This order labels both the rows and the columns below, so changing it means rearranging the
    // numbers in both directions.
    const Suit suits[] = {Suit::Melee, Suit::Tank, Suit::Support, Suit::Ranged};
    // Row: attacker; column: target, in the order Melee, Tank, Support, Ranged.
    const float rows[4][4] = {
        {1.0f, 0.5f, 2.0f, 0.75f},
        {2.0f, 1.0f, 0.5f, 1.2f},
        {0.5f, 1.5f, 1.0f, 0.25f},
        {2.0f, 0.5f, 3.0f, 1.0f},
    };
    std::map<Suit, OneSuitTroopDamage> matrix;
    for (int a = 0; a < 4; ++a) {
        OneSuitTroopDamage table;
        for (int t = 0; t < 4; ++t) table.damageMultiplier[suits[t]] = rows[a][t];
        // Ranks are indices, so 0 stands for a face value of 2 and 12 for an ace worth 14. A
        // Ranged card of index 3 without a tool deals 3.0 x 5 = 15 to Support.
        for (int r = KorvaneUtility::LO_RANK; r <= KorvaneUtility::HI_RANK; ++r) {
            table.damageBase[r] = r + 2;  // the card's face value
            table.toolDamageBase[r] = r + 2;
        }
        table.toolDamageMultiplier = 1.0f;
        matrix[suits[a]] = table;
    }
    return matrix;
}
} // namespace

const std::map<Suit, OneSuitTroopDamage>& TroopDamage::masterDamageMatrix() {
    // Initialised once, on the first call, and kept until the program ends, so the returned
    // reference stays valid between calls.
    static const std::map<Suit, OneSuitTroopDamage> matrix = MakeMatrix();
    return matrix;
}

int TroopDamage::DamageAgainstSuit(int myRank, Suit mySuit, Suit targetSuit, int toolRank) {
    const auto& matrix = masterDamageMatrix();
    auto it = matrix.find(mySuit);
    if (it == matrix.end()) return 1;
    return it->second.DamageAgainstSuit(myRank, targetSuit, toolRank);
}

} // namespace korvane
