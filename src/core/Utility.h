#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/EnumNames.h"
#include "core/Guid.h"
#include "core/Random.h"
#include "core/RemainingPositions.h"

namespace korvane {

// Shared helpers: debug switches and logging, identifiers, random draws, text clean-up.
class Utility {
public:
    // One subsystem's debug switch and the name its lines carry.
    struct ConditionalDebug {
        bool enableDebug = false;
        std::string systemName;
        ConditionalDebug() = default;
        ConditionalDebug(bool enabled, std::string name) : enableDebug(enabled), systemName(std::move(name)) {}
    };

    static const Guid kINVALID_UID;

    // Debug lines: written only when ALLOW_DEBUG_LOGS is set and the switch is on,
    // as "OSTREL :: " + system + " :: " + message.
    static void ConditionalDebugLog(const ConditionalDebug& config, const std::string& message);
    static void ConditionalDebugLog(bool condition, const std::string& message);
    static void ConditionalDebugLog(bool condition, const std::string& system, const std::string& message);
    // Warnings are always written.
    static void DebugWarning(const std::string& message);
    static void DebugWarning(const std::string& system, const std::string& message);
    static void ConditionalDebugWarning(bool expectedCondition_noWarning, const std::string& message);

    // Identifiers.
    static Guid GetNewUID();
    static std::string GetNewUIDString();

    // Random draws, all through the one shared generator.
    static bool PassRandomCheck(float probability);
    static bool PassRandomCheck(double probability) { return PassRandomCheck(float(probability)); }
    static bool PassRandomCheck(int percentage);
    static int RandomChoice(int n);
    static int DiceRoll(int numberOfDice, int sidesPerDie, int plusAddon);

    // Each argument, the first included, equally likely.
    template <class T, class... Rest>
    static T PickOne(T atLeastOneOption, Rest... options) {
        std::vector<T> rest{T(options)...};
        int k = RandomChoice(int(rest.size()) + 1);
        return size_t(k) < rest.size() ? rest[size_t(k)] : atLeastOneOption;
    }

    // A uniformly drawn element not in the exclusions, or nothing when there is none.
    template <class T>
    static std::optional<T> TryRandomListEntry(const std::vector<T>& sourceList,
                                               const std::vector<T>* exclusionSet = nullptr) {
        std::vector<const T*> candidates;
        candidates.reserve(sourceList.size());
        for (const T& e : sourceList) {
            if (exclusionSet && std::find(exclusionSet->begin(), exclusionSet->end(), e) != exclusionSet->end())
                continue;
            candidates.push_back(&e);
        }
        if (candidates.empty()) return std::nullopt;
        return *candidates[size_t(RandomChoice(int(candidates.size())))];
    }

    // As above, with the element type's empty value (kINVALID_UID for identifiers) for nothing.
    template <class T>
    static T RandomListEntry(const std::vector<T>& sourceList, const std::vector<T>* exclusionSet = nullptr) {
        auto r = TryRandomListEntry(sourceList, exclusionSet);
        return r ? *r : T{};
    }

    // Up to desiredCount distinct elements; the caller's exclusions are never changed.
    // The draws are those of one TryRandomListEntry per pick with every pick added to the
    // exclusions (same seed, same result), but a pick costs a logarithmic step instead of a
    // scan of the list and the exclusions: the list and the exclusions are read once.
    template <class T>
    static std::vector<T> RandomListEntries(const std::vector<T>& sourceList, int desiredCount,
                                            const std::vector<T>* exclusionSet = nullptr) {
        if constexpr (HashableValue<T>) {
            return RandomDistinctEntries(sourceList, desiredCount, exclusionSet);
        } else {
            std::vector<T> exclusions = exclusionSet ? *exclusionSet : std::vector<T>{};
            std::vector<T> result;
            while (int(result.size()) < desiredCount) {
                auto r = TryRandomListEntry(sourceList, &exclusions);
                if (!r) break;
                result.push_back(*r);
                exclusions.push_back(*r);
            }
            return result;
        }
    }

    // The value at a random position of an ordered dictionary, or nothing when it is empty.
    template <class Map>
    static std::optional<typename Map::mapped_type> RandomDictionaryEntry(const Map* sourceDictionary) {
        if (sourceDictionary == nullptr || sourceDictionary->empty()) return std::nullopt;
        int n = RandomChoice(int(sourceDictionary->size()));
        auto it = sourceDictionary->begin();
        std::advance(it, n);
        return it->second;
    }

    // Trims both ends and squeezes every run of blanks inside to one blank.
    // The last two parameters are kept for the callers' sake and have no effect.
    static std::string FixForStraySpaces(const std::string& instr, const std::string& warningMessage = "",
                                         bool logInsteadOfWarn = false);
    static std::string AssertOnStraySpaces(const std::string& instr, const std::string& warningMessage = "");

    // Present, not null, and not the empty string (blanks, 0 and false all count).
    static bool ContainsNonEmptyValueForKey(const nlohmann::ordered_json& dictionary, const std::string& key);
    // A text of white space only (not the empty text): a name or key that shows nothing.
    static bool ContainsOnlyBlanksForKey(const nlohmann::ordered_json& dictionary, const std::string& key);

    // Exact member name (letter case included, no trimming), or the fallback.
    template <class E>
    static E StringToEnum(const std::string& stringToConvert, E invalidReturnValue) {
        if (auto e = EnumFromName<E>(stringToConvert)) return *e;
        return invalidReturnValue;
    }

private:
    template <class T>
    static constexpr bool HashableValue = requires(const T& v) {
        { std::hash<T>{}(v) } -> std::convertible_to<size_t>;
        { v == v } -> std::convertible_to<bool>;
    };

    // Slots of an open-addressing table of list entries by value (entry + 1, 0 for empty),
    // so finding the copies of a value allocates nothing per entry.
    template <class T, class EntryAt>
    static uint32_t& SlotFor(std::vector<uint32_t>& slots, unsigned shift, const T& value, EntryAt entryAt) {
        size_t mask = slots.size() - 1;
        size_t i = size_t((uint64_t(std::hash<T>{}(value)) * 0x9E3779B97F4A7C15ULL) >> shift) & mask;
        while (slots[i] != 0 && !(entryAt(slots[i] - 1) == value)) i = (i + 1) & mask;
        return slots[i];
    }
    static unsigned SlotTableBits(size_t entries) {
        unsigned bits = 1;
        while ((size_t(1) << bits) < 2 * entries + 2) ++bits;
        return bits;
    }

    template <class T>
    static std::vector<T> RandomDistinctEntries(const std::vector<T>& sourceList, int desiredCount,
                                                const std::vector<T>* exclusionSet) {
        std::vector<T> result;
        if (desiredCount <= 0) return result;
        std::vector<uint32_t> excluded;
        unsigned excludedShift = 0;
        if (exclusionSet && !exclusionSet->empty()) {
            unsigned bits = SlotTableBits(exclusionSet->size());
            excluded.assign(size_t(1) << bits, 0);
            excludedShift = 64 - bits;
            auto at = [&](uint32_t i) -> const T& { return (*exclusionSet)[i]; };
            for (uint32_t i = 0; i < exclusionSet->size(); ++i) {
                uint32_t& slot = SlotFor(excluded, excludedShift, (*exclusionSet)[i], at);
                if (slot == 0) slot = i + 1;
            }
        }
        // The candidates in list order; the copies of one value are chained, so a pick takes
        // every copy out, as adding it to the exclusions would.
        constexpr uint32_t kEnd = uint32_t(-1);
        std::vector<const T*> candidates;
        std::vector<uint32_t> firstCopy, nextCopy, lastCopy;
        candidates.reserve(sourceList.size());
        firstCopy.reserve(sourceList.size());
        nextCopy.reserve(sourceList.size());
        lastCopy.reserve(sourceList.size());
        const unsigned bits = SlotTableBits(sourceList.size());
        std::vector<uint32_t> byValue(size_t(1) << bits, 0);
        auto candidateAt = [&](uint32_t i) -> const T& { return *candidates[i]; };
        auto exclusionAt = [&](uint32_t i) -> const T& { return (*exclusionSet)[i]; };
        for (const T& e : sourceList) {
            if (!excluded.empty() && SlotFor(excluded, excludedShift, e, exclusionAt) != 0) continue;
            uint32_t at = uint32_t(candidates.size());
            candidates.push_back(&e);
            nextCopy.push_back(kEnd);
            lastCopy.push_back(at);
            uint32_t& slot = SlotFor(byValue, 64 - bits, e, candidateAt);
            if (slot == 0) {
                slot = at + 1;
                firstCopy.push_back(at);
            } else {
                uint32_t first = slot - 1;
                nextCopy[lastCopy[first]] = at;
                lastCopy[first] = at;
                firstCopy.push_back(first);
            }
        }
        RemainingPositions remaining(candidates.size());
        result.reserve(std::min(size_t(desiredCount), candidates.size()));
        while (int(result.size()) < desiredCount && remaining.count() > 0) {
            size_t pick = remaining.Nth(size_t(RandomChoice(int(remaining.count()))));
            result.push_back(*candidates[pick]);
            for (uint32_t c = firstCopy[pick]; c != kEnd; c = nextCopy[c]) remaining.Remove(c);
        }
        return result;
    }
};

} // namespace korvane
