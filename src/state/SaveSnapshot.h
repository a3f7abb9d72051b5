#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "state/StoredText.h"

namespace korvane {

// The store's text form as it stands in the frame of a save, made on the main thread and
// written out on any thread: pieces of the records' stored texts (shared, not copied) and
// the texts made in this frame (the small values, the records that changed), in order.
// Nothing it refers to changes afterwards, whatever play does to the live store.
class SaveSnapshot {
public:
    SaveSnapshot();
    SaveSnapshot(SaveSnapshot&&) noexcept = default;
    SaveSnapshot& operator=(SaveSnapshot&&) noexcept = default;

    // Where this frame's texts are written, already in their stored form. A record may keep a
    // piece of it as its stored text: nothing is changed in it after the frame.
    std::string& fresh() { return *_fresh; }
    const std::shared_ptr<std::string>& freshBlock() const { return _fresh; }
    // fresh()[from, end) is the next piece.
    void TakeFresh(size_t from);
    // `text` appended to fresh() as the next piece.
    void AddFresh(std::string_view text);
    // A record's stored text as the next piece, after a comma when `commaBefore`.
    void AddStored(const StoredText& text, bool commaBefore);
    // A piece of a block that KeepBlocks keeps (or this snapshot's own).
    void AddPiece(const std::string* block, uint32_t offset, uint32_t size, bool commaBefore) {
        _pieces.push_back(Piece{block, offset, size | (commaBefore ? kCommaBefore : 0)});
        _size += size + (commaBefore ? 1 : 0);
    }
    // Keeps these blocks for as long as the snapshot lives.
    void KeepBlocks(const std::vector<std::shared_ptr<const std::string>>& blocks);

    // The length of the whole text.
    size_t size() const { return _size; }
    std::string Text() const;

private:
    static constexpr uint32_t kCommaBefore = 1u << 31;
    struct Piece {
        const std::string* block;
        uint32_t offset;
        uint32_t size; // with kCommaBefore
    };

    std::shared_ptr<std::string> _fresh;
    std::vector<Piece> _pieces;
    std::vector<std::shared_ptr<const std::string>> _blocks;
    std::unordered_set<const std::string*> _blockSet;
    const std::string* _lastBlock = nullptr;
    size_t _size = 0;
};

} // namespace korvane
