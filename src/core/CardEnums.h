#pragma once
#include "core/EnumNames.h"

namespace korvane {

// What a card is. Numeric values are part of the content and save formats.
enum class CardType { INVALID = 0, Troop = 1, Ashgrid = 2, Tool = 3, Supplies = 4, Schematic = 5, Story = 6 };
enum class Suit { Melee = 0, Tank = 1, Support = 2, Ranged = 3 };
enum class Gender { Female = 0, Male = 1, Unisex = 2, DogFemale = 3, DogMale = 4 };

constexpr int kSuitCount = 4;
constexpr int kRankCount = 13;  // rank indexes 0..12 stand for the faces 2..10, J, Q, K, A

KORVANE_ENUM_NAMES(CardType, KORVANE_ENUM_ENTRY(CardType, INVALID), KORVANE_ENUM_ENTRY(CardType, Troop),
                   KORVANE_ENUM_ENTRY(CardType, Ashgrid), KORVANE_ENUM_ENTRY(CardType, Tool),
                   KORVANE_ENUM_ENTRY(CardType, Supplies), KORVANE_ENUM_ENTRY(CardType, Schematic),
                   KORVANE_ENUM_ENTRY(CardType, Story))
KORVANE_ENUM_NAMES(Suit, KORVANE_ENUM_ENTRY(Suit, Melee), KORVANE_ENUM_ENTRY(Suit, Tank),
                   KORVANE_ENUM_ENTRY(Suit, Support), KORVANE_ENUM_ENTRY(Suit, Ranged))
KORVANE_ENUM_NAMES(Gender, KORVANE_ENUM_ENTRY(Gender, Female), KORVANE_ENUM_ENTRY(Gender, Male),
                   KORVANE_ENUM_ENTRY(Gender, Unisex), KORVANE_ENUM_ENTRY(Gender, DogFemale),
                   KORVANE_ENUM_ENTRY(Gender, DogMale))

} // namespace korvane
