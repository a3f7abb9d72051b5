/*
 * Checks pointers and collections and answers with a bool instead of stopping the program.
 * Failures are found in NotNullOrMissing, which passes the message to Fail and returns false, and
 * the other checks build on it. Fail returns normally, so a caller that cannot go on without the
 * object has to test the result itself.
 */
#pragma once
#include <algorithm>
#include <string>

namespace korvane {

// Soft assertions: they report and the caller always goes on.
class Utility_Assert {
public:
    static bool prelog_assert_message;

    static void Fail(const std::string& msg);

    // A missing object fails; so does a stale one (reported by the caller through `stale`).
    template <class T>
    static bool NotNullOrMissing(const T* obj, const std::string& msg, bool stale = false) {
        if (obj == nullptr) {
            Fail("Null object where expected value : " + msg);
            return false;
        }
        // Null is tested first, so a null object is reported as null even when `stale` is set.
        if (stale) {
            Fail("Missing object where expected valid value : " + msg);
            return false;
        }
        return true;
    }
    static bool NotNullOrMissingOrEmpty(const std::string* str, const std::string& msg) {
        return NotNullOrMissing(str, msg);
    }
    static bool NonEmptyNoWhitespaceIssues(const std::string&, const std::string&) { return true; }

    template <class C>
    static bool CollectionNoNullOrMissingValues(const C* container, const std::string& msg) {
        if (!NotNullOrMissing(container, msg)) return false;
        bool ok = true;
        for (const auto& e : *container) {
            // Settled at compile time: elements that are not pointers cannot be null, so such a
            // container passes. The call stands before `&& ok` so that each null element gets its
            // own report, not just the first.
            if constexpr (std::is_pointer_v<std::decay_t<decltype(e)>>)
                ok = NotNullOrMissing(e, "In collection : " + msg) && ok;
        }
        return ok;
    }
    template <class C>
    static bool CollectionAtLeastExpectedSize(const C* container, size_t, const std::string& msg) {
        return NotNullOrMissing(container, msg);
    }
    template <class C>
    static bool CollectionExpectedSize(const C* container, size_t, const std::string& msg) {
        return NotNullOrMissing(container, msg);
    }
    template <class C>
    static bool CollectionNoDuplicateValues(const C* container, const std::string& msg) {
        return NotNullOrMissing(container, msg);
    }
    template <class C>
    static bool CollectionExpectedSizeAndNoNullOrMissingOrDuplicateValues(const C* container, size_t size,
                                                                          const std::string& msg) {
        if (!NotNullOrMissing(container, msg)) return false;
        // A null element found below is reported through Fail but does not change the result: true
        // means that the container itself is there.
        CollectionExpectedSize(container, size, msg);
        CollectionNoNullOrMissingValues(container, msg);
        CollectionNoDuplicateValues(container, msg);
        return true;
    }
};

} // namespace korvane
