#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// The positions 0..n-1 of a list, from which any can be taken out, with the k-th position
// still in (counted in list order) found in logarithmic time: what a draw without
// replacement needs to pick exactly what a scan of the remaining list would pick.
class RemainingPositions {
public:
    // Every position in; linear in the count.
    explicit RemainingPositions(size_t count);

    size_t count() const { return _count; }
    bool Contains(size_t position) const { return position < _in.size() && _in[position]; }
    // Takes the position out; nothing when it is out already or past the end.
    void Remove(size_t position);
    // The position of the k-th (from 0) of those still in; k must be below count().
    size_t Nth(size_t k) const;

private:
    std::vector<uint32_t> _tree;  // Fenwick sums of the positions still in, 1-based
    std::vector<bool> _in;
    size_t _count = 0;
    size_t _topBit = 0;
};

} // namespace korvane
