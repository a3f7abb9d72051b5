#include <gtest/gtest.h>

#include "core/LogCapture.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"

using namespace korvane;

namespace {
Json J(const char* text) { return Json::parse(text); }
} // namespace

TEST(FieldReaders, IntegerConversions) {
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
        bool valid = !c.valid;
        EXPECT_EQ(Utility_JSON::ParseObjectToInt(J(c.json), valid), c.value) << c.json;
        EXPECT_EQ(valid, c.valid) << c.json;
    }
}

TEST(FieldReaders, RealConversions) {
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
    EXPECT_EQ(Utility::GetNewUIDString().size(), 36u);
}

TEST(FieldReaders, EnumAndGenderConversions) {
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
        EXPECT_EQ(log.warnings(), std::vector<std::string>{c.warning});
    }

    LogCapture quiet;
    bool valid = false;
    EXPECT_EQ(Utility_JSON::ParseObjectToString(dict, "name", valid), "Ash");
    EXPECT_TRUE(valid);
    EXPECT_TRUE(quiet.warnings().empty());
}

TEST(DictionaryFunctions, NonEmptyValueAndExactEnumNames) {
    Json dict = J(R"({"empty":"","null":null,"blank":" ","zero":0,"no":false,"text":"a"})");
    struct Case {
        const char* key;
        bool expected;
    } cases[] = {{"empty", false}, {"null", false}, {"absent", false}, {"blank", true},
                 {"zero", true},   {"no", true},    {"text", true}};
    for (const auto& c : cases) EXPECT_EQ(Utility::ContainsNonEmptyValueForKey(dict, c.key), c.expected) << c.key;

    EXPECT_EQ(Utility::StringToEnum("Tank", Suit::Ranged), Suit::Tank);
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
        std::string written = Utility_JSON::WriteJSONString(c.in);
        EXPECT_EQ(written, c.out);
        EXPECT_FALSE(Utility_JSON::ParseOrDiscarded(written).is_discarded()) << written;
    }
}
