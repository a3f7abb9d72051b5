#pragma once
#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "core/EnumNames.h"
#include "core/Guid.h"

namespace korvane {

using Json = nlohmann::ordered_json;

// Typed readers over parsed JSON. None of them throws: each reports through `valid`
// whether the value was usable, and the keyed forms log one uniform warning when not.
class Utility_JSON {
public:
    // Value forms.
    static std::string ParseObjectToString(const Json& oneObject, bool& valid);
    static int ParseObjectToInt(const Json& oneObject, bool& valid);
    static float ParseObjectToFloat(const Json& oneObject, bool& valid);
    static bool ParseObjectToBool(const Json& oneObject, bool& valid);
    static Guid ParseObjectToGuid(const Json& oneObject, bool& valid);

    template <class E>
    static E ParseObjectToEnum(const Json& oneObject, bool& valid) {
        valid = false;
        if (!oneObject.is_string()) return E{};
        std::string text = Trimmed(oneObject.get_ref<const std::string&>());
        if (auto byName = EnumFromNameIgnoreCase<E>(text)) {
            valid = true;
            return *byName;
        }
        long long number = 0;
        if (ParseDecimalInteger(text, number)) {
            if (auto byValue = EnumFromValue<E>(number)) {
                valid = true;
                return *byValue;
            }
        }
        return E{};
    }

    // Keyed forms: a dictionary that is not an object counts as null.
    static std::string ParseObjectToString(const Json& oneObjectDict, const std::string& key, bool& valid,
                                           const std::string& optionalFailMsg = "");
    static int ParseObjectToInt(const Json& oneObjectDict, const std::string& key, bool& valid,
                                const std::string& optionalFailMsg = "");
    static float ParseObjectToFloat(const Json& oneObjectDict, const std::string& key, bool& valid,
                                    const std::string& optionalFailMsg = "");
    static bool ParseObjectToBool(const Json& oneObjectDict, const std::string& key, bool& valid,
                                  const std::string& optionalFailMsg = "");
    static Guid ParseObjectToGuid(const Json& oneObjectDict, const std::string& key, bool& valid,
                                  const std::string& optionalFailMsg = "");

    template <class E>
    static E ParseObjectToEnum(const Json& oneObjectDict, const std::string& key, bool& valid,
                               const std::string& optionalFailMsg = "") {
        valid = false;
        const Json* value = LookUpKey(oneObjectDict, key, optionalFailMsg);
        if (value == nullptr) return E{};
        E result = ParseObjectToEnum<E>(*value, valid);
        if (!valid) WarnConversionFailed(key, *value, optionalFailMsg);
        return result;
    }

    // Writes a text as a JSON string the way our saves always have: quotes, backslashes
    // and \b \t \n \f \r escaped, every other character outside 32..126 as \uXXXX
    // (UTF-16 code units, lower-case hex).
    static std::string WriteJSONString(const std::string& text);
    // Parses JSON text without throwing; a discarded value on failure. Arrays and objects
    // nested deeper than kMaxParseDepth are left out, with a warning: the JSON library copies
    // and prints values recursively, so such a value could exhaust the stack later.
    static constexpr int kMaxParseDepth = 256;
    static Json ParseOrDiscarded(const std::string& text);

    // The one way a warning (or a tool) quotes JSON: the value's compact JSON text, with
    // levels below kQuoteMaxDepth shown as [...] or {...} and the text cut after
    // kQuoteMaxLength characters ("..." added). A value nested a hundred thousand levels
    // deep or megabytes long cannot exhaust the stack or flood the log.
    static constexpr int kQuoteMaxDepth = 16;
    static constexpr size_t kQuoteMaxLength = 2000;
    static std::string QuoteForWarning(const Json& value);
    // The text a value shows in a warning: a string as itself, anything else as
    // QuoteForWarning gives it; cut to the same length.
    static std::string ValueText(const Json& value);
    // Whether the value holds arrays or objects more than `levels` deep (a scalar is 0 deep,
    // [1] is 1). Looks no deeper than levels + 1, so it is safe on any value.
    static bool NestedDeeperThan(const Json& value, int levels);
    static std::string Trimmed(const std::string& s);
    static bool ParseDecimalInteger(const std::string& s, long long& out);
    static bool ParseDecimalReal(const std::string& s, double& out);

private:
    static const Json* LookUpKey(const Json& dict, const std::string& key, const std::string& optionalFailMsg);
    static void WarnConversionFailed(const std::string& key, const Json& value, const std::string& optionalFailMsg);
};

} // namespace korvane

#include "core/CardEnums.h"

namespace korvane {
// Gender names first, then the short codes "F", "M", "U", "DF", "DM" in their listed spellings.
Gender ParseObjectToGender(const Json& oneObject, bool& valid);
} // namespace korvane
