#pragma once

namespace korvane {

// Hit points of a Korvane machine by rank.
class KorvaneDamage {
public:
    // 16 + 8 x the bounded rank: 16 for a 2, 112 for an ace.
    static int KorvaneBaseHitPoints(int rank);
};

} // namespace korvane
