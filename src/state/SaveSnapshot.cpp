/*
 * Collects a save's text as an ordered list of pieces, each a range of some block, and joins them
 * only in Text(). New text goes into the fresh block and becomes a piece through TakeFresh or, for
 * a record's rewritten text, through AddStored. Pieces hold raw block pointers, so the blocks must
 * be kept alive beside them.
 */
#include "state/SaveSnapshot.h"

namespace korvane {

SaveSnapshot::SaveSnapshot() : _fresh(std::make_shared<std::string>()) {}

void SaveSnapshot::TakeFresh(size_t from) {
    const size_t to = _fresh->size();
    if (to <= from) return;
    _size += to - from;
    // Consecutive fresh texts are one piece.
    if (!_pieces.empty()) {
        Piece& last = _pieces.back();
        // A piece with the comma flag is not extended, since its size field is then no plain
        // length.
        if (last.block == _fresh.get() && !(last.size & kCommaBefore) && last.offset + last.size == from) {
            last.size += uint32_t(to - from);
            return;
        }
    }
    _pieces.push_back(Piece{_fresh.get(), uint32_t(from), uint32_t(to - from)});
}

void SaveSnapshot::AddFresh(std::string_view text) {
    const size_t from = _fresh->size();
    _fresh->append(text);
    TakeFresh(from);
}

void SaveSnapshot::AddStored(const StoredText& text, bool commaBefore) {
    const std::string* block = text.block().get();
    if (block == nullptr) return;
    // Runs of records from one block skip the set lookup.
    if (block != _lastBlock) {
        _lastBlock = block;
        // The frame's own block is kept by the snapshot already.
        if (block != _fresh.get() && _blockSet.insert(block).second) _blocks.push_back(text.block());
    }
    _pieces.push_back(Piece{block, text.offset(), text.size() | (commaBefore ? kCommaBefore : 0)});
    _size += text.size() + (commaBefore ? 1 : 0);
}

void SaveSnapshot::KeepBlocks(const std::vector<std::shared_ptr<const std::string>>& blocks) {
    for (const auto& b : blocks)
        if (b && b.get() != _fresh.get() && _blockSet.insert(b.get()).second) _blocks.push_back(b);
}

std::string SaveSnapshot::Text() const {
    std::string out;
    out.reserve(_size);
    for (const Piece& p : _pieces) {
        if (p.size & kCommaBefore) out.push_back(',');
        out.append(p.block->data() + p.offset, p.size & ~kCommaBefore);
    }
    return out;
}

} // namespace korvane
