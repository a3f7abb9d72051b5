#pragma once
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/EnumNames.h"
#include "core/Guid.h"
#include "core/Random.h"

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
    template <class T>
    static std::vector<T> RandomListEntries(const std::vector<T>& sourceList, int desiredCount,
                                            const std::vector<T>* exclusionSet = nullptr) {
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
};

} // namespace korvane
