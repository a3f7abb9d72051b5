/*
 * Maps each suit to a fixed travel factor.
 */
#include "content/TroopTravelModifier.h"

#include <string>

#include "core/Utility.h"

namespace korvane {

float TroopTravelModifier::GetTravelModifierForSuit(Suit suit) {
    // Has no default label, so compilers can point out a suit that lacks a case; unlisted values
    // fall through to the warning.
    switch (suit) {
        case Suit::Melee: return 1.0f;
        case Suit::Tank: return 1.5f;
        case Suit::Support: return 0.5f;
        case Suit::Ranged: return 1.25f;
    }
    Utility::DebugWarning("unhandled suit in GetTravelModifier : " + std::to_string(EnumToInt(suit)));
    return 1.0f;
}

} // namespace korvane
