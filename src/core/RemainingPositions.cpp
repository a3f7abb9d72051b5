#include "core/RemainingPositions.h"

namespace korvane {

RemainingPositions::RemainingPositions(size_t count) : _in(count, true), _count(count) {
    // A power-of-two tree (the positions past the end count as out) needs no bounds test in Nth.
    _topBit = 1;
    while (_topBit < count) _topBit *= 2;
    _tree.assign(_topBit + 1, 0);
    for (size_t i = 1; i <= _topBit; ++i) {
        if (i <= count) _tree[i] += 1;
        size_t parent = i + (i & (~i + 1));
        if (parent <= _topBit) _tree[parent] += _tree[i];
    }
}

void RemainingPositions::Remove(size_t position) {
    if (!Contains(position)) return;
    _in[position] = false;
    --_count;
    for (size_t i = position + 1; i <= _topBit; i += i & (~i + 1)) _tree[i] -= 1;
}

size_t RemainingPositions::Nth(size_t k) const {
    // Walk down from the top: the longest prefix that holds at most k positions still in. Each
    // step is as random as the draw, so it is taken without a branch.
    size_t at = 0;
    size_t left = k;
    for (size_t step = _topBit; step > 0; step /= 2) {
        size_t sum = _tree[at + step];
        size_t take = size_t(0) - size_t(sum <= left);
        at += step & take;
        left -= sum & take;
    }
    return at;  // the 1-based index at+1, as a position from 0
}

} // namespace korvane
