/*
 * Checks the version rules with the versions passed in directly, so no store is needed: reading
 * text into a ClientVersion, ordering two of them, and the VersionManager verdicts that build on
 * both. A limit that can't be read is replaced by a default rather than treated as an error. Only
 * the daily hold depends on time, which comes from a manual clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/VersionManager.h"
#include "core/Clock.h"
#include "core/LogCapture.h"

namespace korvane {
namespace {

TEST(ClientVersion, ParsesTwoToFourDecimalParts) {
    struct Case {
        std::string text;
        bool valid;
        std::string canonical;
    };
    // Blanks around the text and leading zeros are accepted and vanish from the canonical form, so
    // \"007.1\" becomes 7.1. Signs, letters, empty parts and a part too large to hold reject the
    // whole text.
    const std::vector<Case> cases = {
        {"1.4", true, "1.4"},
        {"1.4.0", true, "1.4.0"},
        {"10.20.30.40", true, "10.20.30.40"},
        {" 2.0 ", true, "2.0"},
        {"007.1", true, "7.1"},
        {"1", false, ""},
        {"1.2.3.4.5", false, ""},
        {"1..2", false, ""},
        {"1.2.", false, ""},
        {".1.2", false, ""},
        {"1.-2", false, ""},
        {"1.+2", false, ""},
        {"1.2a", false, ""},
        {"v1.2", false, ""},
        {"", false, ""},
        {"1.99999999999", false, ""},
    };
    for (const auto& c : cases) {
        auto v = ClientVersion::Parse(c.text);
        EXPECT_EQ(v.has_value(), c.valid) << '"' << c.text << '"';
        // Wrongly accepted text has already failed the check above, and its empty canonical form
        // would only add a second, misleading failure.
        if (v && c.valid) {
            EXPECT_EQ(v->ToString(), c.canonical);
        }
    }
}

TEST(ClientVersion, ComparesPartByPartWithMissingPartsLowest) {
    struct Case {
        std::string lower, higher;
    };
    const std::vector<Case> cases = {
        {"1.4", "1.4.0"},       {"1.4.0", "1.4.0.0"}, {"1.3.9", "1.4.0"}, {"1.3.9", "1.4"},
        {"1.9", "1.10"},        {"0.9.9.9", "1.0"},   {"1.2.3", "1.2.4"}, {"1.2.3.4", "1.2.3.5"},
        {"1.99.99.99", "2.0"},  {"0.0.1", "0.0.2"},
    };
    for (const auto& c : cases) {
        auto a = ClientVersion::Parse(c.lower), b = ClientVersion::Parse(c.higher);
        // Stops the test, because the lines below dereference both values.
        ASSERT_TRUE(a && b) << c.lower << " " << c.higher;
        EXPECT_LT(*a, *b) << c.lower << " < " << c.higher;
        EXPECT_GT(*b, *a) << c.higher << " > " << c.lower;
    }
    EXPECT_EQ(*ClientVersion::Parse("1.4.0"), *ClientVersion::Parse("01.4.00"));
}

TEST(VersionGate, ForcedAndOptionalFollowTheLimits) {
    struct Case {
        std::string app, minimum, highest;
        bool forced, optional;
    };
    const std::vector<Case> cases = {
        {"1.4.0", "1.4", "1.4", false, false},    // 1.4 is lower than 1.4.0
        {"1.3.9", "1.0", "1.4.0", false, true},
        {"1.3.9", "1.4.0", "1.4.0", true, true},
        {"1.4.0", "1.4.0", "1.4.0", false, false},
        {"2.0", "0.0.1", "0.0.1", false, false},  // the store's defaults never prompt
        {"1.0.0", "garbage", "1.0.0.1", false, true},
        {"1.0.0", "1.0.1", "", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionManager::NeedsForcedUpdate(c.app, c.minimum), c.forced) << c.app << " vs " << c.minimum;
        EXPECT_EQ(VersionManager::NeedsOptionalUpdate(c.app, c.highest), c.optional) << c.app << " vs " << c.highest;
    }
}

TEST(VersionGate, InvalidLimitsCountAsAbsentWithOneWarning) {
    // Earlier tests may have used up the single warning for a text, so the memory is cleared
    // before counting.
    VersionManager::ForgetWarnings();
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(VersionManager::NeedsForcedUpdate("1.0", "1.x"));
    int warnings = 0;
    for (const auto& w : log.warnings())
        if (w.find("\"1.x\" is not a version") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // Absent means the store's default, which an application below it still fails.
    EXPECT_TRUE(VersionManager::NeedsForcedUpdate("0.0.0", "nonsense"));
    // An application version that cannot be read never asks for an update.
    EXPECT_FALSE(VersionManager::NeedsForcedUpdate("dev-build", "9.9"));
}

TEST(VersionGate, OptionalPromptAtMostOnceADay) {
    ScopedManualClock clock;
    // A default DateTime stands for no offer made yet, so the first prompt is due at once.
    const DateTime never{};
    EXPECT_TRUE(VersionManager::NeedsPromptForUpdate("1.3.9", "1.0", "1.4.0", never));

    DateTime offered = clock->UtcNow();
    EXPECT_FALSE(VersionManager::NeedsPromptForUpdate("1.3.9", "1.0", "1.4.0", offered));
    // The offer time stays fixed while the clock moves; a gap of exactly one day is not enough,
    // one second more is.
    clock->Advance(TimeSpan::FromHours(24));
    EXPECT_FALSE(VersionManager::NeedsPromptForUpdate("1.3.9", "1.0", "1.4.0", offered));
    clock->Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(VersionManager::NeedsPromptForUpdate("1.3.9", "1.0", "1.4.0", offered));
}

TEST(VersionGate, ForcedPromptIgnoresTheLastOffer) {
    ScopedManualClock clock;
    // The offer was made this very instant, so only the forced verdict can explain the prompt.
    EXPECT_TRUE(VersionManager::NeedsPromptForUpdate("1.3.9", "1.4.0", "1.4.0", clock->UtcNow()));
    // The reverse case: no offer was ever made, but 1.4.0 is above the minimum 1.4 and equal to
    // the highest, so there is nothing to prompt for.
    EXPECT_FALSE(VersionManager::NeedsPromptForUpdate("1.4.0", "1.4", "1.4.0", DateTime{}));
}

} // namespace
} // namespace korvane
