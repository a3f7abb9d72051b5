#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Guid.h"

namespace korvane {

// The keys of the stored records that changed, in order, so that a save can tell which of
// the texts it keeps are out of date without looking at every record. A record notes its key
// with every change (StoredTextHolder::ForgetStoredText). Main thread only, as the records.
class RecordChangeLog {
public:
    static constexpr size_t kCapacity = 8192;

    static void Note(const Guid& key);
    // How many changes have been noted so far.
    static uint64_t Sequence();
    // f(key) for every change noted after the first `since`; false (and nothing called) when
    // some of them are no longer held.
    template <class F>
    static bool ForEachSince(uint64_t since, F f) {
        const uint64_t now = Sequence();
        if (since > now || now - since > kCapacity) return false;
        for (uint64_t s = since; s < now; ++s) f(At(s));
        return true;
    }

private:
    static const Guid& At(uint64_t sequence);
};

} // namespace korvane
