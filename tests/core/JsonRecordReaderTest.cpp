/*
 * Checks the reader that turns a JSON object into typed fields and reports a single verdict for
 * the whole record. Record builds a good text, or one with a single piece swapped, and ReadAll
 * parses it and reads every field in a fixed order. The tests then look at the verdict, at the
 * fields that were filled and at the warnings given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/JsonRecordReader.h"
#include "core/LogCapture.h"

using namespace korvane;

namespace korvane {
// The names registered here are the texts a record has to hold, such as "eAngry".
enum class Mood { eCalm = 0, eAngry = 1 };
KORVANE_ENUM_NAMES(Mood, KORVANE_ENUM_ENTRY(Mood, eCalm), KORVANE_ENUM_ENTRY(Mood, eAngry))
} // namespace korvane

namespace {

// The defaults differ from the values in the good record, so a field that was never read can be
// told from one that was.
struct Fields {
    Guid key;
    std::string name;
    int32_t count = 0;
    bool flag = false;
    Mood mood = Mood::eCalm;
    std::vector<Guid> ids;
    std::vector<Mood> moods;
    std::vector<int32_t> numbers;
};

bool ReadAll(const std::string& text, Fields& f) {
    // Text that does not parse yields a discarded value instead of an exception, and the reader
    // has to turn that down too.
    Json j = Utility_JSON::ParseOrDiscarded(text);
    // The reader is given all the keys up front, so a missing one is known before any field is
    // read.
    JsonRecordReader r(j, {"key", "name", "count", "flag", "mood", "ids", "moods", "numbers"});
    r.Read("key", f.key)
        .Read("name", f.name)
        .Read("count", f.count)
        .Read("flag", f.flag)
        .Read("mood", f.mood)
        .ReadArray("ids", f.ids)
        .ReadArray("moods", f.moods)
        .ReadWholeNumbers("numbers", f.numbers);
    return r.valid();
}

// The JSON quotes are part of the constant, so it can be spliced in as a complete value.
const std::string kId = "\"0b7e4a51-2c1d-4e2f-9a3b-5c6d7e8f9a0b\"";

std::string Record(const std::string& replaceFrom = "", const std::string& replaceTo = "") {
    std::string t = "{\"key\":" + kId + ",\"name\":\"Ada\",\"count\":3,\"flag\":true,\"mood\":\"eAngry\",\"ids\":[" +
                    kId + "],\"moods\":[\"eCalm\",\"eAngry\"],\"numbers\":[0,-7]}";
    // Swaps the first match only. The text to replace must occur in the record: otherwise find
    // returns npos and replace throws std::out_of_range.
    if (!replaceFrom.empty()) t.replace(t.find(replaceFrom), replaceFrom.size(), replaceTo);
    return t;
}

} // namespace

// One unusable field, wherever it is, makes the whole record unusable; nothing else does.
TEST(JsonRecordReaderTest, EveryFieldCountsAndOnlyABadOneFails) {
    Fields good;
    ASSERT_TRUE(ReadAll(Record(), good));
    EXPECT_EQ(good.key.ToString(), "0b7e4a51-2c1d-4e2f-9a3b-5c6d7e8f9a0b");
    EXPECT_EQ(good.name, "Ada");
    EXPECT_EQ(good.count, 3);
    EXPECT_TRUE(good.flag);
    EXPECT_EQ(good.mood, Mood::eAngry);
    EXPECT_EQ(good.ids.size(), 1u);
    EXPECT_EQ(good.moods, (std::vector<Mood>{Mood::eCalm, Mood::eAngry}));
    EXPECT_EQ(good.numbers, (std::vector<int32_t>{0, -7}));

    struct Case {
        const char* name;
        std::string text;
    };
    // Each case spoils one thing. 2147483648 is one more than a 32-bit signed integer can hold,
    // and whole numbers are strict, so even the text "1" is refused among them.
    const std::vector<Case> cases = {
        {"not an object", "[1]"},
        {"not JSON", "{"},
        {"a key missing", Record(",\"flag\":true", "")},
        {"bad identifier", Record(kId + ",\"name\"", "\"nope\",\"name\"")},
        {"a list as the name", Record("\"Ada\"", "[5]")},
        {"a text as the count", Record("\"count\":3", "\"count\":\"lots\"")},
        {"a flag that is no flag", Record("\"flag\":true", "\"flag\":\"maybe\"")},
        {"no such mood", Record("\"eAngry\",\"ids\"", "\"eSad\",\"ids\"")},
        {"ids not an array", Record("\"ids\":[" + kId + "]", "\"ids\":" + kId)},
        {"a bad id in the array", Record("\"ids\":[" + kId + "]", "\"ids\":[" + kId + ",\"nope\"]")},
        {"a bad mood in the array", Record("[\"eCalm\",", "[\"eLost\",")},
        {"a fraction among whole numbers", Record("[0,-7]", "[0.5]")},
        {"a number beyond 32 bits", Record("[0,-7]", "[2147483648]")},
        {"a text among whole numbers", Record("[0,-7]", "[\"1\"]")},
    };
    for (const auto& c : cases) {
        LogCapture quiet;
        Fields f;
        EXPECT_FALSE(ReadAll(c.text, f)) << c.name << ": " << c.text;
    }
}

// A field after a bad one is still read (and its warning given); a reader that starts
// without its keys reads nothing, so it says nothing either.
TEST(JsonRecordReaderTest, ReadsOnAfterABadFieldButNotWithoutItsKeys) {
    Fields f;
    LogCapture log;
    EXPECT_FALSE(ReadAll(Record("\"count\":3", "\"count\":\"lots\""), f));
    // The flag is read right after the bad count and the numbers come last, so these two show that
    // the chain ran to its end.
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.numbers, (std::vector<int32_t>{0, -7}));
    EXPECT_TRUE(log.HasWarningContaining("conversion failed for key : count"));
    log.Clear();
    Fields none;
    EXPECT_FALSE(ReadAll(Record(",\"flag\":true", ""), none));
    EXPECT_TRUE(log.warnings().empty());
    // The record does hold the name "Ada"; the empty name shows that no read took place.
    EXPECT_EQ(none.name, "");
}
