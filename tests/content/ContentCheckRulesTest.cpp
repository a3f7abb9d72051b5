/*
 * Runs ContentCheck over the camp fixture, first untouched and then with one kind of damage per
 * table row, and compares the whole report with the expected lines. Each row spoils its own
 * FixtureCopy: CardById and MissionById hand back references into the parsed JSON, so an
 * assignment through them ends up in the file that Edit writes back. Run then gets only the
 * content directory of that copy. The last test skips Run and puts the reference and name checks
 * directly to catalogues filled by JSON_Loader.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentTestSupport.h"
#include "FixtureCopy.h"
#include "content/CardDB.h"
#include "content/ContentCheck.h"
#include "content/MissionDB.h"

using namespace korvane;
using korvane::testing::CatalogueTest;
using korvane::testing::FixtureCopy;
using korvane::testing::FixturesDir;
using Json = nlohmann::ordered_json;

namespace {

// The table reset before and after a test comes from CatalogueTest. It does not happen between the
// rows of EachKindOfFaultIsReported, because the whole loop is one test; those rows depend on Run
// itself starting and ending with empty catalogues.
class ContentChecks : public CatalogueTest {};

// Takes both shapes of card file: a bare array, or an object with a "Cards" list. The reference
// points into the document passed in, so use it before the list grows or shrinks. With duplicate
// IDs the first match is returned.
Json& CardById(Json& cards, const std::string& id) {
    Json& list = cards.is_array() ? cards : cards["Cards"];
    for (Json& c : list)
        if (c["ID"] == id) return c;
    // Throwing makes a row fail loudly when the fixture no longer has the card. The exception ends
    // the whole test, so the rows after it do not run.
    throw std::runtime_error("fixture has no card " + id);
}

Json& MissionById(Json& missions, const std::string& id) {
    // An id may be a number or text in the file. The number 2 dumps as 2 and matches "2" in the
    // first comparison; the text "1" dumps with its quotes, so it needs the second one.
    for (Json& m : missions["Missions"])
        if (m["id"].dump() == id || m["id"] == id) return m;
    throw std::runtime_error("fixture has no mission " + id);
}

} // namespace

// This is the baseline for the table below: a line reported for the untouched fixture would also
// turn up in the rows there and make their comparisons fail.
TEST_F(ContentChecks, TheFixtureIsClean) {
    auto result = ContentCheck::Run(FixturesDir() + "/camp/content");
    EXPECT_TRUE(result.ok()) << ::testing::PrintToString(result.Lines());
    EXPECT_EQ(result.missions, 2u);
    // The check leaves nothing behind for the game.
    EXPECT_FALSE(CardDB::bValidateData);
    EXPECT_TRUE(CardDB::allBaseCards.empty());
}

// Each row lists the complete report in order, including the lines that follow from the damage
// indirectly. Where a row has both kinds, the warnings come before the errors. A new rule that
// also fires on one of these damaged copies needs its line added to that row.
TEST_F(ContentChecks, EachKindOfFaultIsReported) {
    struct Case {
        const char* what;
        std::function<void(const FixtureCopy&)> damage;
        std::vector<std::string> lines;
    } cases[] = {
        {"stray space and missing image",
         [](const FixtureCopy& f) {
             // The blank costs only the whitespace warning. No missing image is reported for bo,
             // so the stray space does not spoil the image lookup.
             f.Edit("cards.json", [](Json& j) { CardById(j, "bo")["Asset"] = "troop_bo "; });
             // Run is given the content directory alone and still notices this, so it looks for
             // the art beside that directory. The copy has to hold both folders for that reason.
             std::filesystem::remove(f.art() + "/troop_rex.svg");
         },
         {"warning: cards.json: !!! Stray whitespace in data for card (bo) : key (Asset) : 'troop_bo '",
          "warning: cards.json: card (rex) references base image which isn't in project : troop_rex"}},
        {"recipe named by a mission",
         [](const FixtureCopy& f) {
             f.Edit("missions.json", [](Json& j) { MissionById(j, "1")["rewards"] = "reward_none"; });
         },
         {"error: missions.json: mission (1) rewards names a pack recipe that does not exist : reward_none"}},
        {"combat table named by a mission",
         [](const FixtureCopy& f) {
             // Mission 2 has "none" here in the fixture, which stands for no combat and is not
             // looked up. Another name must be an existing recipe.
             f.Edit("missions.json", [](Json& j) { MissionById(j, "2")["combat_table"] = "combat_two"; });
         },
         {"error: missions.json: mission (2) combat_table names a pack recipe that does not exist : combat_two"}},
        {"recipe named by the code",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // All lines of the recipe are renamed, since a single one left behind would keep
                 // the old name alive. The error names no file because it is the code, not a data
                 // entry, that asks for this recipe.
                 for (Json& line : j["Packs"])
                     if (line["packname"] == "loot_drip_medium") line["packname"] = "loot_drip_mid";
             });
         },
         {"error: pack recipe named by the game does not exist : loot_drip_medium"}},
        {"unlock keys",
         [](const FixtureCopy& f) {
             // Splits at the commas into "2", "" and "9", with the blank before 9 trimmed. Mission
             // 2 exists, so two errors remain; the empty part between the commas counts as a name.
             f.Edit("missions.json", [](Json& j) { MissionById(j, "1")["mission_unlock_success"] = "2,, 9"; });
         },
         {"error: missions.json: mission (1) mission_unlock_success names a mission that does not exist : ''",
          "error: missions.json: mission (1) mission_unlock_success names a mission that does not exist : '9'"}},
        {"no first mission",
         [](const FixtureCopy& f) {
             f.Edit("missions.json", [](Json& j) {
                 // In the fixture mission 1 names itself as its failure unlock. The rename leaves
                 // that '1' dangling, which gives the second error.
                 MissionById(j, "1")["id"] = "one";
                 // The renamed mission is a valid target, so this unlock adds no line to the
                 // report.
                 MissionById(j, "2")["mission_unlock_failure"] = "one";
             });
         },
         {"error: the first mission does not exist : 1",
          "error: missions.json: mission (one) mission_unlock_failure names a mission that does not exist : '1'"}},
        {"pack line naming nothing",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // Draw 2 is a new slot, so draw 1 of loot_small still gives cards and the packs
                 // that use it stay intact. Only the unknown id is reported.
                 j["Packs"].push_back({{"packname", "loot_small"}, {"draw", 2}, {"id", "ghost"}, {"weight", 1}});
             });
         },
         {"error: packs.json: pack (loot_small) draw 2 id is neither a pack nor a card : ghost"}},
        {"pack naming a pack without a first slot",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // The pack still exists but has lost draw 1, the slot that other packs draw from
                 // when they name it. All three packs naming it get an error. Only two also get
                 // the warning about giving no card, since loot_drip_high has something else left
                 // to give in that slot.
                 for (Json& line : j["Packs"])
                     if (line["packname"] == "loot_small") line["draw"] = 2;
             });
         },
         {"warning: pack (loot_drip_medium) draw 1 can give no card : its draws lead only to packs that give none "
          "(or back to itself) ; left out",
          "warning: pack (reward_one) draw 1 can give no card : its draws lead only to packs that give none (or back "
          "to itself) ; left out",
          "error: packs.json: pack (loot_drip_medium) draw 1 names a pack without a draw 1 : loot_small",
          "error: packs.json: pack (loot_drip_high) draw 1 names a pack without a draw 1 : loot_small",
          "error: packs.json: pack (reward_one) draw 1 names a pack without a draw 1 : loot_small"}},
        {"packs drawing from each other",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // These two lines lead only to each other, so neither slot can give a card and
                 // both are warned about. The loop itself is reported once, with both members in
                 // one line.
                 j["Packs"].push_back({{"packname", "cyc_a"}, {"draw", 1}, {"id", "cyc_b"}, {"weight", 1}});
                 j["Packs"].push_back({{"packname", "cyc_b"}, {"draw", 1}, {"id", "cyc_a"}, {"weight", 1}});
                 // Naming its own pack from draw 3 is no fault: it leads to draw 1 and not back to
                 // draw 3, so no line is expected for it.
                 j["Packs"].push_back({{"packname", "self"}, {"draw", 3}, {"id", "self"}, {"weight", 1}});
                 // Here draw 1 leads to draw 1, which is the loop that gets reported.
                 j["Packs"].push_back({{"packname", "self"}, {"draw", 1}, {"id", "self"}, {"weight", 1}});
                 // The rifle beside it means the slot can still give a card, so there is no
                 // warning about giving none, only the error about drawing from itself.
                 j["Packs"].push_back({{"packname", "self"}, {"draw", 1}, {"id", "rifle"}, {"weight", 1}});
             });
         },
         {"warning: pack (cyc_a) draw 1 can give no card : its draws lead only to packs that give none (or back to "
          "itself) ; left out",
          "warning: pack (cyc_b) draw 1 can give no card : its draws lead only to packs that give none (or back to "
          "itself) ; left out",
          "error: packs.json: packs draw from each other in a loop : cyc_a draw 1, cyc_b draw 1",
          "error: packs.json: pack (self) draw 1 draws from itself"}},
        {"weights that are never drawn",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // The two weights fail at different stages. -3 is refused while the file is
                 // parsed and the warning quotes the entry; 0 in the next line is loaded and then
                 // reported by the check.
                 j["Packs"].push_back({{"packname", "loot_small"}, {"draw", 1}, {"id", "rifle"}, {"weight", -3}});
                 j["Packs"].push_back({{"packname", "loot_small"}, {"draw", 1}, {"id", "bo"}, {"weight", 0}});
             });
         },
         {R"(warning: packs.json: -- Parse Failed -- : negative weight : -3 : {"packname":"loot_small","draw":1,"id":"rifle","weight":-3})",
          "error: packs.json: pack (loot_small) draw 1 id bo has weight 0 : it is never drawn beside another"}},
        {"schematic of a missing tool",
         [](const FixtureCopy& f) {
             // The diary does exist, but as a Story card. The rule looks at the type of the linked
             // card, not only at whether there is one.
             f.Edit("cards.json", [](Json& j) { CardById(j, "rifle_plan")["LinkedObject"] = "diary"; });
         },
         {"error: cards.json: schematic (rifle_plan) LinkedObject is not a tool card : diary"}},
        {"a card named by the file that defined it last",
         [](const FixtureCopy& f) {
             f.Edit("cards_late.json", [](Json& j) {
                 // The library reads a braced list of text and value pairs as an object. The ID is
                 // already defined in cards.json, so this entry is the second definition.
                 Json plan = {{"ID", "rifle_plan"}, {"CardType", "Schematic"}, {"Asset", "plan_rifle"},
                              {"LinkedObject", "diary"}, {"ReplicationCost", 2}, {"Low Value", 15}};
                 // This works because cards_late.json is a bare array. The error names this file,
                 // not cards.json, as the later definition replaces the earlier one.
                 j.push_back(plan);
             });
         },
         {"warning: cards_late.json: Duplicate cards exist in CardDB data for key : rifle_plan",
          "error: cards_late.json: schematic (rifle_plan) LinkedObject is not a tool card : diary"}},
        {"card values the game cannot mean",
         [](const FixtureCopy& f) {
             f.Edit("cards.json", [](Json& j) {
                 // Low Value is read in two ways in this row. Beside High Value on the drone it is
                 // the lower bound, so 2 over 5 is reversed; on a schematic it is the replication
                 // time, so erasing it from rifle_plan leaves that time unset.
                 CardById(j, "drone")["High Value"] = 2;
                 CardById(j, "drone")["Low Value"] = 5;
                 CardById(j, "rifle_plan").erase("Low Value");
             });
         },
         {"warning: cards.json: card (drone) High Value 2 is below its Low Value 5",
          "warning: cards.json: card (rifle_plan) is a schematic without its replication time (Low Value)"}},
        {"names made only of blanks",
         [](const FixtureCopy& f) {
             // A blank name does not cost the card its place: it gets two warnings, one for the
             // stray whitespace and one for showing no name, and still loads.
             f.Edit("cards.json", [](Json& j) { CardById(j, "rifle")["BaseName"] = "   "; });
             // A blank title does get the mission refused. Mission 2 is then absent, so the unlock
             // in mission 1 that names it becomes the error at the end of the list.
             f.Edit("missions.json", [](Json& j) { MissionById(j, "2")["title"] = " "; });
             f.Edit("names.json", [](Json& j) { j["Names"].push_back({{"Last", "  "}}); });
         },
         {R"(warning: names.json: name left out : Last is not a name : {"Last":"  "})",
          "warning: cards.json: !!! Stray whitespace in data for card (rifle) : key (BaseName) : '   '",
          "warning: cards.json: card (rifle) BaseName has only blanks : its copies show no name",
          "warning: missions.json:   2  -- mission : has only blanks for : title",
          "warning: missions.json: -- Parse Failed -- : 2 : missing keys",
          R"(warning: missions.json: Parsed Mission - Failed : Failed to create mission for JSON object : {"id":2,"title":" ","campaign":"camp","type":"Recon","graphic":"mission_road","description":"Nothing moves on the road.","supply_requirements":10,"travel_time":30,"distance":4,"encounter_chance":"0","combat_table":"none","combat_hidden_count":0,"rewards":"loot_drip_low","mission_unlock_success":"","mission_unlock_failure":""})",
          "error: missions.json: mission (1) mission_unlock_success names a mission that does not exist : '2'"}},
        {"no supplies crate",
         [](const FixtureCopy& f) {
             // The card is renamed in the packs as well, so that no pack line points at an unknown
             // id. What remains is the one error about the card the game asks for by name.
             f.Edit("cards.json", [](Json& j) { CardById(j, "mre_crate")["ID"] = "crate"; });
             f.Edit("packs.json", [](Json& j) {
                 for (Json& line : j["Packs"])
                     if (line["id"] == "mre_crate") line["id"] = "crate";
             });
         },
         {"error: the supplies card does not exist : mre_crate"}},
        {"first pack giving cards that are never revealed",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // Directly, and through another pack whose slot has a story card among crates.
                 j["Packs"].push_back({{"packname", "initial_player_1"}, {"draw", 7}, {"id", "mre_crate"}, {"weight", 1}});
                 // The crate can now be reached by two ways, directly through draw 7 and through
                 // loot_small, yet it is reported once. The diary is reached only through the
                 // nested pack, so the check has to follow packs and not just their own lines.
                 j["Packs"].push_back({{"packname", "initial_player_1"}, {"draw", 8}, {"id", "loot_small"}, {"weight", 1}});
             });
         },
         {"error: packs.json: pack recipe (initial_player_1) can give a card that is never revealed : mre_crate (Supplies)",
          "error: packs.json: pack recipe (initial_player_1) can give a card that is never revealed : diary (Story)"}},
        {"negative costs and times",
         [](const FixtureCopy& f) {
             f.Edit("missions.json", [](Json& j) {
                 // One value is a number and the other is text, and both are caught. The warning
                 // quotes the value as written, and since 0 takes its place the missions stay
                 // loaded and cause no further errors.
                 MissionById(j, "1")["supply_requirements"] = -5;
                 MissionById(j, "2")["travel_time"] = "-0.5";
             });
         },
         {"warning: missions.json: mission (1) supply_requirements is negative : -5 ; 0 is used",
          "warning: missions.json: mission (2) travel_time is negative : -0.5 ; 0 is used"}},
        {"more machines than a mission meets",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // With its own draw 1 the table now has 3 slots, one more than the 2 machines a
                 // mission can meet.
                 for (int draw : {2, 3})
                     j["Packs"].push_back({{"packname", "combat_one"}, {"draw", draw}, {"id", "drone"}, {"weight", 1}});
             });
             // The hidden count is held against the machines actually met, which is 2 after the
             // limit and not the 3 drawn. So 3 is out of range here too.
             f.Edit("missions.json", [](Json& j) { MissionById(j, "1")["combat_hidden_count"] = 3; });
         },
         {"error: missions.json: mission (1) combat_table combat_one draws 3 machines : a mission meets 2 at most",
          "error: missions.json: mission (1) combat_hidden_count 3 is not between 0 and the 2 machine(s) it meets"}},
        {"hidden machines a mission does not meet",
         [](const FixtureCopy& f) {
             f.Edit("missions.json", [](Json& j) {
                 // Mission 1 draws one machine, so its hidden count may be 0 or 1 and 2 is too
                 // many. Mission 2 has no combat table and meets 0 machines, which leaves 0 as the
                 // only valid count.
                 MissionById(j, "1")["combat_hidden_count"] = 2;
                 MissionById(j, "2")["combat_hidden_count"] = -1;
             });
         },
         {"error: missions.json: mission (1) combat_hidden_count 2 is not between 0 and the 1 machine(s) it meets",
          "error: missions.json: mission (2) combat_hidden_count -1 is not between 0 and the 0 machine(s) it meets"}},
        {"first mission too dear",
         [](const FixtureCopy& f) {
             f.Edit("missions.json", [](Json& j) { MissionById(j, "1")["supply_requirements"] = 11; });
         },
         {"error: missions.json: the first mission costs more supplies than a new player has : 11 > 10"}},
        {"mission never offered",
         [](const FixtureCopy& f) {
             // Mission 1 now unlocks itself. The reference is valid, so nothing dangles, but no
             // path from the first mission reaches 2 any more.
             f.Edit("missions.json", [](Json& j) { MissionById(j, "1")["mission_unlock_success"] = "1"; });
         },
         {"error: missions.json: mission (2) is never offered : no unlock from mission 1 leads to it"}},
        {"first pack not sure to staff a team",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // The leader's slot may give a tool instead, and one troop slot may give a schematic.
                 j["Packs"].push_back({{"packname", "initial_player_1"}, {"draw", 1}, {"id", "rifle"}, {"weight", 1}});
                 // A slot counts as a sure troop only if nothing else can come out of it. The two
                 // added lines spoil two slots, so 5 sure troops become 3; the first of them also
                 // takes away the sure leader.
                 j["Packs"].push_back({{"packname", "initial_player_1"}, {"draw", 5}, {"id", "rifle_plan"}, {"weight", 1}});
             });
         },
         {"error: packs.json: pack recipe (initial_player_1) is sure to give only 3 troop(s); a mission takes 5",
          "error: packs.json: pack recipe (initial_player_1) is not sure to give a team leader"}},
        {"combat table giving a card that is not a machine",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 j["Packs"].push_back({{"packname", "combat_one"}, {"draw", 2}, {"id", "rex"}, {"weight", 1}});
             });
         },
         {"error: missions.json: mission (1) combat_table can give a card that is not an Ashgrid machine : rex (Troop)"}},
        {"a machine in a pack given to the player",
         [](const FixtureCopy& f) {
             f.Edit("packs.json", [](Json& j) {
                 // Through another pack, in a mission's reward, and in a pack the game names.
                 j["Packs"].push_back({{"packname", "reward_one"}, {"draw", 2}, {"id", "combat_one"}, {"weight", 1}});
                 // The report lists this pack before reward_one although it is added after it: the
                 // order follows the check and not the file.
                 j["Packs"].push_back({{"packname", "loot_troops_pack500"}, {"draw", 1}, {"id", "drone"}, {"weight", 1}});
             });
         },
         {"error: packs.json: pack recipe (loot_troops_pack500) is given to the player and can give an Ashgrid machine "
          ": drone (Ashgrid)",
          "error: packs.json: pack recipe (reward_one) is given to the player and can give an Ashgrid machine : drone "
          "(Ashgrid)"}},
        {"machine without a base name",
         [](const FixtureCopy& f) { f.Edit("cards.json", [](Json& j) { CardById(j, "drone").erase("BaseName"); }); },
         {"error: cards.json: Ashgrid card has no BaseName for its serial names : drone"}},
        {"gender without first names",
         [](const FixtureCopy& f) {
             // "DF" is a valid gender, so the card itself loads without a warning. The fault shows
             // only when the genders in use are compared with the first names on file.
             f.Edit("cards.json", [](Json& j) { CardById(j, "rex")["Gender"] = "DF"; });
         },
         {"error: troop cards use a gender without first names : DogFemale"}},
        {"name rule",
         [](const FixtureCopy& f) {
             // A name must not repeat its first letter in the middle initial or the last name. Ada
             // finds only the initial A. and Ben only the last name Brook, so each fails one rule.
             // Ada with Brook and Ben with A. are fine, as is Rex with both, hence just two
             // errors.
             f.WriteText("names.json", R"([{"First":"Ada","Gender":"F","Middle":"A."},
                 {"First":"Ben","Gender":"M","Last":"Brook"},{"First":"Rex","Gender":"DM"}])");
         },
         {"error: every middle initial shares the first letter of the first name : Ada",
          "error: every last name shares the first letter of the first name : Ben"}},
        {"no last names",
         [](const FixtureCopy& f) {
             // The initial K. clashes with none of the three first names, so the absence of last
             // names is the only thing reported.
             f.WriteText("names.json", R"([{"First":"Ada","Gender":"F","Middle":"K."},
                 {"First":"Ben","Gender":"M"},{"First":"Rex","Gender":"DM"}])");
         },
         {"error: there are no last names"}},
        {"a bad card is a warning",
         [](const FixtureCopy& f) {
             f.Edit("cards.json", [](Json& j) { CardById(j, "diary")["CardType"] = "Diary"; });
             f.Edit("packs.json", [](Json& j) {
                 // The refused card would leave pack lines pointing at nothing and add errors, so
                 // they are redirected to the crate. Only the warning about the card is left.
                 for (Json& line : j["Packs"])
                     if (line["id"] == "diary") line["id"] = "mre_crate";
             });
         },
         {"warning: cards.json: -- Parse Failed -- : diary : invalid CardType"}},
        {"mission graphic missing",
         [](const FixtureCopy& f) { std::filesystem::remove(f.art() + "/mission_road.svg"); },
         {"error: missions.json: mission (2) references graphic which isn't in project : mission_road"}},
    };
    for (const auto& c : cases) {
        // A fresh copy per row keeps the damage of one row out of the next.
        FixtureCopy copy(FixturesDir() + "/camp");
        c.damage(copy);
        auto result = ContentCheck::Run(copy.content());
        // Comparing whole vectors catches missing, additional and reordered lines alike.
        EXPECT_EQ(result.Lines(), c.lines) << c.what;
        // Holds for the rows with warnings alone too: a single warning is enough to make the
        // result not ok.
        EXPECT_FALSE(result.ok()) << c.what;
    }
}

TEST_F(ContentChecks, ReferenceChecksSeeTheLoadedCatalogues) {
    // The same checks can be asked of catalogues loaded by the game itself.
    JSON_Loader(FixturesDir() + "/camp/content").Load();
    // Replaced after loading, so that no line expected below can depend on which art files exist.
    CardDB::imageExists = [](const std::string&) { return true; };
    EXPECT_TRUE(ContentCheck::CheckReferences().empty());
    EXPECT_TRUE(ContentCheck::CheckNames().empty());
    // Put straight into the catalogue, which is why the expected line has no file name in front.
    // No other mission leads to 3, yet only the dangling '4' is listed: the rule about missions
    // never offered is not part of CheckReferences.
    MissionDB::UpdateMission(BaseMission::CreateBaseMission("3", MissionType::Loot, "", "t", "g", "d", 1,
                                                            TimeSpan::Zero(), 0, 0, "none", 0, "", {"4"}, {}));
    EXPECT_EQ(ContentCheck::CheckReferences(),
              std::vector<std::string>{"mission (3) mission_unlock_success names a mission that does not exist : '4'"});
}
