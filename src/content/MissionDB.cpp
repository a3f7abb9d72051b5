/*
 * Builds the mission catalogue from JSON text and answers lookups by key. Each entry of the list
 * is parsed on its own, and one that fails is reported and skipped while the rest still load. A
 * parsed mission enters through UpdateMission, which keeps the key map and the list of keys in
 * step. Both are static, so every caller sees the same catalogue until ResetCatalogue empties it.
 */
#include "content/MissionDB.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/Utility_JSON.h"

namespace korvane {

Utility::ConditionalDebug MissionDB::DEBUG_MISSIONS{true, "Missions"};
Utility::ConditionalDebug MissionDB::DEBUG_MISSIONDB_JSON{false, "MissionDB_JSON"};
// These five are checked for presence and blanks before any field is read. The numeric fields read
// through valueRead are required as well, but their absence is only noticed during reading.
const std::vector<std::string> MissionDB::keysRequiredAll = {"id", "title", "type", "graphic", "description"};
std::map<std::string, std::shared_ptr<BaseMission>> MissionDB::allBaseMissions;
std::vector<std::string> MissionDB::baseMissionOrder;
bool MissionDB::_initialized = false;

namespace {

void FailedLine(const std::string& label, const std::string& reason) {
    Utility::DebugWarning("-- Parse Failed -- : " + label + " : " + reason);
}

// Empty pieces are kept: "a,,b" gives three pieces and an empty text gives one empty piece. The
// result therefore has at least one element, which lets ParseObjectToEncounterChance divide by its
// size.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

} // namespace

void MissionDB::InitDB() {
    Utility::ConditionalDebugLog(DEBUG_MISSIONS, "Initializing MissionDB");
    InitPlayerMissions();
    _initialized = true;
}

void MissionDB::Add_JSON_To_MissionDB(const std::string& text) {
    Json root = Utility_JSON::ParseOrDiscarded(text);
    const Json* list = nullptr;
    if (root.is_array()) {
        list = &root;
    } else if (root.is_object()) {
        auto it = root.find(inblock_Missions);
        if (it != root.end() && it->is_array()) list = &*it;
    }
    // Accepts a bare array or an object holding an array under "Missions"; with anything else the
    // call ends here and the catalogue stays as it was.
    if (list == nullptr) return;
    for (const Json& entry : *list) {
        auto mission = ParseJSONObjectListOneLineToMissions(entry);
        if (!mission) {
            Utility::DebugWarning("Parsed Mission - Failed : Failed to create mission for JSON object : " +
                                  Utility_JSON::QuoteForWarning(entry));
            continue;
        }
        // A duplicate is only warned about. The later entry still replaces the earlier one in
        // UpdateMission.
        if (BaseMissionExists(mission->key()))
            Utility::DebugWarning("Duplicate missions exist in MissionDB data for key : " + mission->key());
        Utility::ConditionalDebugLog(DEBUG_MISSIONDB_JSON,
                                     "Parsed Mission - Adding : " + mission->key() + " : " + mission->title() + " (" +
                                         mission->campaign() + " : " + EnumNameString(mission->missionType()) + ")");
        UpdateMission(mission);
    }
}

MissionType MissionDB::ParseObjectToMissionType(const Json& value, bool& valid) {
    return Utility_JSON::ParseObjectToEnum<MissionType>(value, valid);
}

// Turns a percentage into a fraction. A single number is divided by 100, so 25 gives 0.25.
// Otherwise the value must be a text of comma-separated numbers, whose average is used: "10,20,30"
// gives 60 / 3 / 100 = 0.2. One piece that is not a number makes the whole value invalid.
float MissionDB::ParseObjectToEncounterChance(const Json& value, bool& valid) {
    float whole = Utility_JSON::ParseObjectToFloat(value, valid);
    if (valid) return whole / 100.0f;
    bool isText = false;
    std::string text = Utility_JSON::ParseObjectToString(value, isText);
    if (!isText) {
        valid = false;
        return 0.0f;
    }
    std::vector<std::string> pieces = SplitAtCommas(text);
    float sum = 0.0f;
    for (const std::string& piece : pieces) {
        bool ok = false;
        float v = Utility_JSON::ParseObjectToFloat(Json(piece), ok);
        if (!ok) {
            valid = false;
            return 0.0f;
        }
        sum += v;
    }
    valid = true;
    return sum / float(pieces.size()) / 100.0f;
}

std::shared_ptr<BaseMission> MissionDB::ParseJSONObjectListOneLineToMissions(const Json& dict) {
    std::string label = "(no-key)";
    if (!dict.is_object()) {
        FailedLine("(null)", "null oneJSONMissionDict passed to ParseJSONObjectListOneLineToMissions");
        return nullptr;
    }
    std::string key;
    // An absent id does not end the parse here. It is also one of the required keys, so the loop
    // below reports it together with the other missing fields, under the label "(no-key)".
    if (Utility::ContainsNonEmptyValueForKey(dict, inkey_Key)) {
        bool ok = false;
        key = Utility_JSON::ParseObjectToString(dict.at(inkey_Key), ok);
        if (!ok) {
            FailedLine("(null)", "missing key");
            return nullptr;
        }
        label = key;
    }

    bool anyMissing = false;
    // Runs through all the required keys before rejecting the entry, so one load reports each
    // missing or blank field instead of just the first.
    for (const std::string& required : keysRequiredAll) {
        if (!Utility::ContainsNonEmptyValueForKey(dict, required)) {
            Utility::DebugWarning("  " + label + "  -- mission : is missing key for : " + required);
            anyMissing = true;
        } else if (Utility::ContainsOnlyBlanksForKey(dict, required)) {
            Utility::DebugWarning("  " + label + "  -- mission : has only blanks for : " + required);
            anyMissing = true;
        }
    }
    if (anyMissing) {
        FailedLine(label, "missing keys");
        return nullptr;
    }

    // From here on a bad field only clears this flag. Reading goes on, so the remaining fields are
    // still checked and reported before the entry is rejected near the end.
    bool success = true;
    auto keyedString = [&](const char* k) {
        bool ok = false;
        std::string v = Utility_JSON::ParseObjectToString(dict, k, ok, label);
        success = success && ok;
        return v;
    };
    // Value readers: a missing key is reported as the keyed readers report it.
    auto valueRead = [&](const char* k, auto reader) -> decltype(reader(dict, std::declval<bool&>())) {
        auto it = dict.find(k);
        if (it == dict.end()) {
            Utility::DebugWarning("-- Parse Failed -- : oneObjectDict passed missing key : " + std::string(k) + " : " +
                                  label);
            success = false;
            // The declared return type is what allows the empty braces: they give a zero value of
            // whatever type the reader returns. Since success is already false, this value does
            // not reach a mission.
            return {};
        }
        bool ok = false;
        auto v = reader(*it, ok);
        if (!ok) {
            FailedLine(label, " : " + std::string(k) + " : " + Utility_JSON::ValueText(*it));
            success = false;
        }
        return v;
    };

    std::string title = keyedString(inkey_Title);
    std::string campaign = keyedString(inkey_Campaign);
    MissionType type = valueRead(inkey_Type, [](const Json& v, bool& ok) { return ParseObjectToMissionType(v, ok); });
    std::string graphic = keyedString(inkey_Graphic);
    std::string description = keyedString(inkey_Description);
    int supplies = valueRead(inkey_RequiredSupplies,
                             [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToInt(v, ok); });
    float travelMinutes =
        valueRead(inkey_TravelTime, [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToFloat(v, ok); });
    float distance =
        valueRead(inkey_Distance, [](const Json& v, bool& ok) { return Utility_JSON::ParseObjectToFloat(v, ok); });
    float chance = valueRead(inkey_EncounterChance,
                             [](const Json& v, bool& ok) { return ParseObjectToEncounterChance(v, ok); });
    std::string combatTable = keyedString(inkey_CombatTableKey);
    bool hiddenOk = false;
    int hidden = Utility_JSON::ParseObjectToInt(dict, inkey_CombatTableHiddenCount, hiddenOk, label);
    success = success && hiddenOk;
    std::string rewards = keyedString(inkey_RewardTableKey);

    // A negative cost would pay the player for launching; a negative time would end the
    // journey before it began.
    auto notNegative = [&](const char* k, auto& value) {
        if (!(value < 0)) return;
        Utility::DebugWarning("mission (" + label + ") " + k + " is negative : " + Utility_JSON::ValueText(dict.at(k)) +
                              " ; 0 is used");
        value = 0;
    };
    // Negative values are corrected rather than rejected: supplies of -5 become 0 and the mission
    // is kept. This waits until all the fields above were read, so the key looked up for the
    // warning is present and an entry about to be rejected is not also reported as corrected.
    if (success) {
        notNegative(inkey_RequiredSupplies, supplies);
        notNegative(inkey_TravelTime, travelMinutes);
    }

    // Unlock lists are optional: an absent or empty value gives an empty list and is no failure. A
    // value that is present but cannot be read as text clears success and so rejects the whole
    // mission.
    auto unlocks = [&](const char* k) {
        std::vector<std::string> list;
        if (!Utility::ContainsNonEmptyValueForKey(dict, k)) return list;
        bool ok = false;
        std::string text = Utility_JSON::ParseObjectToString(dict, k, ok, label);
        if (!ok) {
            success = false;
            return list;
        }
        for (const std::string& piece : SplitAtCommas(text)) list.push_back(Utility::FixForStraySpaces(piece));
        return list;
    };
    std::vector<std::string> successUnlocks = unlocks(inkey_successUnlock);
    std::vector<std::string> failureUnlocks = unlocks(inkey_failureUnlock);

    // Has to come after both unlock lists, because reading them can still clear success.
    if (!success) return nullptr;
    return BaseMission::CreateBaseMission(key, type, campaign, title, graphic, description, supplies,
                                          TimeSpan::FromMinutes(double(travelMinutes)), distance, chance, combatTable,
                                          hidden, rewards, successUnlocks, failureUnlocks);
}

// The key is looked up before the map is written; the other way round it would always seem known
// and would not be added to baseMissionOrder. Adding A, B and then A again leaves the order A, B,
// with A pointing to the newer mission.
void MissionDB::UpdateMission(const std::shared_ptr<BaseMission>& mission) {
    if (!mission) return;
    if (allBaseMissions.count(mission->key()))
        Utility::ConditionalDebugLog(DEBUG_MISSIONS, "Updating existing basemission - " + mission->key());
    else
        baseMissionOrder.push_back(mission->key());
    allBaseMissions[mission->key()] = mission;
}

bool MissionDB::BaseMissionExists(const std::string& key) { return GetBaseMission(key) != nullptr; }

// The catalogue keeps ownership of the returned mission. Do not hold the pointer across an
// UpdateMission for the same key or a ResetCatalogue, since either one drops the catalogue's
// reference to it.
const BaseMission* MissionDB::GetBaseMission(const std::string& key) {
    auto it = allBaseMissions.find(key);
    return it == allBaseMissions.end() ? nullptr : it->second.get();
}

void MissionDB::ResetCatalogue() {
    allBaseMissions.clear();
    baseMissionOrder.clear();
    _initialized = false;
}

} // namespace korvane
