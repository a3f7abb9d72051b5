#pragma once
#include "core/CardEnums.h"

namespace korvane {

// How each suit changes travel time.
class TroopTravelModifier {
public:
    // Melee 1.0, Tank 1.5, Support 0.5, Ranged 1.25; anything else warns and gives 1.0.
    static float GetTravelModifierForSuit(Suit suit);

    // The factor of a card's suit; no card gives 1.0.
    template <class Card>
    static float GetTravelModifier(const Card* ic) {
        return ic == nullptr ? 1.0f : GetTravelModifierForSuit(ic->suit());
    }
};

} // namespace korvane
