#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/CardEnums.h"
#include "core/Utility.h"

namespace korvane {

class BaseCard;

// The name lists and the two name generators: personal names for troops, serial names
// for Ashgrid machines.
class NameDB {
public:
    static Utility::ConditionalDebug DEBUG_NAMEDB_JSON;
    static constexpr const char* inkey_Gender = "Gender";
    static constexpr const char* inkey_FirstName = "First";
    static constexpr const char* inkey_MiddleInitial = "Middle";
    static constexpr const char* inkey_LastName = "Last";
    static constexpr const char* inblock_Names = "Names";

    // How many times a middle initial or last name is drawn again to avoid the first
    // name's first letter; after that the letter rule is given up.
    static constexpr int kMaxLetterRuleDraws = 32;

    static std::map<int, std::string> troopFirstNames;
    static std::map<Gender, std::vector<int>> troopFirstNamesByGender;
    static std::map<int, std::string> troopMiddleInitials;
    static std::map<int, std::string> troopLastNames;
    static std::map<int, std::string> nonTroopNames;

    static void InitDB();
    static void InitDB_JSON() {}
    static bool initialized() { return _initialized; }
    static void Add_JSON_To_NameDB_AsNames(const std::string& inNameJSON);
    static void ParseJSONObjectListOneLineToNames(const nlohmann::ordered_json& oneLine);

    static void AddTroopFirstName(Gender gender, const std::string& name);
    static void AddTroopMiddleInitial(const std::string& name);
    static void AddTroopLastName(const std::string& name);
    static void AddAshgridName(const std::string& name);

    static std::string GetTroopName(int firstkey, int middlekey, int lastkey, bool usemiddle);
    // First name, blank, last name (one time in ten with the middle initial between);
    // dogs have the first name alone, and so does anyone when a list is empty.
    static std::string GetRandomTroopName(Gender gender);
    static std::string GetOtherName(int otherKey);
    // Base name, "-", four upper-case hexadecimal digits.
    static std::string GetRandomAshgridName(const BaseCard& baseCard);

    // The first names of one gender, in the order added.
    static std::vector<std::string> FirstNamesOf(Gender gender);

    // Empties every list and clears the init flag (tests, tools).
    static void ResetCatalogue();

private:
    static bool _initialized;
};

} // namespace korvane
