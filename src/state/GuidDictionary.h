#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Guid.h"
#include "state/RecordChangeLog.h"
#include "state/SaveSnapshot.h"
#include "state/StoredText.h"

namespace korvane {

// Records keyed by their identifier, walked in the order they were added. The store writes
// collections in this order, so a save and a load give the same order back.
//
// The entries sit side by side in one array (a removed one leaves a gap until the next
// save closes it), each with the text the save last wrote for it: a save of a large camp
// walks that array and writes anew only the records that changed since (the record change
// log names them), without visiting every record. Iterators stay valid while entries are
// added or removed; an entry's record is replaced only through Set, never through an iterator.
template <class T>
class GuidDictionary {
    struct Slot {
        std::pair<const Guid, std::shared_ptr<T>> entry;
        bool live = true;
        // The entry's text as the save last wrote it (a piece of one of _savedBlocks); none
        // until then, or since the record changed.
        mutable const std::string* savedBlock = nullptr;
        mutable uint32_t savedOffset = 0;
        mutable uint32_t savedSize = 0;
        Slot(const Guid& key, std::shared_ptr<T> value) : entry(key, std::move(value)) {}
    };

public:
    using key_type = Guid;
    using mapped_type = std::shared_ptr<T>;
    using value_type = std::pair<const Guid, std::shared_ptr<T>>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GuidDictionary::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const { return (*_slots)[_at].entry; }
        pointer operator->() const { return &(*_slots)[_at].entry; }
        const_iterator& operator++() {
            ++_at;
            SkipGaps();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._at == b._at; }

    private:
        friend class GuidDictionary;
        const_iterator(const std::vector<Slot>* slots, size_t at) : _slots(slots), _at(at) { SkipGaps(); }
        void SkipGaps() {
            while (_at < _slots->size() && !(*_slots)[_at].live) ++_at;
        }
        const std::vector<Slot>* _slots = nullptr;
        size_t _at = 0;
    };
    using iterator = const_iterator;

    GuidDictionary() = default;
    // Copies hold the same record objects, in the same order.
    GuidDictionary(const GuidDictionary& other) {
        Reserve(other.size());
        for (const auto& e : other) Add(e.first, e.second);
    }
    GuidDictionary& operator=(const GuidDictionary& other) {
        if (this != &other) {
            Clear();
            Reserve(other.size());
            for (const auto& e : other) Add(e.first, e.second);
        }
        return *this;
    }
    GuidDictionary(GuidDictionary&&) noexcept = default;
    GuidDictionary& operator=(GuidDictionary&&) noexcept = default;

    size_t size() const { return _live; }
    bool empty() const { return _live == 0; }
    const_iterator begin() const { return const_iterator(&_slots, 0); }
    const_iterator end() const { return const_iterator(&_slots, _slots.size()); }

    bool ContainsKey(const Guid& key) const { return _index.count(key) != 0; }
    // Room for `n` records, so that filling the dictionary does not grow it step by step.
    void Reserve(size_t n) {
        _index.reserve(n);
        _slots.reserve(n);
    }

    // Adds a new key at the end; false (nothing changed) when the key is already present.
    bool Add(const Guid& key, std::shared_ptr<T> value) {
        // One look-up of the key, whether it is new or not.
        auto [at, added] = _index.try_emplace(key, _slots.size());
        if (!added) return false;
        try {
            _slots.emplace_back(key, std::move(value));
        } catch (...) {
            _index.erase(at);
            throw;
        }
        ++_live;
        return true;
    }

    // Replaces the value in place (keeping its position) or adds it at the end.
    void Set(const Guid& key, std::shared_ptr<T> value) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            Add(key, std::move(value));
            return;
        }
        Slot& slot = _slots[it->second];
        slot.entry.second = std::move(value);
        slot.savedBlock = nullptr;
    }

    bool Remove(const Guid& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        Slot& slot = _slots[it->second];
        slot.live = false;
        slot.entry.second.reset();
        slot.savedBlock = nullptr;
        _index.erase(it);
        --_live;
        return true;
    }

    // The record under the key, or null.
    std::shared_ptr<T> Get(const Guid& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : _slots[it->second].entry.second;
    }
    bool TryGetValue(const Guid& key, std::shared_ptr<T>& out) const {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        out = _slots[it->second].entry.second;
        return true;
    }

    const_iterator find(const Guid& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? end() : const_iterator(&_slots, it->second);
    }

    void Clear() {
        _slots.clear();
        _index.clear();
        _savedBlocks.clear();
        _savedBlockSet.clear();
        _lastSavedBlock = nullptr;
        _live = 0;
        _saved = false;
    }

    std::vector<Guid> Keys() const {
        std::vector<Guid> out;
        out.reserve(size());
        for (const auto& e : *this) out.push_back(e.first);
        return out;
    }
    std::vector<std::shared_ptr<T>> Values() const {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(size());
        for (const auto& e : *this) out.push_back(e.second);
        return out;
    }

    // ---- The save's side.

    // Adds an entry read from a save, with the text the save holds it as.
    bool AddLoaded(const Guid& key, std::shared_ptr<T> value, const StoredText& text) {
        if (!Add(key, std::move(value))) return false;
        KeepSaved(_slots.back(), text);
        return true;
    }
    // After the last AddLoaded: the kept texts are those of the save as it was read.
    void MarkLoaded() const {
        _saved = true;
        _savedSequence = RecordChangeLog::Sequence();
    }

    // The entries' texts into a save's snapshot, as a JSON array: the kept text of every
    // entry whose record did not change, the text `textOf(record)` gives for the others
    // (which the entry then keeps). `expected(record)` is what a record's text must be; debug
    // builds hold every kept text against it and stop on one out of date.
    template <class TextOf, class Expected>
    void AppendSavedTexts(SaveSnapshot& snapshot, TextOf textOf, [[maybe_unused]] Expected expected) const {
        if (_slots.size() - _live > 32 && _slots.size() - _live > _live) CloseGaps();
        bool all = !_saved || !RecordChangeLog::ForEachSince(_savedSequence, [this](const Guid& changed) {
            auto it = _index.find(changed);
            if (it != _index.end()) _slots[it->second].savedBlock = nullptr;
        });
        snapshot.AddFresh("[");
        bool first = true;
        for (const Slot& slot : _slots) {
            if (!slot.live || !slot.entry.second) continue;
            if (all || slot.savedBlock == nullptr) KeepSaved(slot, textOf(*slot.entry.second));
#ifndef NDEBUG
            if (std::string_view(slot.savedBlock->data() + slot.savedOffset, slot.savedSize) !=
                expected(*slot.entry.second))
                StoredText::ReportOutOfDate("a collection kept an out-of-date text of a record");
#endif
            snapshot.AddPiece(slot.savedBlock, slot.savedOffset, slot.savedSize, !first);
            first = false;
        }
        snapshot.AddFresh("]");
        if (_savedBlocks.size() > kMostSavedBlocks) DropUnusedBlocks();
        snapshot.KeepBlocks(_savedBlocks);
        _saved = true;
        _savedSequence = RecordChangeLog::Sequence();
    }

private:
    // Past this many blocks the ones no entry uses any more are let go.
    static constexpr size_t kMostSavedBlocks = 64;

    void KeepSaved(const Slot& slot, const StoredText& text) const {
        const std::string* block = text.block().get();
        slot.savedBlock = block;
        slot.savedOffset = text.offset();
        slot.savedSize = text.size();
        if (block != nullptr && block != _lastSavedBlock) {
            _lastSavedBlock = block;
            if (_savedBlockSet.insert(block).second) _savedBlocks.push_back(text.block());
        }
    }

    void DropUnusedBlocks() const {
        std::unordered_set<const std::string*> used;
        for (const Slot& slot : _slots)
            if (slot.live && slot.savedBlock) used.insert(slot.savedBlock);
        std::vector<std::shared_ptr<const std::string>> kept;
        for (auto& b : _savedBlocks)
            if (used.count(b.get())) kept.push_back(std::move(b));
        _savedBlocks = std::move(kept);
        _savedBlockSet = std::move(used);
        _lastSavedBlock = nullptr;
    }

    // Closes the gaps removed entries left; only a save does it, never while entries are walked.
    void CloseGaps() const {
        std::vector<Slot> kept;
        kept.reserve(_live);
        for (Slot& slot : _slots)
            if (slot.live) kept.push_back(std::move(slot));
        _slots = std::move(kept);
        for (size_t i = 0; i < _slots.size(); ++i) _index[_slots[i].entry.first] = i;
    }

    // Mutable: a save closes the gaps and keeps the entries' texts, the content stays as it is.
    mutable std::vector<Slot> _slots;
    mutable std::unordered_map<Guid, size_t> _index;
    size_t _live = 0;
    // The blocks the kept texts are pieces of.
    mutable std::vector<std::shared_ptr<const std::string>> _savedBlocks;
    mutable std::unordered_set<const std::string*> _savedBlockSet;
    mutable const std::string* _lastSavedBlock = nullptr;
    // Whether the kept texts were made (by a load or a save), and up to which change noted.
    mutable bool _saved = false;
    mutable uint64_t _savedSequence = 0;
};

// Records kept in list order (the replicators, the pending packs).
template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;

} // namespace korvane
