/*
 * Base hit points rise linearly with the bounded rank: a bounded rank of 3 gives 16 + 8 * 3 = 40.
 */
#include "content/KorvaneDamage.h"

#include "content/KorvaneUtility.h"

namespace korvane {

int KorvaneDamage::KorvaneBaseHitPoints(int rank) { return 16 + 8 * KorvaneUtility::BoundedRank(rank); }

} // namespace korvane
