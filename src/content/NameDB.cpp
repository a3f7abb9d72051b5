/*
 * Keeps lists of name parts and puts random names together from them. JSON entries are split into
 * first names, middle initials and last names, each stored in a map under its number of arrival,
 * and first names are also indexed by gender through those numbers. A troop name starts from the
 * gender index, then draws the other parts so that they avoid the first name's opening letter.
 * Call InitDB before adding names, because its first run gives each listed gender an empty index.
 */
#include "content/NameDB.h"

#include <nlohmann/json.hpp>

#include "content/BaseCard.h"
#include "core/Utility_JSON.h"

namespace korvane {

Utility::ConditionalDebug NameDB::DEBUG_NAMEDB_JSON{true, "NameDB_JSON"};
std::map<int, std::string> NameDB::troopFirstNames;
std::map<Gender, std::vector<int>> NameDB::troopFirstNamesByGender;
std::map<int, std::string> NameDB::troopMiddleInitials;
std::map<int, std::string> NameDB::troopLastNames;
std::map<int, std::string> NameDB::nonTroopNames;
bool NameDB::_initialized = false;

void NameDB::InitDB() {
    // Without this return a second call would empty the gender index while troopFirstNames kept
    // its names, and GetRandomTroopName would no longer find them.
    if (_initialized) return;
    for (Gender g : {Gender::Female, Gender::Male, Gender::Unisex, Gender::DogFemale, Gender::DogMale})
        troopFirstNamesByGender[g] = {};
    _initialized = true;
}

void NameDB::Add_JSON_To_NameDB_AsNames(const std::string& inNameJSON) {
    Json root = Utility_JSON::ParseOrDiscarded(inNameJSON);
    const Json* list = nullptr;
    if (root.is_array()) {
        list = &root;
    } else if (root.is_object()) {
        auto it = root.find(inblock_Names);
        if (it != root.end() && it->is_array()) list = &*it;
    }
    if (list == nullptr) return;
    for (const Json& entry : *list) ParseJSONObjectListOneLineToNames(entry);
}

void NameDB::ParseJSONObjectListOneLineToNames(const Json& oneLine) {
    if (!oneLine.is_object()) {
        Utility::DebugWarning("poorly formed JSON for oneJSONNameDict");
        return;
    }
    // A name that is not a text, or only blanks, would give troops an empty part of a name.
    auto readName = [&](const char* key, std::string& name) {
        // An absent part is normal and passes without a warning, since an entry may carry just one
        // or two of the three parts.
        if (!Utility::ContainsNonEmptyValueForKey(oneLine, key)) return false;
        bool ok = false;
        name = Utility::FixForStraySpaces(Utility_JSON::ParseObjectToString(oneLine.at(key), ok));
        if (ok && !name.empty()) return true;
        Utility::DebugWarning(std::string("name left out : ") + key + " is not a name : " +
                              Utility_JSON::QuoteForWarning(oneLine));
        return false;
    };
    std::string name;
    if (readName(inkey_FirstName, name)) {
        // Stays false when the entry has no gender, so such a first name is not added; the Female
        // start value is only a placeholder. The middle and last name of the same entry are still
        // read.
        bool genderOk = false;
        Gender gender = Gender::Female;
        if (Utility::ContainsNonEmptyValueForKey(oneLine, inkey_Gender))
            gender = ParseObjectToGender(oneLine.at(inkey_Gender), genderOk);
        if (genderOk) AddTroopFirstName(gender, name);
    }
    if (readName(inkey_MiddleInitial, name)) AddTroopMiddleInitial(name);
    if (readName(inkey_LastName, name)) AddTroopLastName(name);
}

void NameDB::AddTroopFirstName(Gender gender, const std::string& name) {
    // The current size serves as the next key. This works because names are not removed one by one
    // here, only all together, so the keys run from 0 to size - 1 without gaps. DrawAvoidingLetter
    // relies on that for the other two lists.
    int key = int(troopFirstNames.size());
    troopFirstNames[key] = name;
    troopFirstNamesByGender[gender].push_back(key);
}

void NameDB::AddTroopMiddleInitial(const std::string& name) { troopMiddleInitials[int(troopMiddleInitials.size())] = name; }
void NameDB::AddTroopLastName(const std::string& name) { troopLastNames[int(troopLastNames.size())] = name; }
void NameDB::AddAshgridName(const std::string& name) { nonTroopNames[int(nonTroopNames.size())] = name; }

// A key that is not in its list leaves that part out of the name instead of failing.
std::string NameDB::GetTroopName(int firstkey, int middlekey, int lastkey, bool usemiddle) {
    std::string name;
    if (auto it = troopFirstNames.find(firstkey); it != troopFirstNames.end()) name = it->second;
    if (usemiddle)
        if (auto it = troopMiddleInitials.find(middlekey); it != troopMiddleInitials.end()) name += " " + it->second;
    if (auto it = troopLastNames.find(lastkey); it != troopLastNames.end()) name += " " + it->second;
    return name;
}

namespace {
// Draws a key of the list, again while its text starts with `letter`, at most `limit` times;
// the last draw stands when every draw shared the letter.
int DrawAvoidingLetter(const std::map<int, std::string>& list, char letter, bool useLetterRule, int limit) {
    // The drawn number is used directly as a key, so the list must not be empty and its keys must
    // have no gaps.
    int key = Utility::RandomChoice(int(list.size()));
    // Counting starts at 1 because the draw above is the first one: a limit of 32 allows at most
    // 31 further draws. The limit also ends the loop when each name in the list starts with the
    // letter.
    for (int i = 1; useLetterRule && i < limit; ++i) {
        const std::string& text = list.at(key);
        // Compares single characters exactly, so "a" and "A" count as different letters.
        if (text.empty() || text[0] != letter) break;
        key = Utility::RandomChoice(int(list.size()));
    }
    return key;
}
} // namespace

std::string NameDB::GetRandomTroopName(Gender gender) {
    auto it = troopFirstNamesByGender.find(gender);
    if (it == troopFirstNamesByGender.end() || it->second.empty()) {
        Utility::DebugWarning("no first names for gender : " + EnumNameString(gender));
        return std::string();
    }
    const std::vector<int>& keys = it->second;
    int firstKey = keys[size_t(Utility::RandomChoice(int(keys.size())))];
    const std::string& first = troopFirstNames.at(firstKey);
    if (gender == Gender::DogFemale || gender == Gender::DogMale) return first;
    // Has to stay ahead of the draws below, which need both lists filled. If either list is empty,
    // both parts are dropped.
    if (troopMiddleInitials.empty() || troopLastNames.empty()) return first;

    bool letterRule = !first.empty();
    char letter = letterRule ? first[0] : '\0';
    int middleKey = DrawAvoidingLetter(troopMiddleInitials, letter, letterRule, kMaxLetterRuleDraws);
    int lastKey = DrawAvoidingLetter(troopLastNames, letter, letterRule, kMaxLetterRuleDraws);
    bool usemiddle = Utility::PassRandomCheck(0.1f);
    return GetTroopName(firstKey, middleKey, lastKey, usemiddle);
}

std::string NameDB::GetOtherName(int otherKey) {
    auto it = nonTroopNames.find(otherKey);
    return it == nonTroopNames.end() ? std::string() : it->second;
}

// Four digits allow 16 x 16 x 16 x 16 = 65536 endings for each base name. Nothing checks for
// earlier use, so two machines can receive the same name.
std::string NameDB::GetRandomAshgridName(const BaseCard& baseCard) {
    static const char* kHex = "0123456789ABCDEF";
    std::string name = baseCard.basename() + "-";
    for (int i = 0; i < 4; ++i) name.push_back(kHex[Utility::RandomChoice(16)]);
    return name;
}

std::vector<std::string> NameDB::FirstNamesOf(Gender gender) {
    std::vector<std::string> names;
    auto it = troopFirstNamesByGender.find(gender);
    if (it == troopFirstNamesByGender.end()) return names;
    // The lookup with at() relies on AddTroopFirstName writing each number to both the name map
    // and the gender index.
    for (int key : it->second) names.push_back(troopFirstNames.at(key));
    return names;
}

void NameDB::ResetCatalogue() {
    troopFirstNames.clear();
    troopFirstNamesByGender.clear();
    troopMiddleInitials.clear();
    troopLastNames.clear();
    nonTroopNames.clear();
    _initialized = false;
}

} // namespace korvane
