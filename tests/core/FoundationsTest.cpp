/*
 * Exercises the game core's shared helpers: gated logging, text clean-up, seeded random draws,
 * single-instance registration, soft assertions, platform queries and deployment settings. Much of
 * what they use is process-wide, such as the random generator and the GlobalSettings switches, so
 * the fixture resets it around its tests. Tests about logging open a LogCapture first and then
 * compare the exact list of lines. Random helpers are checked either over many draws, where the
 * outcome must stay in bounds, or by seeding twice and comparing the sequences. In the second form
 * the order matters: whatever uses the generator between seeding and drawing shifts the result.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <cstdlib>

#include "core/DeploymentSettings.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/ManagerInstance.h"
#include "core/Utility.h"
#include "core/Utility_Assert.h"
#include "core/Utility_Platform.h"
#include "support/ScopedEnvironment.h"
#include "support/GameGlobals.h"

using namespace korvane;

namespace {
// Tests switch process-wide flags such as ALLOW_DEBUG_LOGS and leave them switched, so the reset
// runs on both sides: before, to start from a known seed, and after, so that nothing leaks into
// tests outside this fixture.
class FoundationsTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::ResetGameGlobals(test_support::kTestSeed); }
    void TearDown() override {
        test_support::ResetGameGlobals(test_support::kTestSeed);
        // The soft assertion test ends with this flag on, and it is cleared here, apart from the
        // general reset.
        Utility_Assert::prelog_assert_message = false;
    }
};
} // namespace

TEST_F(FoundationsTest, DebugLinesNeedTheGlobalSwitch) {
    Utility::ConditionalDebug on{true, "Launch Flow"};
    Utility::ConditionalDebug off{false, "Launch Flow"};
    {
        // The inner scope ends this capture before the next one opens, so each list holds the
        // lines of its own phase.
        LogCapture log;
        Utility::ConditionalDebugLog(on, "hidden");
        Utility::DebugWarning("still written");
        EXPECT_TRUE(log.infos().empty());
        EXPECT_EQ(log.warnings(), std::vector<std::string>{"still written"});
    }
    // With the global switch on, the flag of each call decides: "on" prints with its system name
    // as a prefix, "off" stays silent.
    GlobalSettings::ALLOW_DEBUG_LOGS = true;
    LogCapture log;
    Utility::ConditionalDebugLog(on, "shown");
    Utility::ConditionalDebugLog(off, "not shown");
    Utility::ConditionalDebugLog(true, "no system");
    Utility::DebugWarning("UserData", "careful");
    // The condition reads like an assertion: true means all is well and nothing is written, while
    // false writes the warning.
    Utility::ConditionalDebugWarning(true, "not a warning");
    Utility::ConditionalDebugWarning(false, "a warning");
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"OSTREL :: Launch Flow :: shown", "no system"}));
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"UserData :: careful", "a warning"}));
}

TEST_F(FoundationsTest, FixForStraySpaces) {
    // Runs of ordinary spaces shrink to one, but a tab between words stays. At the ends tabs and
    // line breaks go as well, so "\t x \n" becomes "x", and a text of spaces alone becomes empty.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  a   b  ", "a b"}, {"a\tb", "a\tb"}, {"", ""}, {"   ", ""}, {"\t x \n", "x"}, {"a  b    c", "a b c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::FixForStraySpaces(c.in), c.out) << c.in;
        // The asserting variant must return the same cleaned text, not merely complain about the
        // input.
        EXPECT_EQ(Utility::AssertOnStraySpaces(c.in), c.out) << c.in;
    }
}

TEST_F(FoundationsTest, PickOneIsFairToEveryArgument) {
    std::map<char, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) counts[Utility::PickOne('a', 'b', 'c')]++;
    // The loop below visits only letters that were drawn, so a letter that never came up has to be
    // caught here.
    ASSERT_EQ(counts.size(), 3u);
    // Each letter should come up about 10000 times, give or take 1000. The standard deviation is
    // about 82, so a fair pick practically cannot fail, while a clear bias does.
    for (auto& [k, n] : counts) EXPECT_NEAR(n, draws / 3, draws / 30) << k;
    EXPECT_EQ(Utility::PickOne(std::string("only")), "only");
}

TEST_F(FoundationsTest, RandomListDraws) {
    std::vector<int> three{1, 2, 3};
    // Asking for 5 of 3 entries yields each entry once instead of repeating some. The order is
    // random, hence the comparison as sets; the size check then rules out duplicates a set would
    // hide.
    auto all = Utility::RandomListEntries(three, 5);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(all.size(), 3u);

    std::vector<int> exclude{2};
    auto two = Utility::RandomListEntries(three, 5, &exclude);
    EXPECT_EQ(std::set<int>(two.begin(), two.end()), (std::set<int>{1, 3}));
    EXPECT_EQ(exclude, std::vector<int>{2}); // the caller's set is untouched

    std::vector<Guid> none;
    // With nothing to choose from, a Guid list answers with the invalid identifier rather than
    // failing.
    EXPECT_EQ(Utility::RandomListEntry(none), Utility::kINVALID_UID);
    std::vector<Guid> ids{Utility::GetNewUID(), Utility::GetNewUID()};
    // The list serves as its own exclusions, which leaves no candidate even though the list is not
    // empty.
    EXPECT_EQ(Utility::RandomListEntry(ids, &ids), Utility::kINVALID_UID);
    // A draw that ignored the exclusion would still hit ids[1] half the time, so one try would
    // prove little; fifty in a row leave no room for luck.
    for (int i = 0; i < 50; ++i) {
        std::vector<Guid> first{ids[0]};
        EXPECT_EQ(Utility::RandomListEntry(ids, &first), ids[1]);
    }
}

namespace {
// The definition the fast draw must match: one draw per pick, the pick then excluded.
template <class T>
std::vector<T> OneDrawPerPick(const std::vector<T>& list, int count, const std::vector<T>* exclusions) {
    // Works on a copy because the loop adds every pick to it, while the caller's exclusions must
    // stay as they were.
    std::vector<T> excluded = exclusions ? *exclusions : std::vector<T>{};
    std::vector<T> picks;
    while (int(picks.size()) < count) {
        auto pick = Utility::TryRandomListEntry(list, &excluded);
        // No candidate is left, so the result may be shorter than count.
        if (!pick) break;
        picks.push_back(*pick);
        // Exclusion goes by value, so one pick removes all its copies: {1, 1, 1, 2, 3, 3, 4}
        // yields four picks even when ten are asked for.
        excluded.push_back(*pick);
    }
    return picks;
}
} // namespace

TEST_F(FoundationsTest, RandomListEntriesDrawsWhatOneDrawPerPickWouldForTheSameSeed) {
    struct Case {
        const char* label;
        std::vector<int> list;
        std::vector<int> exclusions;
        int count;
        // The smaller of count and the number of distinct values left after exclusions. In the
        // second case nine values lose 21 and 144, while 7 is not in the list, so 7 of the 20
        // asked for remain.
        size_t expectedSize;
    };
    const std::vector<Case> cases = {
        {"some of many", {5, 8, 13, 21, 34, 55, 89, 144, 233}, {}, 4, 4},
        {"all, with exclusions", {5, 8, 13, 21, 34, 55, 89, 144, 233}, {21, 144, 7}, 20, 7},
        {"copies weigh their value and go together", {1, 1, 1, 2, 3, 3, 4}, {}, 10, 4},
        {"copies of an excluded value", {1, 2, 2, 3, 2}, {2}, 10, 2},
        {"the empty value is a value like any other", {0, 1, 2}, {}, 3, 3},
        {"nothing asked", {1, 2, 3}, {}, 0, 0},
        {"everything excluded", {1, 2}, {2, 1}, 2, 0},
        {"empty list", {}, {}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cases without exclusions pass null, so both the null and the non-null form of the
        // argument are covered.
        const std::vector<int>* exclusions = c.exclusions.empty() ? nullptr : &c.exclusions;
        for (uint64_t seed : {1u, 2u, 77u}) {
            Random::Seed(seed);
            std::vector<int> expected = OneDrawPerPick(c.list, c.count, exclusions);
            // The next raw number marks how far the reference has advanced the generator. If the
            // fast draw used more or fewer numbers, its picks could still match, but everything
            // drawn later in a seeded game would change.
            uint64_t next = Random::Engine()();
            Random::Seed(seed);
            std::vector<int> drawn = Utility::RandomListEntries(c.list, c.count, exclusions);
            EXPECT_EQ(drawn, expected) << "seed " << seed;
            EXPECT_EQ(drawn.size(), c.expectedSize);
            EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << "distinct";
            EXPECT_EQ(Random::Engine()(), next) << "as many draws from the generator";
        }
    }

    // A roster of identifiers, a tenth of it excluded, drawn whole and in part.
    std::vector<Guid> roster;
    // Identifiers come from the same generator, so the roster must be complete before the seeding
    // below.
    for (int i = 0; i < 240; ++i) roster.push_back(Utility::GetNewUID());
    // Leaves 216 of the 240 available: a count of 8 draws a part of them, and a count of 240 runs
    // out after 216.
    std::vector<Guid> busy(roster.begin() + 100, roster.begin() + 124);
    for (int count : {8, 240}) {
        Random::Seed(5);
        std::vector<Guid> expected = OneDrawPerPick(roster, count, &busy);
        Random::Seed(5);
        EXPECT_EQ(Utility::RandomListEntries(roster, count, &busy), expected) << count;
    }
}

TEST_F(FoundationsTest, DiceChecksAndDictionaries) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Two six-sided dice plus 1 range from 3 to 13, which makes 11 totals. The rarest, 3 and
        // 13, each have a chance of 1 in 36 and so turn up about 55 times in 2000 rolls.
        int roll = Utility::DiceRoll(2, 6, 1);
        ASSERT_GE(roll, 3);
        ASSERT_LE(roll, 13);
        seen.insert(roll);
    }
    EXPECT_EQ(seen.size(), 11u);
    for (int i = 0; i < 500; ++i) {
        // The limits must hold on every try: 0 never passes, be it an integer or a float, and 100
        // always does. Repeating them catches a comparison that is off by one at the edge.
        EXPECT_FALSE(Utility::PassRandomCheck(0));
        EXPECT_TRUE(Utility::PassRandomCheck(100));
        EXPECT_FALSE(Utility::PassRandomCheck(0.0f));
        int c = Utility::RandomChoice(4);
        EXPECT_TRUE(c >= 0 && c < 4);
    }

    std::map<std::string, int> empty;
    EXPECT_FALSE(Utility::RandomDictionaryEntry(&empty).has_value());
    using StringIntMap = std::map<std::string, int>;
    // The map type is spelled out because it cannot be deduced from nullptr.
    EXPECT_FALSE(Utility::RandomDictionaryEntry<StringIntMap>(nullptr).has_value());
    std::map<std::string, int> dict{{"a", 1}, {"b", 2}};
    std::set<int> values;
    // The optional is dereferenced without a check because the map has entries. Two hundred draws
    // make it practically impossible to miss one of the two values.
    for (int i = 0; i < 200; ++i) values.insert(*Utility::RandomDictionaryEntry(&dict));
    EXPECT_EQ(values, (std::set<int>{1, 2}));
}

// A seeded run replays its deals whatever the screens drew meanwhile: a click's sound that
// did or did not play, a tip, a second more of gunfire.
TEST_F(FoundationsTest, PresentationDrawsNeverMoveTheGamesDraws) {
    auto deal = [] {
        std::vector<int> d;
        for (int i = 0; i < 20; ++i) d.push_back(Utility::RandomChoice(1000));
        return d;
    };
    auto looks = [] {
        std::vector<float> l;
        for (int i = 0; i < 20; ++i) l.push_back(Random::PresentationRange(0.0f, 1.0f));
        return l;
    };
    Random::Seed(11);
    const std::vector<int> quiet = deal();
    Random::Seed(11);
    // There is no new seeding after this, so the noisy deal below starts with twenty presentation
    // draws already made. It can match the quiet one only if those draws use a separate sequence.
    const std::vector<float> firstLooks = looks();
    std::vector<int> noisy;
    for (int i = 0; i < 20; ++i) {
        // Zero, one or two presentation draws come before each game draw, an uneven pattern that
        // would shift a shared generator.
        for (int k = 0; k < i % 3; ++k) Random::PresentationRange(0, 4);
        noisy.push_back(Utility::RandomChoice(1000));
    }
    EXPECT_EQ(noisy, quiet);
    // The looks replay from the seed too, and do not simply repeat the game's sequence.
    Random::Seed(11);
    EXPECT_EQ(looks(), firstLooks);
    Random::Seed(11);
    std::vector<int> looksAsInts;
    for (int i = 0; i < 20; ++i) looksAsInts.push_back(Random::PresentationRange(0, 1000));
    // Both lists cover the same range from the same seed, so equal lists would mean that the two
    // sequences are one.
    EXPECT_NE(looksAsInts, quiet);
    Random::Seed(12);
    // Without this, a Seed that ignored its argument would pass all the comparisons above.
    EXPECT_NE(deal(), quiet);
}

TEST_F(FoundationsTest, SeedingReplaysTheSameDraws) {
    Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Utility::RandomChoice(1000));
    // Drawn after the ten choices, so it replays only if identifiers use the seeded generator and
    // the draws before it are the same in number.
    Guid g1 = Utility::GetNewUID();
    Random::Seed(7);
    std::vector<int> second;
    for (int i = 0; i < 10; ++i) second.push_back(Utility::RandomChoice(1000));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Utility::GetNewUID(), g1);
    // A version-4 identifier in lower case.
    std::string text = g1.ToString();
    // Index 14 opens the third group, after 8 digits, a hyphen, 4 digits and a hyphen; that digit
    // holds the version.
    EXPECT_EQ(text[14], '4');
    EXPECT_EQ(text, Guid::Parse(text)->ToString());
    for (char c : text) EXPECT_FALSE(c >= 'A' && c <= 'Z');
}

namespace {
// A type used by this test alone, so that registering it cannot collide with a real manager.
struct FakeService {};
} // namespace

TEST_F(FoundationsTest, SingleInstanceRule) {
    FakeService a, b;
    LogCapture log;
    EXPECT_TRUE(ManagerInstance<FakeService>::Register(&a, "FakeService recreation attempt"));
    // The first instance keeps the slot. The latecomer is refused, and the text passed in becomes
    // the warning.
    EXPECT_FALSE(ManagerInstance<FakeService>::Register(&b, "FakeService recreation attempt"));
    EXPECT_EQ(ManagerInstance<FakeService>::Instance(), &a);
    // Unregistering an instance that does not hold the slot only warns; clearing the slot here
    // would cut off the live instance.
    ManagerInstance<FakeService>::Unregister(&b, "FakeService");
    EXPECT_EQ(ManagerInstance<FakeService>::Instance(), &a);
    ManagerInstance<FakeService>::Unregister(&a, "FakeService");
    EXPECT_EQ(ManagerInstance<FakeService>::Instance(), nullptr);
    EXPECT_EQ(log.warnings(),
              (std::vector<std::string>{"FakeService recreation attempt", "destroying extra instance of FakeService"}));
}

TEST_F(FoundationsTest, SoftAssertionsReportOnlyWhenAskedAndNeverStop) {
    int value = 1;
    int* missing = nullptr;
    struct Setting {
        bool prelog;
        bool debugLogs;
        // Lines are expected only when both switches are on, so each switch is also tried alone.
        bool lines;
    } settings[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& st : settings) {
        Utility_Assert::prelog_assert_message = st.prelog;
        GlobalSettings::ALLOW_DEBUG_LOGS = st.debugLogs;
        LogCapture log;
        EXPECT_FALSE(Utility_Assert::NotNullOrMissing(missing, "json_Cards"));
        // The pointer is valid but flagged stale, which fails like null yet is reported as
        // "Missing" instead of "Null".
        EXPECT_FALSE(Utility_Assert::NotNullOrMissing(&value, "json_Names", /*stale=*/true));
        EXPECT_TRUE(Utility_Assert::NotNullOrMissing(&value, "json_Packs"));
        std::vector<std::string> expected;
        if (st.lines)
            expected = {"Utility_Assert about to fail : Null object where expected value : json_Cards",
                        "Utility_Assert about to fail : Missing object where expected valid value : json_Names"};
        EXPECT_EQ(log.infos(), expected) << st.prelog << st.debugLogs;
        // Failed soft assertions are written as info lines, never as warnings.
        EXPECT_TRUE(log.warnings().empty());
    }

    // Collections: every element checked; sizes and duplicates are not.
    LogCapture log;
    // Both switches are still on from the last setting of the loop, which the expected line below
    // depends on.
    std::vector<int*> withHole{&value, nullptr, &value};
    EXPECT_FALSE(Utility_Assert::CollectionNoNullOrMissingValues(&withHole, "troops"));
    EXPECT_EQ(log.infos(),
              std::vector<std::string>{
                  "Utility_Assert about to fail : Null object where expected value : In collection : troops"});
    std::vector<int*> full{&value, &value};
    EXPECT_TRUE(Utility_Assert::CollectionExpectedSizeAndNoNullOrMissingOrDuplicateValues(&full, 5, "pair"));
    const std::vector<int*>* none = nullptr;
    EXPECT_FALSE(Utility_Assert::CollectionExpectedSizeAndNoNullOrMissingOrDuplicateValues(none, 2, "none"));
}

TEST_F(FoundationsTest, PlatformQueriesAnswerAsADesktop) {
    // The ratio is the long side over the short one, so 720x1280 and 1280x720 both give about
    // 1.78. A side of 0 gives 1 instead of a division by zero.
    struct Ratio {
        int w, h;
        float expected;
    } ratios[] = {{720, 1280, 1280.0f / 720.0f}, {1280, 720, 1280.0f / 720.0f}, {500, 500, 1.0f}, {0, 100, 1.0f}};
    for (const auto& r : ratios) {
        Utility_Platform::SetScreenSize(r.w, r.h);
        EXPECT_FLOAT_EQ(Utility_Platform::GetAspectRatio(), r.expected) << r.w << "x" << r.h;
    }
    // Leaves an ordinary portrait size behind instead of the 0x100 of the last case.
    Utility_Platform::SetScreenSize(720, 1280);

    // The installer is read once and kept; the forcing switch wins over it.
    {
        test_support::ScopedEnvironment installer("KORVANE_INSTALLER", "com.Amazon.Venezia");
        // An earlier query may have stored its answer, so the cache is dropped after the variable
        // is set and before the first question.
        Utility_Platform::ResetCaches();
        EXPECT_TRUE(Utility_Platform::IsDownloadedFromAmazon());
        installer.Set("com.android.vending");
        // The variable now names another installer, but the stored answer still counts until the
        // next reset.
        EXPECT_TRUE(Utility_Platform::IsDownloadedFromAmazon());
        Utility_Platform::ResetCaches();
        EXPECT_FALSE(Utility_Platform::IsDownloadedFromAmazon());
        GlobalSettings::FORCE_AMAZON_DOWNLOAD = true;
        EXPECT_TRUE(Utility_Platform::IsDownloadedFromAmazon());
    }

    // Not Android: no API level, so no runtime permission to ask for.
    EXPECT_FALSE(Utility_Platform::IsAndroidSDKMarshmallowOrAbove());
    EXPECT_TRUE(Utility_Platform::HasAndroidSpeechPermissions());
    EXPECT_FALSE(Utility_Platform::GetPlatformOS().empty());
    EXPECT_FALSE(Utility_Platform::GetDeviceModel().empty());
}

TEST_F(FoundationsTest, DeploymentValuesTakeTheEnvironmentOnlyWhenSet) {
    struct Case {
        const char* variable;
        // A function pointer, so that the value can be asked for again after each change of the
        // variable.
        std::string (*value)();
        bool shipsEmpty;
    } cases[] = {
        {"KORVANE_SAVE_KEY", DeploymentSettings::SaveKey, false},
        {"KORVANE_BACKEND_URL", DeploymentSettings::BackendUrl, true},
        {"KORVANE_TITLE_ID", DeploymentSettings::TitleId, false},
        {"KORVANE_APP_ID", DeploymentSettings::ApplicationId, false},
        {"KORVANE_SUPPORT_EMAIL", DeploymentSettings::SupportEmail, false},
        {"KORVANE_PRIVACY_URL", DeploymentSettings::PrivacyPolicyUrl, false},
        {"KORVANE_TERMS_URL", DeploymentSettings::TermsOfServiceUrl, false},
        {"KORVANE_FAQ_URL", DeploymentSettings::FaqUrl, false},
        {"KORVANE_INSTALLER", DeploymentSettings::InstallerPackageName, true},
    };
    for (const auto& c : cases) {
        // Starts with the variable removed, so a value set on the machine running the tests cannot
        // pass for the built-in one.
        test_support::ScopedEnvironment variable(c.variable, std::nullopt);
        // The built-in value is recorded rather than spelled out, so the test holds when that
        // value changes.
        const std::string shipping = c.value();
        EXPECT_EQ(shipping.empty(), c.shipsEmpty) << c.variable;
        variable.Set("");
        EXPECT_EQ(c.value(), shipping) << c.variable << ": empty counts as unset";
        variable.Set("deployment value");
        EXPECT_EQ(c.value(), "deployment value") << c.variable;
    }
    // The platform answers from the same setting.
    test_support::ScopedEnvironment installer("KORVANE_INSTALLER", "com.example.store");
    EXPECT_EQ(Utility_Platform::GetInstallerPackageName(), "com.example.store");
}
