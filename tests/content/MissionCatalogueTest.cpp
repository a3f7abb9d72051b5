/*
 * Feeds single mission entries and whole mission files to MissionDB and checks the records, the
 * warnings and the catalogue that result. Single entries start from Entry(), get a key or two
 * changed, and go through ParseJSONObjectListOneLineToMissions, which returns a BaseMission, or
 * null if the entry is refused. File text goes through Add_JSON_To_MissionDB, which fills a static
 * table that has to be reset between files. Warnings are largely compared in full, blanks
 * included, so a change of wording in MissionDB has to be repeated here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentTestSupport.h"
#include "content/MissionDB.h"
#include "core/LogCapture.h"
#include "core/Utility_JSON.h"

using namespace korvane;
using korvane::testing::CatalogueTest;

namespace {

// A complete entry; each test changes what it is about.
Json Entry() {
    // The values are picked so that a conversion shows: a fraction in the supplies, a chance in
    // per cent, blanks around the unlock keys and one empty unlock list. It is parsed anew on each
    // call, so a test may change its copy freely.
    return Json::parse(R"({"id":"4","title":"Pump Station","campaign":"ashgrid","type":"Combat","graphic":"pump",
        "description":"Take back the pump.","supply_requirements":12.9,"travel_time":90,"distance":3.5,
        "encounter_chance":25,"combat_table":"combat_pump","combat_hidden_count":1,"rewards":"reward_pump",
        "mission_unlock_success":" 5 , 6","mission_unlock_failure":""})");
}

class Missions : public CatalogueTest {
protected:
    void SetUp() override {
        // The base set-up resets the globals, so InitDB has to come after it or its work would be
        // undone.
        CatalogueTest::SetUp();
        MissionDB::InitDB();
    }
};

} // namespace

TEST_F(Missions, ACompleteEntryBecomesARecord) {
    auto m = MissionDB::ParseJSONObjectListOneLineToMissions(Entry());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->key(), "4");
    EXPECT_EQ(m->missionType(), MissionType::Combat);
    EXPECT_EQ(m->title(), "Pump Station");
    EXPECT_EQ(m->missionGraphicKey(), "pump");
    // 12.9 is cut down to 12, not rounded to 13.
    EXPECT_EQ(m->requiredSupplies(), 12);
    EXPECT_EQ(m->baseTravelTime(), TimeSpan::FromMinutes(90));
    EXPECT_FLOAT_EQ(m->distance(), 3.5f);
    // The file gives per cent and the record holds a fraction: 25 becomes 0.25.
    EXPECT_FLOAT_EQ(m->randomEncounterChance(), 0.25f);
    EXPECT_EQ(m->combatPackConfigKey(), "combat_pump");
    EXPECT_EQ(m->combatHiddenCount(), 1);
    EXPECT_EQ(m->rewardPackConfigKey(), "reward_pump");
    // " 5 , 6" is split at the comma and each part is trimmed.
    EXPECT_EQ(m->successUnlocks(), (std::vector<std::string>{"5", "6"}));
    // An empty text gives an empty list, not a list with one empty key. An empty part between two
    // commas is kept, as FieldReadings shows.
    EXPECT_TRUE(m->failureUnlocks().empty());
    // Fixed for every mission.
    EXPECT_EQ(m->requiredTroopsOnMission(), 5);
    EXPECT_EQ(m->offerTime(), TimeSpan::Zero());
}

// Changes one key per row and checks either the reading or the refusal. Travel time is in minutes,
// so 0.5 gives 30 seconds, and a chance written as a list is averaged: "10,20,30" gives 20 per
// cent, or 0.2. An unlock key of null counts as no unlocks, while a null distance refuses the
// entry.
TEST_F(Missions, FieldReadings) {
    struct Case {
        const char* key;
        // Parsed as JSON before use, so a text value needs its own quotes inside the C++ string.
        const char* value;  // JSON
        bool accepted;
        std::function<void(const BaseMission&)> check;
    } cases[] = {
        {"id", "7", true, [](const BaseMission& m) { EXPECT_EQ(m.key(), "7"); }},
        {"type", "\" recon \"", true, [](const BaseMission& m) { EXPECT_EQ(m.missionType(), MissionType::Recon); }},
        {"travel_time", "0", true, [](const BaseMission& m) { EXPECT_EQ(m.baseTravelTime(), TimeSpan::Zero()); }},
        {"travel_time", "0.5", true,
         [](const BaseMission& m) { EXPECT_EQ(m.baseTravelTime(), TimeSpan::FromSeconds(30)); }},
        {"encounter_chance", "\"10,20,30\"", true,
         [](const BaseMission& m) { EXPECT_FLOAT_EQ(m.randomEncounterChance(), 0.2f); }},
        {"encounter_chance", "\"40\"", true,
         [](const BaseMission& m) { EXPECT_FLOAT_EQ(m.randomEncounterChance(), 0.4f); }},
        {"encounter_chance", "\"10,x\"", false, nullptr},
        {"encounter_chance", "[10]", false, nullptr},
        {"campaign", "\"\"", true, [](const BaseMission& m) { EXPECT_EQ(m.campaign(), ""); }},
        {"combat_table", "\"none\"", true, [](const BaseMission& m) { EXPECT_EQ(m.combatPackConfigKey(), "none"); }},
        {"mission_unlock_failure", "\"2 ,, 3 \"", true,
         [](const BaseMission& m) { EXPECT_EQ(m.failureUnlocks(), (std::vector<std::string>{"2", "", "3"})); }},
        {"mission_unlock_success", "null", true, [](const BaseMission& m) { EXPECT_TRUE(m.successUnlocks().empty()); }},
        {"mission_unlock_success", "[1]", false, nullptr},
        {"type", "\"Raid\"", false, nullptr},
        {"supply_requirements", "\"lots\"", false, nullptr},
        {"combat_hidden_count", "\"two\"", false, nullptr},
        {"distance", "null", false, nullptr},
    };
    for (const auto& c : cases) {
        Json e = Entry();
        e[c.key] = Json::parse(c.value);
        auto m = MissionDB::ParseJSONObjectListOneLineToMissions(e);
        EXPECT_EQ(m != nullptr, c.accepted) << c.key << " = " << c.value;
        // Refused rows have no check to call, and an accepted row that wrongly gives null must not
        // be dereferenced. The comparison above has already recorded that failure.
        if (m && c.check) {
            c.check(*m);
        }
    }
}

// Launching spends the cost: a negative one would pay the player. A negative journey would end
// before it began. Both are read as 0, with a warning, and the mission stays playable.
TEST_F(Missions, NegativeCostsAndTimesReadAsZero) {
    // Only the first element spells out its type; the compiler takes the type of the list from it,
    // so it cannot be shortened like the others.
    for (const auto& [key, value] : {std::pair<const char*, Json>{"supply_requirements", -5},
                                     {"supply_requirements", "-0.5"}, {"travel_time", -90}, {"travel_time", "-1e3"}}) {
        Json e = Entry();
        e[key] = value;
        LogCapture log;
        auto m = MissionDB::ParseJSONObjectListOneLineToMissions(e);
        ASSERT_NE(m, nullptr) << key << " " << value;
        // Both travel times are warned about, the number -90 and the text "-1e3". The message
        // quotes them through ValueText, as they were written.
        if (std::string(key) == "travel_time") {
            EXPECT_EQ(m->baseTravelTime(), TimeSpan::Zero()) << value;
            EXPECT_EQ(log.warnings(), std::vector<std::string>{"mission (4) travel_time is negative : " +
                                                               Utility_JSON::ValueText(value) + " ; 0 is used"});
        } else {
            EXPECT_EQ(m->requiredSupplies(), 0) << value;
            // "-0.5" truncates to 0, which is no cost at all.
            EXPECT_EQ(log.warnings().size(), value == -5 ? 1u : 0u) << value;
        }
    }
}

// Absent keys are reported in two ways. For id, title and graphic there is one line per key and
// then a closing line, so two absent keys give three warnings. For campaign, rewards and
// travel_time there is a single line naming the key and the mission.
TEST_F(Missions, MissingKeysAndTheirMessages) {
    struct Case {
        std::vector<std::string> removed;
        std::vector<std::string> warnings;
    } cases[] = {
        {{"id"},
         {"  (no-key)  -- mission : is missing key for : id", "-- Parse Failed -- : (no-key) : missing keys"}},
        {{"title", "graphic"},
         {"  4  -- mission : is missing key for : title", "  4  -- mission : is missing key for : graphic",
          "-- Parse Failed -- : 4 : missing keys"}},
        {{"campaign"}, {"-- Parse Failed -- : oneObjectDict passed missing key : campaign : 4"}},
        {{"rewards"}, {"-- Parse Failed -- : oneObjectDict passed missing key : rewards : 4"}},
        {{"travel_time"}, {"-- Parse Failed -- : oneObjectDict passed missing key : travel_time : 4"}},
    };
    for (const auto& c : cases) {
        Json e = Entry();
        for (const auto& k : c.removed) e.erase(k);
        LogCapture log;
        EXPECT_EQ(MissionDB::ParseJSONObjectListOneLineToMissions(e), nullptr);
        EXPECT_EQ(log.warnings(), c.warnings);
    }
    {
        // Blanks alone are no title, and no key anyone could unlock.
        LogCapture log;
        Json e = Entry();
        e["title"] = " \t ";
        e["id"] = "  ";
        EXPECT_EQ(MissionDB::ParseJSONObjectListOneLineToMissions(e), nullptr);
        // The id is printed as it stands, so its two blanks sit between the fixed ones: two
        // before, two of its own and two after make the six at the start of the first lines.
        EXPECT_EQ(log.warnings(), (std::vector<std::string>{"      -- mission : has only blanks for : id",
                                                             "      -- mission : has only blanks for : title",
                                                             "-- Parse Failed -- :    : missing keys"}));
    }
    {
        // An id that is not text nor a number.
        LogCapture log;
        Json e = Entry();
        // The id is present but cannot be used as a key. It is shown as (null), unlike an absent
        // one, which is shown as (no-key).
        e["id"] = Json::array({4});
        EXPECT_EQ(MissionDB::ParseJSONObjectListOneLineToMissions(e), nullptr);
        EXPECT_EQ(log.warnings(), std::vector<std::string>{"-- Parse Failed -- : (null) : missing key"});
    }
    LogCapture log;
    Json e = Entry();
    e["supply_requirements"] = "lots";
    e["distance"] = "far";
    MissionDB::ParseJSONObjectListOneLineToMissions(e);
    // Every bad field is reported in one pass, with the empty field between the separators.
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"-- Parse Failed -- : 4 :  : supply_requirements : lots",
                                                         "-- Parse Failed -- : 4 :  : distance : far"}));
}

// The same two entries with id 4 are given as a bare array and inside a "Missions" block. Both
// forms must give one duplicate warning and keep the later entry. The "Note" key beside the block
// is passed over without a warning.
TEST_F(Missions, FilesAndDuplicates) {
    Json one = Entry();
    Json two = Entry();
    two["title"] = "Pump Station Again";
    std::string asArray = Json::array({one, two}).dump();
    std::string asBlock = Json{{"Missions", Json::array({one, two})}, {"Note", 1}}.dump();
    for (const std::string& file : {asArray, asBlock}) {
        // Without the reset the second file would meet the 4 left by the first and warn twice.
        MissionDB::ResetCatalogue();
        LogCapture log;
        MissionDB::Add_JSON_To_MissionDB(file);
        EXPECT_EQ(log.warnings(), std::vector<std::string>{"Duplicate missions exist in MissionDB data for key : 4"});
        ASSERT_TRUE(MissionDB::BaseMissionExists("4"));
        EXPECT_EQ(MissionDB::GetBaseMission("4")->title(), "Pump Station Again");
    }
    // An unknown block, a block that is not a list, text that is not JSON and a bare number: each
    // adds no missions, and none of them throws.
    for (const char* nothing : {R"({"Other":[]})", R"({"Missions":{}})", "broken", "12"}) {
        MissionDB::ResetCatalogue();
        MissionDB::Add_JSON_To_MissionDB(nothing);
        EXPECT_TRUE(MissionDB::allBaseMissions.empty()) << nothing;
    }
    LogCapture log;
    // An entry that is not an object is reported twice, once by the parser, which shows it as
    // null, and once by the caller, which quotes the 3.
    MissionDB::Add_JSON_To_MissionDB(R"([3])");
    EXPECT_TRUE(log.HasWarning(
        "-- Parse Failed -- : (null) : null oneJSONMissionDict passed to ParseJSONObjectListOneLineToMissions"));
    EXPECT_TRUE(log.HasWarning("Parsed Mission - Failed : Failed to create mission for JSON object : 3"));
}

// A single value is taken as per cent and a list as the average of its parts: " 10 , 30 " gives 40
// / 2 = 20, or 0.2. One part that is not a number makes the whole list invalid, and an empty text
// is invalid too.
TEST_F(Missions, EncounterChanceForms) {
    struct Case {
        const char* json;
        bool valid;
        float chance;
    } cases[] = {
        {"25", true, 0.25f}, {"\"10,20,30\"", true, 0.2f}, {"\"50\"", true, 0.5f}, {"\" 10 , 30 \"", true, 0.2f},
        {"\"10,x\"", false, 0}, {"\"\"", false, 0}, {"null", false, 0}, {"{}", false, 0},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected result, so the row passes only if the function
        // sets the flag itself, for valid and invalid input alike.
        bool valid = !c.valid;
        float chance = MissionDB::ParseObjectToEncounterChance(Json::parse(c.json), valid);
        EXPECT_EQ(valid, c.valid) << c.json;
        // The returned chance is compared only for valid input; the 0 in the other rows is a
        // filler and not an expected result.
        if (c.valid) {
            EXPECT_FLOAT_EQ(chance, c.chance) << c.json;
        }
    }
}
