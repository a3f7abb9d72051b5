/*
 * Gives the card animations fixed numbers and a table of their names. The numbers are what
 * CombatCardController hands to the animator. The names are the keys by which
 * CombatCardControllerAnimInfoManager looks up clips in the clip file, so renaming an entry also
 * means renaming its clip.
 */
#pragma once
#include "core/EnumNames.h"

namespace korvane {

// The numbered animations a card view plays (0 is not used).
enum class eCombatCardAnimation {
    KorvaneDeath = 1,
    KorvaneEntrance = 2,
    TroopRetreat = 3,
    TroopReveal = 4,
    KorvaneReveal = 5,
    TroopEntrance = 6,
    TroopDeath = 7,
    RewardReveal = 8,
    RewardPlace = 9,
    KorvaneAttack = 10,
    KorvaneHit = 11,
    CardSelect = 12,
    TroopPlace = 13,
    TroopAttack = 14,
    TroopHit = 15,
    MissingGloatFallback_Korvane = 16,
    MissingGloatFallback_Korvane_Tank = 17,
    MissingGloatFallback_Korvane_Air = 18,
};

// The helper macro only shortens the table below and is undefined after it. An enumerator left out
// of the table is not visited when LoadClips walks the entries, so it would get no clip from the
// file.
#define KORVANE_CARD_ANIM(m) KORVANE_ENUM_ENTRY(eCombatCardAnimation, m)
KORVANE_ENUM_NAMES(eCombatCardAnimation, KORVANE_CARD_ANIM(KorvaneDeath), KORVANE_CARD_ANIM(KorvaneEntrance),
                   KORVANE_CARD_ANIM(TroopRetreat), KORVANE_CARD_ANIM(TroopReveal), KORVANE_CARD_ANIM(KorvaneReveal),
                   KORVANE_CARD_ANIM(TroopEntrance), KORVANE_CARD_ANIM(TroopDeath), KORVANE_CARD_ANIM(RewardReveal),
                   KORVANE_CARD_ANIM(RewardPlace), KORVANE_CARD_ANIM(KorvaneAttack), KORVANE_CARD_ANIM(KorvaneHit),
                   KORVANE_CARD_ANIM(CardSelect), KORVANE_CARD_ANIM(TroopPlace), KORVANE_CARD_ANIM(TroopAttack),
                   KORVANE_CARD_ANIM(TroopHit), KORVANE_CARD_ANIM(MissingGloatFallback_Korvane),
                   KORVANE_CARD_ANIM(MissingGloatFallback_Korvane_Tank),
                   KORVANE_CARD_ANIM(MissingGloatFallback_Korvane_Air))
#undef KORVANE_CARD_ANIM

} // namespace korvane
