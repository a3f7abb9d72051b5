/*
 * Runs the tool's content check as a child process on the shipped content and on temporary copies
 * that a test has damaged, and compares the exit code and the exact lines printed. ShippedCopy
 * makes the copy and edits its JSON files through the lists in manifest.json; RunTool starts the
 * tool and splits its output into lines. In the table of broken copies, names are looked up first,
 * then the damage is done, then the tool runs and the expected lines are filled in with those
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// The tool's lines, from both streams in the order it wrote them.
ToolRun RunTool(const std::vector<std::string>& args) {
    korvane::test_support::ChildCommand command;
    command.argv = {KORVANE_TOOL_PATH};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.mergeStderr = true;
    korvane::test_support::ChildResult result = korvane::test_support::RunChild(command);
    ToolRun run;
    run.exitCode = result.exitCode;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

std::string Shipped() { return std::string(KORVANE_SOURCE_DIR) + "/assets"; }

// A copy of the shipped content and art that a test may break.
class ShippedCopy {
public:
    // The art has to come along and sit beside the content: the check also reports cards whose
    // image is missing, although it is only given the content directory.
    ShippedCopy() {
        fs::copy(Shipped() + "/content", _root / "content", fs::copy_options::recursive);
        fs::copy(Shipped() + "/art", _root / "art", fs::copy_options::recursive);
    }
    std::string content() const { return (_root / "content").string(); }
    std::string art() const { return (_root / "art").string(); }

    // Throws if the file is not JSON, so it cannot be used on a file that WriteText has spoiled.
    Json Read(const std::string& file) const {
        return Json::parse(korvane::test_files::ReadFile(_root / "content" / file));
    }
    void Write(const std::string& file, const Json& j) const { WriteText(file, j.dump(1)); }
    // Takes any text, for content that must not be valid JSON or is too deep to build as a value.
    // The method is const because only files on disk change.
    void WriteText(const std::string& file, const std::string& text) const {
        korvane::test_files::WriteFile(_root / "content" / file, text);
    }
    std::vector<std::string> Files(const char* list) const {
        std::vector<std::string> files;
        // Not const, since operator[] on a list the manifest lacks then adds a null, which yields
        // an empty result.
        Json manifest = Read("manifest.json");
        for (const auto& f : manifest[list]) files.push_back(f.get<std::string>());
        return files;
    }
    // Calls `change` on every entry of every file of one manifest list; it returns true
    // when it changed something. Returns whether anything changed.
    bool EditEntries(const char* list, const char* block, const std::function<bool(Json&)>& change) const {
        bool any = false;
        for (const std::string& file : Files(list)) {
            Json j = Read(file);
            // A content file is either a bare array of entries or an object that holds them under
            // the name in `block`.
            Json& entries = j.is_array() ? j : j[block];
            bool changed = false;
            // The call to `change` comes first on purpose: with `changed` on the left, the short
            // circuit would skip every entry after the first edit.
            for (Json& e : entries) changed = change(e) || changed;
            // Files without an edit are left as they were, so a callback that returns false
            // throughout can be used just to look something up.
            if (changed) Write(file, j);
            any = any || changed;
        }
        return any;
    }

private:
    korvane::test_files::ScopedTempDir _root{"check"};
};

// Compares whole lines, so a finding with any extra or missing text does not count.
bool Has(const ToolRun& run, const std::string& line) {
    return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

} // namespace

TEST(ContentCheckTool, ShippedContentPasses) {
    ToolRun run = RunTool({"content", "check", Shipped() + "/content"});
    std::string output;
    for (const auto& l : run.lines) output += l + "\n";
    EXPECT_EQ(run.exitCode, 0) << output;
    // The summary is the only line when there are no findings.
    ASSERT_EQ(run.lines.size(), 1u) << output;
    EXPECT_NE(run.lines[0].find("0 warning(s), 0 error(s)"), std::string::npos) << output;

    // No argument: the content beside the tool, which is the same shipped content.
    EXPECT_EQ(RunTool({"content", "check"}).exitCode, 0);
}

TEST(ContentCheckTool, BrokenCopiesFailWithTheirFindings) {
    struct Case {
        const char* what;
        // Returning false fails the test, so a case cannot quietly lose its meaning when the
        // shipped content changes.
        std::function<bool(const ShippedCopy&)> damage;  // false: the content had nothing to break
        std::vector<std::string> expected;
    } cases[] = {
        {"no supplies crate",
         [](const ShippedCopy& c) {
             return c.EditEntries("cards", "Cards", [](Json& e) {
                 if (e.value("ID", "") != "mre_crate") return false;
                 e["ID"] = "mre_crate_gone";
                 return true;
             });
         },
         {"error: the supplies card does not exist : mre_crate"}},
        {"no first mission",
         [](const ShippedCopy& c) {
             return c.EditEntries("missions", "Missions", [](Json& e) {
                 // The id may be text or a number. The contains test comes first because e["id"]
                 // on an entry without one would add a null id to it.
                 if (!e.contains("id") || (e["id"] != "1" && e["id"] != 1)) return false;
                 e["id"] = "first";
                 return true;
             });
         },
         {"error: the first mission does not exist : 1"}},
        {"reward recipe missing",
         [](const ShippedCopy& c) {
             return c.EditEntries("missions", "Missions", [](Json& e) {
                 if (!e.contains("id") || (e["id"] != "1" && e["id"] != 1)) return false;
                 e["rewards"] = "no_such_pack";
                 return true;
             });
         },
         {"error: MISSION1: mission (1) rewards names a pack recipe that does not exist : no_such_pack"}},
        {"unlock of a missing mission",
         [](const ShippedCopy& c) {
             return c.EditEntries("missions", "Missions", [](Json& e) {
                 if (!e.contains("id") || (e["id"] != "1" && e["id"] != 1)) return false;
                 e["mission_unlock_failure"] = "no_such_mission";
                 return true;
             });
         },
         {"error: MISSION1: mission (1) mission_unlock_failure names a mission that does not exist : 'no_such_mission'"}},
        {"stray space in a card",
         [](const ShippedCopy& c) {
             bool done = false;
             c.EditEntries("cards", "Cards", [&](Json& e) {
                 // `done` limits the damage to one card.
                 if (done || e.value("ID", "") != "mre_crate") return false;
                 e["ID"] = "mre_crate ";
                 done = true;
                 return true;
             });
             return done;
         },
         {"warning: CRATEFILE: !!! Stray whitespace in data for card (mre_crate ) : key (ID) : 'mre_crate '"}},
        {"missing art",
         [](const ShippedCopy& c) {
             std::string asset;
             c.EditEntries("cards", "Cards", [&](Json& e) {
                 if (asset.empty() && e.value("ID", "") == "mre_crate") asset = e.value("Asset", "");
                 // Nothing is edited here; the callback only picks up the card's asset name.
                 // fs::remove then returns false if there was no such image.
                 return false;
             });
             return !asset.empty() && fs::remove(c.art() + "/" + asset + ".svg");
         },
         {"warning: CRATEFILE: card (mre_crate) references base image which isn't in project : ASSET"}},
        {"a file that is not JSON",
         [](const ShippedCopy& c) {
             // One broken file gives two findings: the file itself is unreadable, and the first
             // mission that was in it is gone.
             c.WriteText(c.Files("missions").front(), "{ not json");
             return true;
         },
         {"error: content file is not valid JSON : CONTENT/MISSIONS", "error: the first mission does not exist : 1"}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        ShippedCopy copy;
        std::string asset;
        // All names are gathered before the damage, which may rename the card or the mission, or
        // leave a file that Read can no longer parse.
        copy.EditEntries("cards", "Cards", [&](Json& e) {
            if (e.value("ID", "") == "mre_crate") asset = e.value("Asset", "");
            return false;
        });
        std::string missions = copy.Files("missions").front();
        // The files the findings name.
        std::string crateFile, mission1File;
        // dump() writes no blanks, so the search for key and value works however the file itself
        // is laid out.
        for (const std::string& f : copy.Files("cards"))
            if (copy.Read(f).dump().find(R"("ID":"mre_crate")") != std::string::npos) crateFile = f;
        for (const std::string& f : copy.Files("missions")) {
            std::string text = copy.Read(f).dump();
            // The comma after the number keeps ids such as 10 or 12 from matching.
            if (text.find(R"("id":"1")") != std::string::npos || text.find(R"("id":1,)") != std::string::npos)
                mission1File = f;
        }
        ASSERT_TRUE(c.damage(copy)) << c.what << ": nothing to break in the shipped content";
        ToolRun run = RunTool({"content", "check", copy.content()});
        std::string output;
        for (const auto& l : run.lines) output += l + "\n";
        // Cases that list only a warning expect exit code 1 as well: warnings fail the check just
        // as errors do.
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << output;
        // Taken by value because the capital-letter marks are replaced in it. CONTENT/MISSIONS,
        // for example, becomes the copy's content directory, a slash and the name of its first
        // missions file.
        for (std::string line : c.expected) {
            for (auto [mark, value] : {std::pair<std::string, std::string>{"ASSET", asset},
                                       {"CONTENT", copy.content()}, {"MISSIONS", missions},
                                       {"CRATEFILE", crateFile}, {"MISSION1", mission1File}})
                if (auto at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), value);
            EXPECT_TRUE(Has(run, line)) << c.what << ": no line '" << line << "' in\n" << output;
        }
        // One line per finding, and the summary last.
        for (size_t i = 0; i + 1 < run.lines.size(); ++i)
            EXPECT_TRUE(run.lines[i].rfind("warning: ", 0) == 0 || run.lines[i].rfind("error: ", 0) == 0)
                << c.what << ": " << run.lines[i];
    }
}

TEST(ContentCheckTool, MissingDirectoryFails) {
    ToolRun run = RunTool({"content", "check", "/nonexistent/korvane/content"});
    EXPECT_EQ(run.exitCode, 1);
    // The missing directory shows up as a missing manifest, the file named in the error.
    EXPECT_TRUE(Has(run, "error: content manifest not found : /nonexistent/korvane/content/manifest.json"));
}

TEST(ContentCheckTool, DeeplyNestedValuesAreFindingsNotACrash) {
    ShippedCopy copy;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string file = copy.Files("cards").front();
    Json cards = copy.Read(file);
    // Spliced in as text: building the value in the test would walk it.
    std::string text = cards.dump();
    // The first bracket opens the list of entries, whether the file is a bare array or an object
    // around one.
    size_t open = text.find('[');
    ASSERT_NE(open, std::string::npos);
    // The deep card goes in as the first entry, and the comma after it joins it to the entries
    // already there.
    copy.WriteText(file, text.substr(0, open + 1) + R"({"ID":"deep","CardType":"Tool","Asset":)" + deep + "}," +
                             text.substr(open + 1));
    ToolRun run = RunTool({"content", "check", copy.content()});
    std::string output;
    for (const auto& l : run.lines) output += l.substr(0, 300) + "\n";
    // A crash of the tool would give -1 here, so 1 shows that it got through the nesting and
    // reported it.
    EXPECT_EQ(run.exitCode, 1) << output;
    EXPECT_TRUE(Has(run, "warning: " + file + ": JSON nested deeper than 256 levels : the deeper levels are left out"))
        << output;
    // The nested value alone is 200000 characters long, so this bound shows that no finding prints
    // it in full.
    for (const auto& l : run.lines) EXPECT_LT(l.size(), 5000u) << l.substr(0, 300);
}
