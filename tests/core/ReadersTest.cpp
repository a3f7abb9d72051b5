/*
 * Checks how loosely typed JSON becomes typed values, and how text is written, quoted and parsed
 * back. The field conversions return a value plus a validity flag, and the keyed forms add a
 * warning that gives the reason. The later tests cover the other direction and the limits:
 * escaping to ASCII, broken UTF-8, shortened quotes for warnings, and parsing that drops levels
 * nested too deep. Most tests are tables of input and expected result, so a new rule usually means
 * a new row.
 */
#include <gtest/gtest.h>

#include "core/LogCapture.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"

using namespace korvane;

namespace {
// This parse throws on malformed text, so it suits only inputs that are valid JSON.
Json J(const char* text) { return Json::parse(text); }
} // namespace

TEST(FieldReaders, IntegerConversions) {
    // Fractions are cut toward zero, so 7.9 gives 7 and -7.9 gives -7. Text is trimmed and read as
    // a number, so "1e3" gives 1000, and booleans count as 1 and 0. Failures give 0, including
    // 1e12, which does not fit an int. The smallest int is written as a subtraction because
    // 2147483648 is not an int literal.
    struct Case {
        const char* json;
        int value;
        bool valid;
    } cases[] = {
        {"7.9", 7, true},     {"-7.9", -7, true},  {"\"12\"", 12, true}, {"\" 12 \"", 12, true},
        {"\"2.5\"", 2, true}, {"true", 1, true},   {"false", 0, true},   {"\"abc\"", 0, false},
        {"null", 0, false},   {"[1]", 0, false},   {"{}", 0, false},     {"1e12", 0, false},
        {"\"\"", 0, false},   {"-2147483648", -2147483647 - 1, true},
        {"\"+5\"", 5, true},  {"\"+-5\"", 0, false}, {"\"+\"", 0, false}, {"\"1e3\"", 1000, true},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of what is expected, so a conversion that forgets to set
        // it fails on good and bad input alike.
        bool valid = !c.valid;
        EXPECT_EQ(Utility_JSON::ParseObjectToInt(J(c.json), valid), c.value) << c.json;
        EXPECT_EQ(valid, c.valid) << c.json;
    }
}

TEST(FieldReaders, RealConversions) {
    // Numeric text and booleans convert as they do for integers, but the fraction is kept. A float
    // ends at about 3.4e38, so 1e40 is refused and gives 0.
    struct Case {
        const char* json;
        float value;
        bool valid;
    } cases[] = {
        {"2.7", 2.7f, true}, {"\"2.7\"", 2.7f, true}, {"3", 3.0f, true}, {"true", 1.0f, true},
        {"\"x\"", 0.0f, false}, {"null", 0.0f, false},
        // Too large for a single-precision value: it would turn infinite.
        {"1e40", 0.0f, false}, {"\"-1e40\"", 0.0f, false}, {"\"-2.5\"", -2.5f, true},
    };
    for (const auto& c : cases) {
        bool valid = !c.valid;
        EXPECT_FLOAT_EQ(Utility_JSON::ParseObjectToFloat(J(c.json), valid), c.value) << c.json;
        EXPECT_EQ(valid, c.valid) << c.json;
    }
}

TEST(FieldReaders, StringConversions) {
    // Text is taken as it is, outer spaces included. Numbers become their digits, but booleans
    // become "1" and "0", not "true" and "false". Null, arrays and objects fail with an empty
    // text.
    struct Case {
        const char* json;
        const char* value;
        bool valid;
    } cases[] = {
        {"\"  keep  \"", "  keep  ", true}, {"3", "3", true},       {"2.5", "2.5", true},
        {"true", "1", true},                {"false", "0", true},   {"-4", "-4", true},
        {"null", "", false},                {"[\"a\"]", "", false}, {"{\"a\":1}", "", false},
    };
    for (const auto& c : cases) {
        bool valid = !c.valid;
        EXPECT_EQ(Utility_JSON::ParseObjectToString(J(c.json), valid), c.value) << c.json;
        EXPECT_EQ(valid, c.valid) << c.json;
    }
}

TEST(FieldReaders, BooleanConversions) {
    // Words are trimmed and compared without regard to case, and a number is true unless it is
    // zero. Null and the empty text are a valid false, whereas a text of blanks, an unknown word
    // or an array is a failed one.
    struct Case {
        const char* json;
        bool value;
        bool valid;
    } cases[] = {
        {"true", true, true},      {"false", false, true},       {"\"\"", false, true},
        {"\" TRUE \"", true, true}, {"\"False\"", false, true},  {"\"yes\"", false, false},
        {"2", true, true},         {"0", false, true},           {"0.0", false, true},
        {"null", false, true},     {"[]", false, false},         {"\"  \"", false, false},
    };
    for (const auto& c : cases) {
        bool valid = !c.valid;
        EXPECT_EQ(Utility_JSON::ParseObjectToBool(J(c.json), valid), c.value) << c.json;
        EXPECT_EQ(valid, c.valid) << c.json;
    }
}

TEST(FieldReaders, GuidConversions) {
    const std::string text = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const Guid expected = *Guid::Parse(text);
    // Hyphens are optional, upper case is accepted, and braces or parentheses may enclose the
    // text. Numbers, null and booleans count as valid although they give the invalid identifier,
    // so a caller that needs a real one has to check the value as well as the flag.
    struct Case {
        std::string json;
        bool isExpected;
        bool valid;
    } cases[] = {
        {"\"" + text + "\"", true, true},
        {"\"0F8FAD5BD9CB469FA16570867728950E\"", true, true},
        {"\"{" + text + "}\"", true, true},
        {"\"(" + text + ")\"", true, true},
        {"\"0f8fad5b-d9cb-469f-a165\"", false, false},
        {"\"zz8fad5b-d9cb-469f-a165-70867728950e\"", false, false},
        {"42", false, true},
        {"null", false, true},
        {"true", false, true},
    };
    for (const auto& c : cases) {
        bool valid = !c.valid;
        Guid g = Utility_JSON::ParseObjectToGuid(Json::parse(c.json), valid);
        EXPECT_EQ(valid, c.valid) << c.json;
        EXPECT_EQ(g, c.isExpected ? expected : Utility::kINVALID_UID) << c.json;
    }
    EXPECT_EQ(expected.ToString(), text);
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(Utility::GetNewUIDString().size(), 36u);
}

TEST(FieldReaders, EnumAndGenderConversions) {
    // Names match after trimming and in any case. A number counts only as text: "1" gives Troop,
    // but a bare 1 is refused, and so is "99", which belongs to no card type.
    struct EnumCase {
        const char* json;
        CardType value;
        bool valid;
    } enums[] = {
        {"\"troop\"", CardType::Troop, true},   {"\" Schematic \"", CardType::Schematic, true},
        {"\"1\"", CardType::Troop, true},       {"1", CardType::INVALID, false},
        {"\"Troops\"", CardType::INVALID, false}, {"\"99\"", CardType::INVALID, false},
    };
    for (const auto& c : enums) {
        bool valid = !c.valid;
        EXPECT_EQ(Utility_JSON::ParseObjectToEnum<CardType>(J(c.json), valid), c.value) << c.json;
        EXPECT_EQ(valid, c.valid) << c.json;
    }

    // Short codes and full names match in any case. A failure gives Female, which is also a real
    // value, so only the flag tells the two apart.
    struct GenderCase {
        const char* json;
        Gender value;
        bool valid;
    } genders[] = {
        {"\"dM\"", Gender::DogMale, true}, {"\"DF\"", Gender::DogFemale, true}, {"\"Male\"", Gender::Male, true},
        {"\"dogfemale\"", Gender::DogFemale, true}, {"\"u\"", Gender::Unisex, true}, {"\"m\"", Gender::Male, true},
        {"\"X\"", Gender::Female, false},  {"\"dx\"", Gender::Female, false},  {"3", Gender::Female, false},
    };
    for (const auto& c : genders) {
        bool valid = !c.valid;
        EXPECT_EQ(ParseObjectToGender(J(c.json), valid), c.value) << c.json;
        EXPECT_EQ(valid, c.valid) << c.json;
    }
}

TEST(FieldReaders, KeyedFormsWarnOnceWithTheirReason) {
    Json dict = J(R"({"count":"many","name":"Ash"})");
    // The rows cover three reasons: a key that is absent, a value that does not convert, and a
    // null in place of the dictionary. The last argument of each call ends the warning, so the log
    // shows which record was meant.
    struct Case {
        std::function<void(bool&)> read;
        std::string warning;
    } cases[] = {
        {[&](bool& v) { EXPECT_EQ(Utility_JSON::ParseObjectToInt(dict, "missing", v, "Card A"), 0); },
         "-- Parse Failed -- : oneObjectDict passed missing key : missing : Card A"},
        {[&](bool& v) { EXPECT_EQ(Utility_JSON::ParseObjectToInt(dict, "count", v, "Card A"), 0); },
         "-- Parse Failed -- : conversion failed for key : count, data : many - Card A"},
        {[&](bool& v) { EXPECT_EQ(Utility_JSON::ParseObjectToString(Json(), "name", v, ""), ""); },
         "-- Parse Failed -- : (null) oneObjectDict passed : name : "},
        {[&](bool& v) { EXPECT_EQ(Utility_JSON::ParseObjectToEnum<Suit>(dict, "name", v, "x"), Suit::Melee); },
         "-- Parse Failed -- : conversion failed for key : name, data : Ash - x"},
    };
    for (auto& c : cases) {
        LogCapture log;
        bool valid = true;
        c.read(valid);
        EXPECT_FALSE(valid) << c.warning;
        // Comparing the whole list also proves that a failure is reported once, not by both the
        // keyed form and the conversion beneath it.
        EXPECT_EQ(log.warnings(), std::vector<std::string>{c.warning});
    }

    LogCapture quiet;
    // Starts as false, so the success below has to be written by the call itself.
    bool valid = false;
    EXPECT_EQ(Utility_JSON::ParseObjectToString(dict, "name", valid), "Ash");
    EXPECT_TRUE(valid);
    EXPECT_TRUE(quiet.warnings().empty());
}

TEST(DictionaryFunctions, NonEmptyValueAndExactEnumNames) {
    Json dict = J(R"({"empty":"","null":null,"blank":" ","zero":0,"no":false,"text":"a"})");
    // Only an absent key, null and the empty text count as empty. A blank, 0 and false are values,
    // so this is not a test for truth.
    struct Case {
        const char* key;
        bool expected;
    } cases[] = {{"empty", false}, {"null", false}, {"absent", false}, {"blank", true},
                 {"zero", true},   {"no", true},    {"text", true}};
    for (const auto& c : cases) EXPECT_EQ(Utility::ContainsNonEmptyValueForKey(dict, c.key), c.expected) << c.key;

    EXPECT_EQ(Utility::StringToEnum("Tank", Suit::Ranged), Suit::Tank);
    // Unlike ParseObjectToEnum, this lookup neither trims nor ignores case; anything but the exact
    // name returns the fallback passed in.
    EXPECT_EQ(Utility::StringToEnum("tank", Suit::Ranged), Suit::Ranged);
    EXPECT_EQ(Utility::StringToEnum(" Tank", Suit::Ranged), Suit::Ranged);
}

TEST(JsonStrings, EscapingMatchesTheSaveForm) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\b\t\n\f\r", 5), "\"\\b\\t\\n\\f\\r\""},
        {std::string("\x01\x7f", 2), "\"\\u0001\\u007f\""},
        {"caf\xc3\xa9", "\"caf\\u00e9\""},
        {"\xf0\x9f\x90\x95", "\"\\ud83d\\udc15\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility_JSON::WriteJSONString(c.in), c.out);
        // And our JSON reader gives the text back.
        EXPECT_EQ(Json::parse(c.out).get<std::string>(), c.in);
    }
}

TEST(JsonStrings, BrokenUtf8LosesNoNeighbouringCharacter) {
    // Each byte that starts no well-formed sequence becomes U+FFFD on its own; the
    // characters after it are kept.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"\xc3" "A", "\"\\ufffdA\""},                                // lead byte without its continuation
        {"a\x80" "b", "\"a\\ufffdb\""},                             // stray continuation byte
        {"\xe2\x82" "Z", "\"\\ufffd\\ufffdZ\""},                   // three-byte sequence cut short
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                         // over-long form of "/"
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate half
        {"x\xf0\x9f\x90", "\"x\\ufffd\\ufffd\\ufffd\""},           // four-byte sequence at the very end
    };
    for (const auto& c : cases) {
        // For the bytes E2 82 before "Z" the result is two replacement marks and then the Z: one
        // mark for each bad byte, not one for the whole cut sequence, and the Z is not taken for a
        // continuation.
        std::string written = Utility_JSON::WriteJSONString(c.in);
        EXPECT_EQ(written, c.out);
        // Copied through unchanged, the broken bytes would make the parser refuse the whole text.
        EXPECT_FALSE(Utility_JSON::ParseOrDiscarded(written).is_discarded()) << written;
    }
}

namespace {
// Wraps inner in depth pairs of brackets, so a depth of 3 gives [[[1]]].
std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}
} // namespace

TEST(QuotedJson, ShortValuesReadAsTheirJsonAndLongOrDeepOnesAreCut) {
    const size_t cap = Utility_JSON::kQuoteMaxLength;
    // As dump() gives them while they are short and shallow.
    for (const char* text : {R"({"packname":"p","draw":1,"id":["rifle"],"weight":{}})", "[]", "{}", "null", "2.5",
                             R"("a \"quoted\" word")", R"([[1,2],{"k":[true,false]}])"})
        EXPECT_EQ(Utility_JSON::QuoteForWarning(J(text)), J(text).dump()) << text;

    // Below the depth cap a level shows as [...] or {...}; the walk never goes deeper.
    EXPECT_EQ(Utility_JSON::QuoteForWarning(J(Nested(Utility_JSON::kQuoteMaxDepth).c_str())),
              Nested(Utility_JSON::kQuoteMaxDepth));
    // With one level too many, the innermost [1] is replaced as a whole, so the result has the
    // permitted brackets around the mark.
    EXPECT_EQ(Utility_JSON::QuoteForWarning(J(Nested(Utility_JSON::kQuoteMaxDepth + 1).c_str())),
              Nested(Utility_JSON::kQuoteMaxDepth, "[...]"));
    EXPECT_EQ(Utility_JSON::QuoteForWarning(J(R"({"a":{"b":{}}})")), R"({"a":{"b":{}}})");

    // The deepest value the parser lets through whole is still cut at the much smaller quoting
    // depth, and ValueText keeps to the same limit.
    Json deep = Utility_JSON::ParseOrDiscarded(Nested(Utility_JSON::kMaxParseDepth));
    ASSERT_TRUE(deep.is_array());
    EXPECT_EQ(Utility_JSON::QuoteForWarning(deep), Nested(Utility_JSON::kQuoteMaxDepth, "[...]"));
    EXPECT_EQ(Utility_JSON::ValueText(deep), Nested(Utility_JSON::kQuoteMaxDepth, "[...]"));

    // Long texts are cut, with a mark, whether one long string or many short elements.
    std::string longText(3 * cap, 'x');
    EXPECT_EQ(Utility_JSON::ValueText(Json(longText)), std::string(cap, 'x') + "...");
    // The opening quote counts toward the cap, which leaves room for one x fewer than in
    // ValueText, and a cut text gets no closing quote.
    EXPECT_EQ(Utility_JSON::QuoteForWarning(Json(longText)), "\"" + std::string(cap - 1, 'x') + "...");
    Json many = Json::array();
    for (int i = 0; i < 5000; ++i) many.push_back(i);
    std::string quoted = Utility_JSON::QuoteForWarning(many);
    // The cap applies to the whole output and not to single elements; the three extra characters
    // are the dots.
    EXPECT_EQ(quoted.size(), cap + 3);
    EXPECT_EQ(quoted.substr(0, 6), "[0,1,2");
    EXPECT_EQ(quoted.substr(cap), "...");
}

TEST(QuotedJson, NestingDepthIsMeasuredWithoutWalkingTheWholeValue) {
    // A plain value has no levels and an empty array has one. [1,[2,[3]]] has three, so it is
    // deeper than 2 but not deeper than 3. The last row is shortened by the parser first, and what
    // remains must still exceed 64 levels, so it also needs kMaxParseDepth to stay above 64.
    struct Case {
        std::string json;
        int levels;
        bool deeper;
    } cases[] = {
        {"1", 0, false},        {"[]", 0, true},       {"[]", 1, false},         {"[1]", 1, false},
        {"[[1]]", 1, true},     {"[1,[2,[3]]]", 2, true}, {"[1,[2,[3]]]", 3, false}, {R"({"a":{"b":[]}})", 2, true},
        {Nested(100000), 64, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility_JSON::NestedDeeperThan(Utility_JSON::ParseOrDiscarded(c.json), c.levels), c.deeper)
            << c.json.substr(0, 40) << " deeper than " << c.levels;
}

// The library parses without recursing but copies (and prints) recursively, and its objects copy
// their members when they grow: a value nested a hundred thousand levels deep in front of one
// more key overflowed the stack inside the parse itself.
TEST(QuotedJson, ParsingLeavesOutLevelsBelowTheLimit) {
    const int limit = Utility_JSON::kMaxParseDepth;
    {
        LogCapture log;
        // Exactly at the limit nothing is dropped and nothing is warned about, which the next
        // three checks pin down from both sides.
        Json atLimit = Utility_JSON::ParseOrDiscarded(Nested(size_t(limit)));
        EXPECT_FALSE(Utility_JSON::NestedDeeperThan(atLimit, limit));
        EXPECT_TRUE(Utility_JSON::NestedDeeperThan(atLimit, limit - 1));
        EXPECT_TRUE(log.warnings().empty());
        // Brackets inside strings are text, escaped quotes included.
        Json text = Utility_JSON::ParseOrDiscarded("[\"\\\"" + std::string(100000, '[') + "\"]");
        ASSERT_TRUE(text.is_array());
        // One escaped quote and 100000 brackets. Taking that quote for the end of the string would
        // turn the brackets into real nesting.
        EXPECT_EQ(text[0].get<std::string>().size(), 100001u);
        EXPECT_TRUE(log.warnings().empty());
    }
    LogCapture log;
    // The deep value sits between two members of an object that is itself followed by 5. Both
    // "after" and the 5 survive only if the skipping stops at the bracket that closes the deep
    // part.
    Json parsed = Utility_JSON::ParseOrDiscarded(R"([{"a":1,"deep":)" + Nested(100000) + R"(,"after":"kept"},5])");
    ASSERT_TRUE(parsed.is_array());
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]["after"], "kept");
    EXPECT_EQ(parsed[1], 5);
    EXPECT_FALSE(Utility_JSON::NestedDeeperThan(parsed, limit));
    // One warning covers the whole text, however many levels were dropped.
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"JSON nested deeper than " + std::to_string(limit) +
                                                       " levels : the deeper levels are left out"});
    // Broken as well as deep: nothing to keep, and the caller reports the broken text.
    EXPECT_TRUE(Utility_JSON::ParseOrDiscarded(std::string(100000, '[')).is_discarded());
}
