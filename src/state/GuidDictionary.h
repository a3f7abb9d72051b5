#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Guid.h"

namespace korvane {

// Records keyed by their identifier, walked in the order they were added. The store writes
// collections in this order, so a save and a load give the same order back.
template <class T>
class GuidDictionary {
public:
    using key_type = Guid;
    using mapped_type = std::shared_ptr<T>;
    using value_type = std::pair<const Guid, std::shared_ptr<T>>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    GuidDictionary() = default;
    // Copies hold the same record objects in a new order list.
    GuidDictionary(const GuidDictionary& other) { for (const auto& e : other) Set(e.first, e.second); }
    GuidDictionary& operator=(const GuidDictionary& other) {
        if (this != &other) {
            Clear();
            for (const auto& e : other) Set(e.first, e.second);
        }
        return *this;
    }
    GuidDictionary(GuidDictionary&&) noexcept = default;
    GuidDictionary& operator=(GuidDictionary&&) noexcept = default;

    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    iterator begin() { return _order.begin(); }
    iterator end() { return _order.end(); }
    const_iterator begin() const { return _order.begin(); }
    const_iterator end() const { return _order.end(); }

    bool ContainsKey(const Guid& key) const { return _index.count(key) != 0; }
    // Room in the index for `n` records, so that filling it does not grow it step by step.
    void Reserve(size_t n) { _index.reserve(n); }

    // Adds a new key at the end; false (nothing changed) when the key is already present.
    bool Add(const Guid& key, std::shared_ptr<T> value) {
        // One look-up of the key, whether it is new or not.
        auto [at, added] = _index.try_emplace(key);
        if (!added) return false;
        try {
            _order.emplace_back(key, std::move(value));
        } catch (...) {
            _index.erase(at);
            throw;
        }
        at->second = std::prev(_order.end());
        return true;
    }

    // Replaces the value in place (keeping its position) or adds it at the end.
    void Set(const Guid& key, std::shared_ptr<T> value) {
        auto it = _index.find(key);
        if (it != _index.end()) {
            it->second->second = std::move(value);
            return;
        }
        Add(key, std::move(value));
    }

    bool Remove(const Guid& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        _order.erase(it->second);
        _index.erase(it);
        return true;
    }

    // The record under the key, or null.
    std::shared_ptr<T> Get(const Guid& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : it->second->second;
    }
    bool TryGetValue(const Guid& key, std::shared_ptr<T>& out) const {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        out = it->second->second;
        return true;
    }

    iterator find(const Guid& key) {
        auto it = _index.find(key);
        return it == _index.end() ? _order.end() : it->second;
    }
    const_iterator find(const Guid& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? _order.end() : const_iterator(it->second);
    }

    void Clear() {
        _order.clear();
        _index.clear();
    }

    std::vector<Guid> Keys() const {
        std::vector<Guid> out;
        out.reserve(size());
        for (const auto& e : _order) out.push_back(e.first);
        return out;
    }
    std::vector<std::shared_ptr<T>> Values() const {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(size());
        for (const auto& e : _order) out.push_back(e.second);
        return out;
    }

private:
    std::list<value_type> _order;
    std::unordered_map<Guid, iterator> _index;
};

// Records kept in list order (the replicators, the pending packs).
template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;

} // namespace korvane
