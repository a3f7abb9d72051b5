/*
 * Checks the text a UserData store is saved as: entries of key, value and type name joined by "
 * ::: ", with " ;;; " between entries. Most tests fill a store, pass its Serialize text to a
 * second store, and compare what comes out; others hand Deserialize a text written by hand.
 * Loading has two kinds of failure, which the tests keep apart: a text whose structure is broken
 * is refused whole, while a value that does not read is left out and listed in loadLosses.
 * Collections add a second layer, a JSON array of record texts, so the array writer, the fast
 * array reader and the ordered GuidDictionary are checked here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeRecords.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Random.h"
#include "state/UserData.h"
#include "support/GameGlobals.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// The globals member is constructed before SetUp runs and destroyed after the test body, so the
// fake kinds are registered with it in place. Without that registration the type names
// kFakeListType, kFakeDictType and the like would not be known to a load.
class TextForm : public ::testing::Test {
protected:
    void SetUp() override { RegisterFakeKinds(); }
    test_support::ScopedGameGlobals _globals{7};
};

// Both helpers must be given the same separator list, or DeEscape would not undo what Escape did.
std::string Escape(const std::string& s) { return UserData::EscapeNonSeperators(s, UserData::seperators); }
std::string DeEscape(const std::string& s) { return UserData::DeEscapeNonSeperators(s, UserData::seperators); }

} // namespace

// Checks both directions against fixed texts, because a round trip alone would also pass if both
// sides changed together, and texts already saved would then no longer read.
TEST_F(TextForm, EscapingGivesTheDocumentedTexts) {
    struct Case {
        std::string in, escaped;
    };
    // Backslashes are doubled first, then each whole separator gets one backslash in front. The
    // other order would double the added backslash too and give four in the first case, not three.
    // Matching runs from the left without overlap: of four semicolons the first three are the
    // separator and the fourth stays bare, while six colons are two separators.
    const std::vector<Case> cases = {
        {"a\\;;;", "a\\\\\\;;;"},  // a, one backslash, three semicolons -> a, three backslashes, ;;;
        {"x:::y", "x\\:::y"},
        {";;;;", "\\;;;;"},
        {"::::::", "\\:::\\:::"},
        {"\\\\", "\\\\\\\\"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Escape(c.in), c.escaped) << c.in;
        EXPECT_EQ(DeEscape(c.escaped), c.in) << c.escaped;
    }
}

// Texts made of the characters that matter, in every arrangement a seeded draw finds, come
// back unchanged through escaping and through a whole store's text form.
TEST_F(TextForm, EscapingAndTheTextFormRoundTripAwkwardTexts) {
    // The blank belongs here because separators are written with blanks around them, so a text
    // that begins or ends with one must not lose it or lend it to the separator.
    const std::string alphabet = "\\;: ax";
    for (int round = 0; round < 400; ++round) {
        std::string s;
        int len = Random::Range(0, 14);
        for (int i = 0; i < len; ++i) s.push_back(alphabet[size_t(Random::Range(0, int(alphabet.size())))]);
        ASSERT_EQ(DeEscape(Escape(s)), s) << "[" << s << "]";

        UserData store;
        // The drawn text serves as key and as value, and is empty when the length drawn is 0. The
        // entry after it shows that the awkward one neither swallowed nor split its neighbour;
        // "next" can't equal a drawn key, as n, e and t are not in the alphabet.
        store.SetString(s, s + "|" + s, true);
        store.SetString("next", s, true);
        UserData back;
        std::string why;
        ASSERT_TRUE(back.Deserialize(store.Serialize(), &why)) << "[" << s << "] " << why;
        EXPECT_EQ(back.GetString(s, "?"), s + "|" + s) << "[" << s << "]";
        EXPECT_EQ(back.GetString("next", "?"), s) << "[" << s << "]";
    }
}

TEST_F(TextForm, EmptyTextValueIsAnEmptyMiddlePart) {
    UserData store;
    store.SetString("k", "", true);
    // The two blanks in the middle belong to the separators on either side. The load must keep the
    // empty part between them: dropping it would leave two parts, and such an entry fails the
    // load.
    EXPECT_EQ(store.Serialize(), "k :::  ::: System.String");
    UserData back;
    ASSERT_TRUE(back.Deserialize(store.Serialize()));
    ASSERT_TRUE(back.DataExists("k"));
    // The default differs from the stored text, so an entry that is present but empty can't be
    // mistaken for a missing one.
    EXPECT_EQ(back.GetString("k", "default"), "");
}

TEST_F(TextForm, EmptyStoreIsEmptyTextAndEntriesAreSeparated) {
    UserData store;
    EXPECT_EQ(store.Serialize(), "");
    store.SetInt("a", -3, true);
    store.SetBool("b", true, true);
    // The separator stands only between entries, none at the start or end, and the order is that
    // of insertion.
    EXPECT_EQ(store.Serialize(), "a ::: -3 ::: System.Int32 ;;; b ::: True ::: System.Boolean");
}

TEST_F(TextForm, EveryBuiltInKindSurvivesSaveAndLoad) {
    UserData store;
    DateTime when = DateTime::FromCivil(2026, 3, 7, 16, 5, 9);
    Guid g = Utility::GetNewUID();
    store.SetString("s", "name with ;;; and ::: and \\", true);
    // The smallest 32-bit value is spelled as a subtraction because 2147483648 does not fit an
    // int, so negating it would make the expression a wider type.
    store.SetInt("i", -2147483647 - 1, true);
    // This is 2^53 + 1, the first whole number a double can't hold. Reading it by way of a double
    // would give 9007199254740992.
    store.SetLong("l", 9007199254740993LL, true);
    store.SetBool("b", false, true);
    store.SetDateTime("d", when, true);
    // One day, one hour, one minute, one second and one millisecond, so a part lost in the text
    // would show.
    store.SetTimeSpan("t", TimeSpan::FromMilliseconds(90061001), true);
    store.SetGuid("g", g, true);

    UserData back;
    std::string why;
    ASSERT_TRUE(back.Deserialize(store.Serialize(), &why)) << why;
    EXPECT_EQ(back.GetString("s"), "name with ;;; and ::: and \\");
    EXPECT_EQ(back.GetInt("i"), -2147483647 - 1);
    EXPECT_EQ(back.GetLong("l"), 9007199254740993LL);
    // The default is the opposite of the stored value, so a lost entry would fail here.
    EXPECT_FALSE(back.GetBool("b", true));
    EXPECT_EQ(back.GetDateTime("d").ticks, when.ticks);
    EXPECT_EQ(back.GetDateTime("d").kind, DateTimeKind::eUtc);
    EXPECT_EQ(back.GetTimeSpan("t").ticks, TimeSpan::FromMilliseconds(90061001).ticks);
    EXPECT_EQ(back.GetGuid("g"), g);
    EXPECT_EQ(back.Keys(), store.Keys());
}

TEST_F(TextForm, ValueTextsReadAsTheirKinds) {
    struct Case {
        const char* type;
        const char* text;
        StoredValue expected;
    };
    // A duration given as a plain number counts minutes: 1.5 is 90 seconds, and 0.00001 is 0.6
    // milliseconds, which comes out as one millisecond and not zero. Booleans read in any of the
    // cases shown, and both date forms give the same moment.
    const std::vector<Case> cases = {
        {"System.Boolean", "TRUE", StoredValue(true)},
        {"System.Boolean", "false", StoredValue(false)},
        {"System.Int32", "-17", StoredValue(int32_t(-17))},
        {"System.Int64", "123456789012", StoredValue(int64_t(123456789012LL))},
        {"System.Single", "2.5", StoredValue(2.5f)},
        {"System.TimeSpan", "1.5", StoredValue(TimeSpan::FromSeconds(90))},
        {"System.TimeSpan", "0.00001", StoredValue(TimeSpan::FromMilliseconds(1))},
        {"System.DateTime", "3/7/2026 4:05:09 PM", StoredValue(DateTime::FromCivil(2026, 3, 7, 16, 5, 9))},
        {"System.DateTime", "2026-03-07T16:05:09Z", StoredValue(DateTime::FromCivil(2026, 3, 7, 16, 5, 9))},
    };
    UserData store;
    for (const auto& c : cases) {
        std::string damage;
        auto v = store.GetTypeValue(c.type, c.text, &damage);
        ASSERT_TRUE(v.has_value()) << c.type << " " << c.text << " " << damage;
        // The value text carries no type, so an Int32 and an Int64 of the same number would look
        // alike in it. The variant index is compared first to show that the right kind was chosen.
        EXPECT_EQ(v->index(), c.expected.index()) << c.type;
        EXPECT_EQ(UserData::ValueTextOf(*v), UserData::ValueTextOf(c.expected)) << c.type << " " << c.text;
    }
}

TEST_F(TextForm, UnsupportedTypeNameGivesNoValueWithAWarning) {
    LogCapture log;
    UserData store;
    // The text "1" would read well as a number; the type name alone decides that there is no
    // value.
    EXPECT_FALSE(store.GetTypeValue("System.Decimal", "1").has_value());
    EXPECT_TRUE(log.HasWarning("GetTypeValue :: Unsupported type: System.Decimal"));
}

// A value of a kind this build does not know is written back exactly as it was read.
TEST_F(TextForm, UnknownKindIsKeptAndWrittenBack) {
    // The unknown entry stands between two known ones, so the comparison of whole texts also shows
    // that it keeps its place and that the entry after it still loads.
    const std::string text = "a ::: 1 ::: System.Int32 ;;; future ::: {\"x\":1} ::: FutureKind ;;; b ::: x ::: System.String";
    UserData store;
    LogCapture log;
    ASSERT_TRUE(store.Deserialize(text));
    EXPECT_TRUE(log.HasWarning("GetTypeValue :: Unsupported type: FutureKind"));
    EXPECT_EQ(store.Serialize(), text);
}

TEST_F(TextForm, DamagedTextsFailTheLoad) {
    struct Case {
        const char* name;
        std::string text;
    };
    // These break the structure, so no single value can be left out to rescue the rest. Valid JSON
    // that is not an array counts as such a break for the plain list and dictionary kinds; the
    // lenient kind accepts it as an empty list, and text that is no JSON at all only empties the
    // collection.
    const std::vector<Case> cases = {
        {"two parts", "a ::: 1"},
        {"four parts", "a ::: 1 ::: System.Int32 ::: extra"},
        {"one part", "garbage without separators"},
        {"key twice", "a ::: 1 ::: System.Int32 ;;; a ::: 2 ::: System.Int32"},
        {"dictionary not an array", std::string("c ::: {\"a\":1} ::: ") + kFakeDictType},
        {"list not an array", std::string("c ::: 42 ::: ") + kFakeListType},
    };
    for (const auto& c : cases) {
        UserData store;
        std::string why;
        EXPECT_FALSE(store.Deserialize(c.text, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        UserData standUp;
        // The store starts with an entry of its own, so the size of 0 below shows that a failed
        // StandUpUserData drops earlier contents as well.
        standUp.SetInt("left over", 1, true);
        EXPECT_FALSE(standUp.StandUpUserData(c.text)) << c.name;
        EXPECT_EQ(standUp.size(), 0u) << c.name << ": nothing of a damaged text is kept";
    }
}

// One value that does not read as its kind is left out with a warning and noted as a loss
// (so the file is copied before a save drops it); every other value loads.
TEST_F(TextForm, AValueThatDoesNotReadIsLeftOutAndTheRestLoads) {
    struct Case {
        const char* name;
        std::string entry;
    };
    // 4294967296 is 2^32, which would wrap to 0 if it were cut to 32 bits, so it has to be
    // refused. A date with dots is read day first only: 07.13.2026 is not tried again as 13 July.
    const std::vector<Case> cases = {
        {"bad integer", "a ::: twelve ::: System.Int32"},
        {"int32 overflow", "a ::: 4294967296 ::: System.Int32"},
        {"bad bool", "a ::: yes ::: System.Boolean"},
        {"bad date", "a ::: someday ::: System.DateTime"},
        {"a month that does not exist", "a ::: 07.13.2026 16:05:09 ::: System.DateTime"},
        {"bad duration", "a ::: long ::: System.TimeSpan"},
    };
    for (const auto& c : cases) {
        UserData store;
        LogCapture log;
        std::string why;
        ASSERT_TRUE(store.Deserialize("before ::: 1 ::: System.Int32 ;;; " + c.entry + " ;;; after ::: x ::: System.String",
                                      &why))
            << c.name << ": " << why;
        EXPECT_FALSE(store.DataExists("a")) << c.name;
        EXPECT_EQ(store.GetInt("before"), 1) << c.name;
        EXPECT_EQ(store.GetString("after"), "x") << c.name;
        ASSERT_EQ(store.loadLosses().size(), 1u) << c.name;
        // The loss names the key, which tells whoever reads the list which entry is gone.
        EXPECT_NE(store.loadLosses().front().find("key a"), std::string::npos) << store.loadLosses().front();
        EXPECT_TRUE(log.HasWarningContaining("is left out")) << c.name;
    }
}

// A date written by a device in another culture reads; one that reads two ways says how.
TEST_F(TextForm, DatesOfOtherCulturesLoadAndAnAmbiguousOneIsNamed) {
    UserData store;
    LogCapture log;
    // Dots settle the order of day and month, so the first date gives no warning. With slashes and
    // a 24-hour clock the order is open and day first is taken, unlike 3/7/2026 4:05:09 PM, which
    // reads month first. Being ambiguous is a warning, not a loss.
    ASSERT_TRUE(store.Deserialize("de ::: 07.03.2026 16:05:09 ::: System.DateTime ;;; "
                                  "gb ::: 07/03/2026 16:05:09 ::: System.DateTime"));
    EXPECT_TRUE(store.loadLosses().empty());
    EXPECT_EQ(store.GetDateTime("de").ticks, DateTime::FromCivil(2026, 3, 7, 16, 5, 9).ticks);
    EXPECT_EQ(store.GetDateTime("gb").ticks, DateTime::FromCivil(2026, 3, 7, 16, 5, 9).ticks);
    EXPECT_TRUE(log.HasWarningContaining("is read day first, as 7 March 2026 (month first it would be 3 July 2026)"));
    EXPECT_EQ(log.warnings().size(), 1u) << "only the ambiguous one is mentioned";
}

TEST_F(TextForm, PieceWithoutThreePartsLogsTheWarning) {
    LogCapture log;
    UserData store;
    EXPECT_FALSE(store.Deserialize("a ::: 1"));
    EXPECT_TRUE(log.HasWarning("PlayerPrefs::Deserialize() parameterContent has 2 elements"));
}

TEST_F(TextForm, CollectionsKeepTheirRecordsInOrder) {
    UserData store;
    auto list = std::make_shared<RecordList<FakeRecord>>();
    auto dict = std::make_shared<GuidDictionary<FakeRecord>>();
    for (int i = 0; i < 5; ++i) {
        // The names hold quotes, separators, backslashes and control characters, so they need the
        // JSON escaping and the separator escaping together, and a load must undo the two in
        // reverse order. The dictionary's numbers fall while its insertion order rises, so sorting
        // by number would show.
        list->push_back(FakeRecord::Make("pack \"" + std::to_string(i) + "\" ;;; :::", i));
        auto r = FakeRecord::Make("card\\" + std::to_string(i) + "\n\x01", 10 - i);
        dict->Add(r->key(), r);
    }
    store.SetRecord(kFakeRecordType, FakeRecord::Make("single", 99), true);
    store.SetRecord("list", list, true);
    store.SetRecord("dict", dict, true);

    UserData back;
    std::string why;
    ASSERT_TRUE(back.StandUpUserData(store.SitDownUserData(), &why)) << why;
    auto list2 = back.GetRecord<RecordList<FakeRecord>>("list");
    auto dict2 = back.GetRecord<GuidDictionary<FakeRecord>>("dict");
    auto single = back.GetRecord<FakeRecord>(kFakeRecordType);
    ASSERT_TRUE(list2 && dict2 && single);
    EXPECT_EQ(single->number, 99);
    ASSERT_EQ(list2->size(), list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        EXPECT_EQ((*list2)[i]->key(), (*list)[i]->key());
        EXPECT_EQ((*list2)[i]->name, (*list)[i]->name);
    }
    EXPECT_EQ(dict2->Keys(), dict->Keys());
    for (const auto& [key, rec] : *dict) EXPECT_EQ(dict2->Get(key)->name, rec->name);
}

TEST_F(TextForm, CollectionArraysAreCompactJsonStrings) {
    UserData store;
    auto list = std::make_shared<RecordList<FakeRecord>>();
    auto r = FakeRecord::Make("q\"b\\", 1);
    list->push_back(r);
    store.SetRecord("list", list, true);
    // Each record is a JSON text written again as a JSON string, and the store then escapes the
    // whole array. One backslash in the name therefore becomes two in the record, four in the
    // array and eight in the saved text.
    std::string inner = r->ToJSON();
    std::string expectedArray = "[" + Utility_JSON::WriteJSONString(inner) + "]";
    EXPECT_EQ(UserData::ValueTextOf(*store.Find("list")), expectedArray);
    EXPECT_EQ(store.Serialize(), "list ::: " + UserData::EscapeNonSeperators(expectedArray, UserData::seperators) +
                                     " ::: " + kFakeListType);
}

TEST_F(TextForm, RecordsReadWithTheVersionStoredBeforeThem) {
    auto r = FakeRecord::Make("x", 1);
    // The array goes into the texts below without separator escaping. That works because its
    // backslashes stand before quotes, and de-escaping leaves those alone.
    std::string arr = "[" + Utility_JSON::WriteJSONString(r->ToJSON()) + "]";
    UserData early;
    ASSERT_TRUE(early.Deserialize(std::string("list ::: ") + arr + " ::: " + kFakeListType));
    EXPECT_EQ(early.GetRecord<RecordList<FakeRecord>>("list")->at(0)->readFromVersion, 0);
    UserData late;
    // The same list as above, now with a version entry in front of it: the records are handed 2,
    // where without such an entry they get 0.
    ASSERT_TRUE(late.Deserialize(std::string("saveFormatVersion ::: 2 ::: System.Int32 ;;; list ::: ") + arr +
                                 " ::: " + kFakeListType));
    EXPECT_EQ(late.GetRecord<RecordList<FakeRecord>>("list")->at(0)->readFromVersion, 2);
}

TEST_F(TextForm, LenientAndBrokenCollectionTexts) {
    auto good = FakeRecord::Make("kept", 5);
    const std::string goodElem = Utility_JSON::WriteJSONString(good->ToJSON());
    struct Case {
        const char* name;
        const char* type;
        std::string valueText;
        size_t expectedSize;
        // Whether loadLosses must have an entry. An empty result alone does not mean a loss: a
        // bare type name as the value is an empty list with nothing missing.
        bool leavesSomethingOut;
    };
    // How much is lost depends on where the damage is. A bad element costs only itself, but a list
    // cut off midway is no JSON any more, so even the whole record before the cut is gone. A
    // repeated key counts as a loss although one record stays under it.
    const std::vector<Case> cases = {
        {"a bare type name gives an empty list", kFakeListType, kFakeListType, 0, false},
        {"not JSON dictionary", kFakeDictType, "nonsense[", 0, true},
        {"cut list", kFakeListType, "[" + goodElem + ",\"{\\\"na", 0, true},
        {"non-array JSON in the lenient kind", kFakeLenientListType, "{\"a\":1}", 0, true},
        {"bad record dropped, the rest kept", kFakeListType, "[\"{}\"," + goodElem + "]", 1, true},
        {"non-text element dropped", kFakeListType, "[" + goodElem + ",17]", 1, true},
        {"repeated key keeps the first", kFakeDictType, "[" + goodElem + "," + goodElem + "]", 1, true},
        {"a record that does not read", kFakeRecordType, "{}", 0, true},
        {"all records read", kFakeDictType, "[" + goodElem + "]", 1, false},
    };
    for (const auto& c : cases) {
        UserData store;
        std::string why;
        ASSERT_TRUE(store.Deserialize(std::string("c ::: ") + UserData::EscapeNonSeperators(c.valueText, UserData::seperators) +
                                          " ::: " + c.type,
                                      &why))
            << c.name << " " << why;
        EXPECT_EQ(!store.loadLosses().empty(), c.leavesSomethingOut) << c.name;
        const auto* v = store.Find("c");
        // Converting to std::string compares the characters and not the two pointers. A single
        // record that does not read leaves no entry behind, while a damaged collection stays in
        // the store with what could be read.
        if (c.type == std::string(kFakeRecordType)) {
            EXPECT_EQ(v, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(v, nullptr) << c.name;
        std::string written = UserData::ValueTextOf(*v);
        // Counting the elements of the written array serves lists and dictionaries alike, without
        // a cast to each collection type.
        Json arr = Json::parse(written);
        EXPECT_EQ(arr.size(), c.expectedSize) << c.name;
    }
}

TEST(GuidDictionaryTest, KeepsInsertionOrderThroughChanges) {
    GuidDictionary<int> d;
    std::vector<Guid> keys;
    for (int i = 0; i < 5; ++i) {
        keys.push_back(Utility::GetNewUID());
        EXPECT_TRUE(d.Add(keys.back(), std::make_shared<int>(i)));
    }
    EXPECT_FALSE(d.Add(keys[1], std::make_shared<int>(100))) << "adding a present key changes nothing";
    EXPECT_EQ(*d.Get(keys[1]), 1);
    d.Set(keys[1], std::make_shared<int>(11));  // keeps its place
    EXPECT_TRUE(d.Remove(keys[2]));
    EXPECT_FALSE(d.Remove(keys[2]));
    Guid late = Utility::GetNewUID();
    d.Set(late, std::make_shared<int>(5));
    // Set on a present key replaces the record where it stands, and on a new key appends it.
    // Removing keys[2] closes the gap, so four of the first five remain, followed by the late one.
    EXPECT_EQ(d.Keys(), (std::vector<Guid>{keys[0], keys[1], keys[3], keys[4], late}));
    EXPECT_EQ(*d.Values()[1], 11);
    EXPECT_EQ(d.Get(keys[2]), nullptr);

    // A copy has its own entries but points to the same records: removing a key from it leaves the
    // source at five, while changing a record through one would show in both.
    GuidDictionary<int> copy = d;
    copy.Remove(keys[0]);
    EXPECT_EQ(d.size(), 5u);
    EXPECT_EQ(copy.Keys().front(), keys[1]);
    EXPECT_EQ(copy.Get(keys[1]), d.Get(keys[1])) << "copies share the records";
    GuidDictionary<int> moved = std::move(copy);
    EXPECT_TRUE(moved.Remove(keys[3])) << "the index still finds entries after a move";
    EXPECT_EQ(moved.Keys(), (std::vector<Guid>{keys[1], keys[4], late}));
}

// The collections' fast writer must give exactly what the shared JSON string writer gives.
TEST(RecordArrayText, MatchesTheSharedJsonStringWriter) {
    // The last texts are broken UTF-8, where two writers could easily differ in what they put in
    // place of the bad bytes. The final literal is split in two because A is a hex digit and would
    // otherwise be taken into the \xc3 escape.
    const std::vector<std::string> texts = {
        "",
        "plain {\"key\":\"value\"}",
        "back\\slash and \"quotes\"",
        std::string("controls \b\t\n\f\r \x01\x1f end"),
        "DEL \x7f here",
        "Zoë and 日本 and 😀",
        std::string("broken \xc3 utf8 \xe2\x82 and \xff"),
        std::string("lead byte then ascii \xc3" "A tail"),
    };
    std::string expected = "[";
    for (size_t i = 0; i < texts.size(); ++i) expected += (i ? "," : "") + Utility_JSON::WriteJSONString(texts[i]);
    expected += "]";
    EXPECT_EQ(RecordKinds::WriteStringArray(texts), expected);
}

// Stored collections are read by a fast reader; it must read every array of texts exactly as
// a JSON parser does, and leave everything else to it.
TEST(RecordArrayText, FastReaderAgreesWithTheJsonParser) {
    const std::vector<std::string> arrays = {
        "[]", " [ ] ", "[\"\"]", "[\"a\",\"b\"]", " [ \"a\" , \"b\" ] ",
        "[\"q\\\"uote \\\\ slash \\/ \\b\\f\\n\\r\\t\"]",
        "[\"\\u00e9 \\u65e5 \\ud83d\\ude00 \\u0001\"]",
        "[\"Zoë raw UTF-8\"]",
        RecordKinds::WriteStringArray({"{\"key\":\"x\",\"n\":[1,2]}", "line\nbreak", "\x7f"}),
    };
    for (const auto& a : arrays) {
        std::vector<std::string> fast;
        // The fast reader has to accept these itself; handing them on to the parser would not
        // count as agreement.
        ASSERT_TRUE(RecordKinds::ReadPlainStringArrayForTests(a, fast)) << a;
        Json parsed = Json::parse(a);
        std::vector<std::string> slow;
        for (const auto& e : parsed) slow.push_back(e.get<std::string>());
        EXPECT_EQ(fast, slow) << a;
    }
    // Some of these are valid JSON with elements that are no texts, others are malformed: a lone
    // half of a surrogate pair, a raw tab inside a string, a comma before the bracket. The fast
    // reader answers false to both sorts and leaves it to the general parser to tell them apart.
    const std::vector<std::string> notPlain = {
        "",          "[",          "[\"a\"",          "[\"a\",]",     "[1]",          "[\"a\",2]", "{\"a\":1}",
        "[\"a\"] x", "[\"\\x\"]",  "[\"\\ud83d\"]",   "[\"\\ude00\"]", "[\"raw\ttab\"]", "[\"\\u12\"]",
    };
    for (const auto& a : notPlain) {
        std::vector<std::string> fast;
        EXPECT_FALSE(RecordKinds::ReadPlainStringArrayForTests(a, fast)) << a;
    }
}
