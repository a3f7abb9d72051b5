/*
 * Runs the command-line tool as a child process and judges its save encrypt, decrypt, dump and
 * check commands by exit code, stdout and stderr. Tool() turns arguments, an input file and a key
 * into one child run and hands back what it left. The tests share kPlain, a small clear save: it
 * goes to encrypt through stdin, and the text that comes out is written to the scratch directory
 * as input for the next command. The dump tests append nested or very deep records to it, and the
 * check test sets it beside damaged content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {
using korvane::test_files::ReadFile;
using korvane::test_files::WriteFile;
namespace test_support = korvane::test_support;
namespace test_files = korvane::test_files;

struct SaveToolRun {
    // Starts at -1 so that a result nobody filled in can't pass for success, which is 0 here.
    int exitCode = -1;
    std::string out;
    std::string err;
};

class SaveTool : public ::testing::Test {
protected:
    // Runs the tool with `args`, stdin from `stdinFile` when given, and the save key set to
    // `key` (the shipping one when empty).
    SaveToolRun Tool(std::vector<std::string> args, const fs::path& stdinFile = {}, const std::string& key = "") {
        test_support::ChildCommand command;
        // The arguments stay separate elements after the program's path, so a path from Path(),
        // blank included, is not split here.
        command.argv = {KORVANE_TOOL_PATH};
        command.argv.insert(command.argv.end(), args.begin(), args.end());
        if (!stdinFile.empty()) command.stdinText = ReadFile(stdinFile);
        // An empty key becomes nullopt rather than an empty string, so a test can't pass the tool
        // an empty key through this helper.
        command.environment["KORVANE_SAVE_KEY"] = key.empty() ? std::nullopt : std::optional<std::string>(key);
        test_support::ChildResult run = test_support::RunChild(command);
        return SaveToolRun{run.exitCode, run.out, run.err};
    }
    // A file of the test's scratch directory, whose name has a blank in it.
    std::string Path(const std::string& leaf) const { return (_dir / leaf).string(); }

    test_files::ScopedTempDir _dir{"save tool"};
};

// One stored card, as the card dictionary writes it.
std::string CardArray(const std::string& key, int rank) {
    // The card is dumped to text first and that text becomes the array's element, so the result is
    // an array of strings, ["{\"key\":...}"], not an array of objects. A dump that expands records
    // has to parse twice to reach instanceRank.
    Json card = {{"key", key},      {"baseCardKey", "troop_melee"}, {"specificName", "Ana"}, {"instanceRank", rank},
                 {"isLeader", false}, {"occupied", false},          {"demolished", false}};
    return Json::array({card.dump()}).dump();
}

// Has to stand above kPlain, which is built from it at start-up: globals of one source file are
// initialised in the order they are defined.
const std::string kCardType = "System.Collections.Generic.Dictionary`2[System.Guid,InstanceCard]";
// Pieces are parted by " ;;; " and hold key, value and kind parted by " ::: ". The player's name
// carries the piece separator behind a backslash, so a reader that splits without minding the
// escape would cut the name in two; dump must give back "Ana ;;; B".
const std::string kPlain =
    "saveFormatVersion ::: 2 ::: System.Int32 ;;; key_player_Supplies ::: 120 ::: System.Int64 ;;; "
    "key_player_PlayerName ::: Ana \\;;; B ::: System.String ;;; key_player_ftue_bypassall ::: False ::: System.Boolean ;;; "
    "key_player_PlayerCards_alive ::: " + CardArray("0a6e1d1c-3c1b-4c55-9d0e-5b2f1a2b3c4d", 7) + " ::: " + kCardType;
const std::string kOtherKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

} // namespace

TEST_F(SaveTool, EncryptThenDecryptGivesTheTextBack) {
    WriteFile(Path("plain.txt"), kPlain);
    SaveToolRun enc = Tool({"save", "encrypt"}, Path("plain.txt"));
    ASSERT_EQ(enc.exitCode, 0) << enc.err;
    // A key name readable in the output would mean the text went through unencrypted.
    EXPECT_EQ(enc.out.find("Supplies"), std::string::npos);
    WriteFile(Path("AdvancedPlayerPrefs.txt"), enc.out);
    SaveToolRun dec = Tool({"save", "decrypt", Path("AdvancedPlayerPrefs.txt")});
    ASSERT_EQ(dec.exitCode, 0) << dec.err;
    EXPECT_EQ(dec.out, kPlain);
    // The same text and key must give different output on a second run, so tests compare decrypted
    // text and never one encryption with another.
    EXPECT_NE(Tool({"save", "encrypt"}, Path("plain.txt")).out, enc.out) << "a fresh vector each time";
}

TEST_F(SaveTool, KeyOverrideIsUsed) {
    WriteFile(Path("plain.txt"), kPlain);
    SaveToolRun enc = Tool({"save", "encrypt"}, Path("plain.txt"), kOtherKey);
    ASSERT_EQ(enc.exitCode, 0) << enc.err;
    WriteFile(Path("save.txt"), enc.out);
    EXPECT_NE(Tool({"save", "decrypt", Path("save.txt")}).exitCode, 0) << "the shipping key does not open it";
    // The empty path fills the stdin argument, leaving the child without input text, so that the
    // key can be given third.
    SaveToolRun dec = Tool({"save", "decrypt", Path("save.txt")}, {}, kOtherKey);
    EXPECT_EQ(dec.exitCode, 0) << dec.err;
    EXPECT_EQ(dec.out, kPlain);
    // A key that can't be used must fail with nothing on stdout, so a caller who redirects the
    // output isn't left with text that looks like a save.
    SaveToolRun badKey = Tool({"save", "encrypt"}, Path("plain.txt"), "short");
    EXPECT_NE(badKey.exitCode, 0);
    EXPECT_TRUE(badKey.out.empty());
}

TEST_F(SaveTool, DumpShowsKindsAndValuesWithRecordsExpanded) {
    // A record whose own field is a JSON text (a time range) is expanded all the way down.
    Json span = {{"startTime", "6/1/2026 12:00:00 PM"}, {"finishTime", "6/1/2026 12:15:00 PM"}};
    Json replicator = {{"key", "5b0e6f3a-9d1c-4e2b-8a7f-3c4d5e6f7a8b"},
                       {"replicationTargetKey", "tool_crossbow"},
                       {"replicationSpan", span.dump()}};
    std::string replicators;  // the text form doubles every backslash
    // The doubling comes on top of the JSON escapes. A quote of the replicator's own has one
    // backslash in the array's text and gets two; a quote of the span, one level deeper, has three
    // and gets six.
    for (char c : Json::array({replicator.dump()}).dump()) replicators += c == '\\' ? std::string(2, c) : std::string(1, c);
    const std::string plain = kPlain + " ;;; key_player_Replicators ::: " + replicators +
                              " ::: System.Collections.Generic.List`1[Replicator]";
    WriteFile(Path("PlayerPrefs.txt"), plain);
    WriteFile(Path("plain.txt"), plain);
    WriteFile(Path("AdvancedPlayerPrefs.txt"), Tool({"save", "encrypt"}, Path("plain.txt")).out);
    // The same content lies in one file in the clear and in the other encrypted, and dump must
    // give the same answers for both without being told which is which.
    for (const std::string leaf : {"PlayerPrefs.txt", "AdvancedPlayerPrefs.txt"}) {
        SaveToolRun r = Tool({"save", "dump", Path(leaf)});
        ASSERT_EQ(r.exitCode, 0) << leaf << " " << r.err;
        Json j = Json::parse(r.out);
        EXPECT_EQ(j["key_player_Supplies"]["kind"], "System.Int64") << leaf;
        EXPECT_EQ(j["key_player_Supplies"]["value"], 120) << leaf;
        EXPECT_EQ(j["key_player_PlayerName"]["value"], "Ana ;;; B") << leaf;
        EXPECT_EQ(j["key_player_ftue_bypassall"]["value"], false) << leaf;
        const Json& cards = j["key_player_PlayerCards_alive"];
        EXPECT_EQ(cards["kind"], kCardType);
        // Stops here if the value stayed a text, because indexing a const JSON value that is no
        // array throws.
        ASSERT_TRUE(cards["value"].is_array()) << leaf;
        EXPECT_EQ(cards["value"][0]["instanceRank"], 7) << leaf;
        EXPECT_EQ(j["key_player_Replicators"]["value"][0]["replicationSpan"]["finishTime"], "6/1/2026 12:15:00 PM")
            << leaf;
        // This comparison needs Json to be ordered_json, which keeps keys as they were read; the
        // library's default type would sort them.
        EXPECT_EQ(std::vector<std::string>({"saveFormatVersion", "key_player_Supplies", "key_player_PlayerName",
                                            "key_player_ftue_bypassall", "key_player_PlayerCards_alive",
                                            "key_player_Replicators"}),
                  [&] {
                      std::vector<std::string> keys;
                      for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
                      return keys;
                  }())
            << "keys in the save's order";
    }
}

// A damaged save may hold a record nested far deeper than the stack allows to walk, directly
// or inside a record's text; the dump shows such a value as the warnings quote it.
TEST_F(SaveTool, DumpShowsDeeplyNestedRecordsInShort) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The deep value stands in three places: as a whole value, as a text inside a card array, and
    // as a bare element of one. The last two take different ways through a reader but must be
    // shown alike.
    const std::string plain = kPlain + " ;;; key_player_DaysPlayed ::: " + deep + " ::: DaysPlayed" +
                              " ;;; key_player_PlayerCards_demolished ::: [\"" + deep + "\"] ::: " + kCardType +
                              " ;;; key_player_PlayerCards_unrevealed ::: [" + deep + "] ::: " + kCardType;
    WriteFile(Path("PlayerPrefs.txt"), plain);
    SaveToolRun r = Tool({"save", "dump", Path("PlayerPrefs.txt")});
    // The messages are cut to 2000 characters because the input holds three texts of 200,000 each,
    // which a failure might otherwise print.
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
    // Parsing without exceptions gives a discarded value on bad JSON, which the next check reports
    // along with the output.
    Json j = Json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.out.substr(0, 2000);
    // Sixteen brackets from either end around the "[...]" mark, 37 characters in place of 200,000.
    // In the card arrays the outer array survives and its one element is shortened.
    const std::string quoted = std::string(16, '[') + "[...]" + std::string(16, ']');
    EXPECT_EQ(j["key_player_DaysPlayed"]["value"], quoted);
    EXPECT_EQ(j["key_player_PlayerCards_demolished"]["value"], Json::array({quoted}));
    EXPECT_EQ(j["key_player_PlayerCards_unrevealed"]["value"], Json::array({quoted}));
    EXPECT_EQ(j["key_player_PlayerCards_alive"]["value"][0]["instanceRank"], 7) << "the rest as ever";
    EXPECT_LT(r.out.size(), 10000u);
}

TEST_F(SaveTool, CheckPassesCleanSavesAndFailsDamagedOnes) {
    WriteFile(Path("plain.txt"), kPlain);
    std::string encrypted = Tool({"save", "encrypt"}, Path("plain.txt")).out;
    struct Case {
        const char* name;
        std::string leaf;
        std::string content;
        bool clean;
    };
    // The leaf names matter as well as the contents: the encrypted text must also pass as
    // copy.sav, so recognising it can't hang on the usual name. "key_player_Supplies ::: 120"
    // fails for having two parts where three are needed, and the card with "key":1 for a number
    // where a text belongs.
    const std::vector<Case> cases = {
        {"encrypted", "AdvancedPlayerPrefs.txt", encrypted, true},
        {"clear", "PlayerPrefs.txt", kPlain, true},
        {"encrypted under another name", "copy.sav", encrypted, true},
        {"clear with a line end", "PlayerPrefs.txt", kPlain + "\r\n", true},
        {"bad base64", "AdvancedPlayerPrefs.txt", "not base64 at all", false},
        {"cut short", "AdvancedPlayerPrefs.txt", encrypted.substr(0, encrypted.size() / 2), false},
        {"piece without three parts", "PlayerPrefs.txt", "key_player_Supplies ::: 120", false},
        {"broken piece over two lines", "PlayerPrefs.txt", "key_player_Supplies\r\n::: 120 ;;; x", false},
        {"cards not an array", "PlayerPrefs.txt", "c ::: {\"a\":1} ::: " + kCardType, false},
        {"bad number", "PlayerPrefs.txt", "key_player_Supplies ::: many ::: System.Int64", false},
        {"a card that does not read", "PlayerPrefs.txt", "c ::: [\"{\\\"key\\\":1}\"] ::: " + kCardType, false},
        {"a kind this build does not know", "PlayerPrefs.txt", "c ::: 1 ::: System.Decimal", false},
        {"terminal escapes in a broken piece", "PlayerPrefs.txt", "key_player_Supplies ::: \x1b[2J\x1b]0;x\x07", false},
    };
    for (const auto& c : cases) {
        // Several cases share a leaf, so the previous case's file goes first; removing one that
        // isn't there is no error.
        fs::remove(Path(c.leaf));
        WriteFile(Path(c.leaf), c.content);
        SaveToolRun r = Tool({"save", "check", Path(c.leaf)});
        EXPECT_EQ(r.exitCode == 0, c.clean) << c.name << ": " << r.out << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.name << ": the save's bytes are quoted, not echoed";
        if (!c.clean) {
            size_t reasonAt = r.err.find("korvane-tool save check: ");
            ASSERT_NE(reasonAt, std::string::npos) << c.name << ": " << r.err;
            // The first line break after the reason must be the last character of stderr. The
            // piece broken over two lines would fail this if its own line break were printed as it
            // is.
            EXPECT_EQ(r.err.find('\n', reasonAt), r.err.size() - 1) << c.name << ": one line, last";
        }
    }
    EXPECT_NE(Tool({"save", "check", Path("missing.txt")}).exitCode, 0);
    EXPECT_NE(Tool({"save", "decrypt", Path("missing.txt")}).exitCode, 0);
}
