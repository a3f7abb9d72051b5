/*
 * Drives the update gate through the player's store instead of explicit arguments: fixture tests
 * write version limits into UserData, then ask VersionManager's calls without version arguments
 * for a verdict. VersionManager reaches the store through shared game state, which is why the
 * fixture resets the globals on both sides of a test. A manual clock lets the day-long hold on
 * optional offers be crossed to the second. The plain tests at the end cover the store link and
 * the single ClientVersionManager instance, and set up what they need themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/ClientVersionManager.h"
#include "backend/VersionManager.h"
#include "core/Clock.h"
#include "core/DeploymentSettings.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Utility_Platform.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "support/ScopedEnvironment.h"
#include "support/GameGlobals.h"
#include "support/TestFiles.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The build's own version with one part raised: a limit just above the application.
std::string AboveApp(int partIndex) {
    auto v = ClientVersion::Parse(Utility_Platform::GetAppVersion());
    // ASSERT macros return void and can't be used in a function that returns a string, so the
    // failure is recorded here and the next line keeps an empty optional from being dereferenced.
    EXPECT_TRUE(v) << Utility_Platform::GetAppVersion();
    if (!v) return "0.0.1";
    for (int i = 0; i < 4; ++i)
        if (v->parts[size_t(i)] == ClientVersion::kMissing) v->parts[size_t(i)] = 0;
    // Parts to the right keep their values; the comparison is settled at the first difference, so
    // the result is still higher than the application's version.
    v->parts[size_t(partIndex)] += 1;
    return v->ToString();
}

// Member order matters here: dir is initialised from scratch, so scratch must be declared first,
// and udm comes last so that it would be destroyed before the directory.
class VersionGateStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameGlobals(test_support::kTestSeed);
        // A bad limit is warned about once and then remembered, so without this a test expecting
        // the warning could depend on which tests ran earlier.
        VersionManager::ForgetWarnings();
        udm = std::make_unique<UserDataManager>(dir);
        udm->SetSaveOnWorker(false);
        udm->LoadLocalSave();
    }
    void TearDown() override {
        // The manager goes first, while the globals and the temporary directory it worked with
        // still exist.
        udm.reset();
        test_support::ResetGameGlobals(test_support::kTestSeed);
    }
    // Valid only between SetUp and TearDown, because the reference points into udm.
    UserData& store() { return udm->theUserData(); }

    ScopedManualClock clock;
    test_files::ScopedTempDir scratch{"version"};
    std::string dir = scratch.path().string();
    std::unique_ptr<UserDataManager> udm;
};

TEST_F(VersionGateStoreTest, TheStoresDefaultsNeverPrompt) {
    EXPECT_FALSE(VersionManager::NeedsForcedUpdate());
    EXPECT_FALSE(VersionManager::NeedsOptionalUpdate());
    EXPECT_FALSE(VersionManager::NeedsPromptForUpdate());
}

TEST_F(VersionGateStoreTest, OptionalOfferIsRecordedAndHeldForADay) {
    // A highest version above the application with a minimum far below it gives an offer the
    // player may decline.
    store().setHighestClientVersion(AboveApp(2));
    store().setMinAllowedClientVersion("0.0.1");
    ASSERT_TRUE(VersionManager::NeedsOptionalUpdate());
    ASSERT_FALSE(VersionManager::NeedsForcedUpdate());
    EXPECT_TRUE(VersionManager::NeedsPromptForUpdate());

    VersionManager::NoteOptionalOfferShown();
    EXPECT_EQ(store().local_upgradeLastOffered(), clock->UtcNow());
    EXPECT_FALSE(VersionManager::NeedsPromptForUpdate());
    // Exactly 24 hours still counts as held; the prompt returns only once more than a day has
    // passed.
    clock->Advance(TimeSpan::FromHours(24));
    EXPECT_FALSE(VersionManager::NeedsPromptForUpdate());
    clock->Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(VersionManager::NeedsPromptForUpdate());

    // Becoming forced overrides the day's hold.
    VersionManager::NoteOptionalOfferShown();
    store().setMinAllowedClientVersion(AboveApp(0));
    EXPECT_TRUE(VersionManager::NeedsPromptForUpdate());
}

TEST_F(VersionGateStoreTest, EnteringThePromptRecordsOnlyOptionalOffers) {
    struct Case {
        std::string minimum, highest;
        bool forced;
    };
    // The second row passes both limits, and forced wins. The third is forced although its highest
    // version lies below the application.
    const std::vector<Case> cases = {
        {"0.0.1", AboveApp(2), false},
        {AboveApp(2), AboveApp(2), true},
        {AboveApp(0), "0.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum + " / " + c.highest);
        const DateTime before = DateTime::FromCivil(2026, 1, 1);
        store().setLocal_upgradeLastOffered(before);
        store().setMinAllowedClientVersion(c.minimum);
        store().setHighestClientVersion(c.highest);
        // Moving time on gives each pass its own stamp, so one left by an earlier pass can't
        // satisfy the check.
        clock->Advance(TimeSpan::FromMinutes(5));
        EXPECT_EQ(VersionManager::EnterUpdatePrompt(), c.forced);
        EXPECT_EQ(store().local_upgradeLastOffered(), c.forced ? before : clock->UtcNow());
        // An optional offer has just been stamped and is now on hold, while a forced one goes on
        // prompting.
        EXPECT_EQ(VersionManager::NeedsPromptForUpdate(), c.forced);
    }
}

TEST_F(VersionGateStoreTest, StoredLimitsThatAreNotVersionsCountAsAbsent) {
    LogCapture log;
    store().setMinAllowedClientVersion("latest");
    // Five parts are one more than a version may have, so this is as unreadable as the word above.
    store().setHighestClientVersion("1.2.3.4.5");
    EXPECT_FALSE(VersionManager::NeedsForcedUpdate());
    EXPECT_FALSE(VersionManager::NeedsPromptForUpdate());
    EXPECT_TRUE(log.HasWarningContaining("\"latest\" is not a version"));
    EXPECT_TRUE(log.HasWarningContaining("\"1.2.3.4.5\" is not a version"));
}

TEST_F(VersionGateStoreTest, DebugLinesNameTheVersionsCompared) {
    LogCapture log;
    GlobalSettings::ALLOW_DEBUG_LOGS = true;
    VersionManager::DEBUG_VERSION_MANAGER.enableDebug = true;
    const std::string minimum = AboveApp(1);
    store().setMinAllowedClientVersion(minimum);
    EXPECT_TRUE(VersionManager::NeedsForcedUpdate());
    // The switch is static and would stay on for later tests; the captured lines can still be read
    // afterwards.
    VersionManager::DEBUG_VERSION_MANAGER.enableDebug = false;
    EXPECT_TRUE(log.HasInfo("OSTREL :: VersionManager :: App Version Code - " + Utility_Platform::GetAppVersion()));
    EXPECT_TRUE(log.HasInfo("OSTREL :: VersionManager :: Min Version Code - " + minimum));
    EXPECT_TRUE(log.HasInfo("OSTREL :: VersionManager :: Needs Forced Update - True"));
}

TEST(VersionStoreLink, AmazonFormOnlyForAmazonInstallsOrWhenForced) {
    struct Case {
        const char* installer;  // null: not installed by a store
        bool forceAmazon;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {nullptr, false, "market://details?id="},
        {"com.android.vending", false, "market://details?id="},
        {"com.amazon.venezia", false, "amzn://apps/android?p="},
        {nullptr, true, "amzn://apps/android?p="},
    };
    test_support::ScopedGameGlobals globals;
    test_support::ScopedEnvironment installer("KORVANE_INSTALLER", std::nullopt);
    for (const auto& c : cases) {
        // A null installer removes the variable instead of setting it to an empty text.
        installer.Set(c.installer ? std::optional<std::string>(c.installer) : std::nullopt);
        GlobalSettings::FORCE_AMAZON_DOWNLOAD = c.forceAmazon;
        // Drops what was remembered from the previous pass, so it has to come after the new
        // installer is set and before the link is asked for.
        Utility_Platform::ResetCaches();
        EXPECT_EQ(VersionManager::StoreURL(), c.prefix + DeploymentSettings::ApplicationId())
            << (c.installer ? c.installer : "(none)") << " force=" << c.forceAmazon;
    }
}

TEST(ClientVersionManagerTest, QuotesTheVersionLogAndStaysSingle) {
    ClientVersionManager manager("1.4.0 (build 812)\nfixes");
    EXPECT_EQ(manager.clientVersion(), "a-1.4.0 (build 812)\nfixes");
    EXPECT_EQ(ClientVersionManager::Instance(), &manager);
    LogCapture log;
    {
        // The inner scope ends the second instance before the log is checked, so both its creation
        // and its destruction are covered. Neither may disturb the first one's registration.
        ClientVersionManager second("other");
        EXPECT_FALSE(second.registered());
    }
    EXPECT_TRUE(log.HasWarning("ClientVersionManager recreation attempt"));
    EXPECT_TRUE(log.HasWarning("destroying extra instance of ClientVersionManager"));
    EXPECT_EQ(ClientVersionManager::Instance(), &manager);
}

TEST(ClientVersionManagerTest, WithoutALogTheBuildsVersionStandsIn) {
    ClientVersionManager manager;
    EXPECT_EQ(manager.clientVersion(), "a-" + Utility_Platform::GetAppVersion());
}

} // namespace
} // namespace korvane
