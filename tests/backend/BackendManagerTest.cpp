#include <gtest/gtest.h>

#include <thread>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendManager.h"
#include "backend/InMemoryBackendClient.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "support/ScopedEnvironment.h"
#include "support/GameGlobals.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "korvane-backend-XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// A store, a pretend backend and the manager between them, on a manual clock.
class BackendManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameGlobals(test_support::kTestSeed);
        service = std::make_shared<InMemoryBackendService>();
        service->titleDataByTitle["korvane"] = {
            {"privacyPolicyURL", "https://policy"},
            {"termsOfServiceURL", "https://terms"},
            {"faqURL", "https://faq"},
            {"clientVersionCurrentHighestAndroid", "1.4.0"},
            {"clientVersionCurrentMinimumAndroid", "1.0"},
        };
        udm = std::make_unique<UserDataManager>(dir.path());
        udm->SetSaveOnWorker(false);
    }
    void TearDown() override {
        manager.reset();
        udm.reset();
        test_support::ResetGameGlobals(test_support::kTestSeed);
    }

    void MakeManager() {
        manager = std::make_unique<BackendManager>(std::make_unique<InMemoryBackendClient>(service), "korvane");
    }
    UserData& store() { return udm->theUserData(); }
    // One frame of the game: the clock moves, then the manager's per-frame call.
    void Frame(double seconds = 1.0 / 60.0) {
        clock->AdvanceSeconds(seconds);
        manager->Update();
        udm->Update();
    }
    void RunFor(double seconds, double step = 0.5) {
        for (double t = 0; t < seconds; t += step) Frame(step);
    }
    void LoadAndLogIn() {
        udm->LoadLocalSave();
        MakeManager();
        Frame();
        Frame();
        ASSERT_TRUE(manager->loggedIn());
    }

    ScopedManualClock clock;
    TempDir dir;
    std::shared_ptr<InMemoryBackendService> service;
    std::unique_ptr<UserDataManager> udm;
    std::unique_ptr<BackendManager> manager;
};

TEST_F(BackendManagerTest, LoginWaitsForTheSaveAndSendsItsDeviceIdentifier) {
    // An earlier run left a save with its device identity.
    std::string savedIdentity;
    {
        udm->LoadLocalSave();
        savedIdentity = store().local_BackendIdentityKey();
        udm->SaveLocalSave();
        udm.reset();
    }
    ASSERT_FALSE(savedIdentity.empty());
    udm = std::make_unique<UserDataManager>(dir.path());
    udm->SetSaveOnWorker(false);
    MakeManager();

    RunFor(120.0);
    // Asked for directly, too: the empty store's identity would be a throwaway one.
    manager->RequestLogin();
    EXPECT_FALSE(manager->loginRequestInProgress());
    Frame();
    EXPECT_TRUE(service->loginRequests.empty()) << "logged in before the save was loaded";
    EXPECT_FALSE(manager->loggedIn());

    udm->LoadLocalSave();
    Frame();
    ASSERT_EQ(service->loginRequests.size(), 1u);
    const BackendLoginRequest& sent = service->loginRequests[0];
    EXPECT_EQ(sent.deviceId, savedIdentity);
    EXPECT_EQ(sent.titleId, "korvane");
    EXPECT_TRUE(sent.createAccount);
    EXPECT_EQ(sent.titleDataKeys,
              (std::vector<std::string>{"privacyPolicyURL", "termsOfServiceURL", "faqURL",
                                        "clientVersionCurrentHighestAndroid", "clientVersionCurrentMinimumAndroid"}));
    EXPECT_EQ(sent.readOnlyDataKeys, (std::vector<std::string>{"csSupplyGrant"}));
    EXPECT_TRUE(manager->loginRequestInProgress());
    Frame();
    EXPECT_TRUE(manager->loggedIn());
    EXPECT_FALSE(manager->loginRequestInProgress());
    EXPECT_EQ(manager->backendId(), service->playerIdByDevice.at({"korvane", savedIdentity}));
    EXPECT_EQ(store().local_lastRecievedBackendIDKey(), manager->backendId());
}

TEST_F(BackendManagerTest, FailureIsRetriedSixtySecondsLaterAndChangesNothing) {
    service->failWith = "network unreachable";
    udm->LoadLocalSave();
    const int64_t suppliesBefore = store().thePlayer_supplies();
    const std::string faqBefore = store().faqURL();
    LogCapture log;
    GlobalSettings::ALLOW_DEBUG_LOGS = true;
    MakeManager();

    Frame();
    ASSERT_EQ(service->loginRequests.size(), 1u);
    Frame();  // the failure arrives
    EXPECT_FALSE(manager->loginRequestInProgress());
    EXPECT_TRUE(log.HasInfo("OSTREL :: BackendManager :: Error logging in player with custom ID : network unreachable"));

    RunFor(59.0);
    EXPECT_EQ(service->loginRequests.size(), 1u) << "retried before 60 seconds";
    RunFor(1.5);
    EXPECT_EQ(service->loginRequests.size(), 2u) << "not retried after 60 seconds";
    RunFor(60.5);
    EXPECT_EQ(service->loginRequests.size(), 3u);
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_EQ(store().thePlayer_supplies(), suppliesBefore);
    EXPECT_EQ(store().faqURL(), faqBefore);
    EXPECT_FALSE(store().DataExists(UserData::kLOCALLastRecievedBackendIDKey));
    int warnings = 0;
    for (const auto& w : log.warnings())
        if (w.find("network unreachable") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << "the failure warning is written once per run";

    // The service comes back: the next attempt succeeds and the loop ends.
    service->failWith.reset();
    RunFor(61.0);
    EXPECT_TRUE(manager->loggedIn());
    const size_t attempts = service->loginRequests.size();
    RunFor(600.0, 5.0);
    EXPECT_EQ(service->loginRequests.size(), attempts) << "kept logging in after a success";
    EXPECT_FALSE(manager->keepTryingToLoginRunning());
}

TEST_F(BackendManagerTest, SuccessMergesOnlyTheTitleDataKeysPresent) {
    udm->LoadLocalSave();
    store().setPrivacyPolicyURL("https://old-policy");
    store().setHighestClientVersion("1.2.0");
    store().setFaqURL("https://old-faq");
    service->titleDataByTitle["korvane"] = {
        {"faqURL", "https://new-faq"},
        {"clientVersionCurrentMinimumAndroid", "1.1"},
        {"notAskedFor", "ignored"},
    };
    MakeManager();
    Frame();
    Frame();
    ASSERT_TRUE(manager->loggedIn());
    EXPECT_EQ(store().faqURL(), "https://new-faq");
    EXPECT_EQ(store().minAllowedClientVersion(), "1.1");
    EXPECT_EQ(store().privacyPolicyURL(), "https://old-policy");
    EXPECT_EQ(store().highestClientVersion(), "1.2.0");
    EXPECT_FALSE(store().DataExists(UserData::kTDTermsOfServiceURLKey));
    EXPECT_EQ(manager->lastBackendRefreshRcvd(), clock->UtcNow());
}

TEST_F(BackendManagerTest, SupportGrantCreditsOnlyWhatIsNew) {
    struct Case {
        int64_t supplies, alreadyGranted;
        std::string total;
        int64_t expectedSupplies, expectedGranted;
    };
    const std::vector<Case> cases = {
        {50, 200, "500", 350, 500},  // 500 over 200 credits 300
        {350, 500, "400", 350, 500}, // a lowered total takes nothing away
        {10, 0, " 25 ", 35, 25},
        {10, 40, "lots", 10, 40},    // unreadable: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        manager.reset();
        udm.reset();
        udm = std::make_unique<UserDataManager>(dir.path());
        udm->SetSaveOnWorker(false);
        udm->LoadLocalSave();
        store().setThePlayer_supplies(c.supplies);
        store().setThePlayer_emergencygrantedsupplies(c.alreadyGranted);
        const std::string device = store().local_BackendIdentityKey();
        service->readOnlyDataByDevice[{"korvane", device}]["csSupplyGrant"] = {c.total};
        MakeManager();
        Frame();
        Frame();
        ASSERT_TRUE(manager->loggedIn());
        EXPECT_EQ(store().thePlayer_supplies(), c.expectedSupplies);
        EXPECT_EQ(store().thePlayer_emergencygrantedsupplies(), c.expectedGranted);
    }
}

TEST_F(BackendManagerTest, ConsiderRefreshWaitsTenMinutesSinceTheLastAnswer) {
    udm->LoadLocalSave();
    MakeManager();
    // Not logged in yet: no refresh, however long it has been.
    clock->Advance(TimeSpan::FromMinutes(30));
    manager->ConsiderRefresh();
    EXPECT_TRUE(service->titleDataRequests.empty());

    Frame();
    Frame();
    ASSERT_TRUE(manager->loggedIn());
    service->titleDataByTitle["korvane"]["faqURL"] = "https://faq-v2";

    clock->Advance(TimeSpan::FromMinutes(10));
    manager->ConsiderRefresh();
    EXPECT_TRUE(service->titleDataRequests.empty()) << "refreshed within 10 minutes";

    clock->Advance(TimeSpan::FromSeconds(1));
    manager->ConsiderRefresh();
    manager->ConsiderRefresh();  // one outstanding at a time
    ASSERT_EQ(service->titleDataRequests.size(), 1u);
    EXPECT_TRUE(manager->refreshRequestInProgress());
    Frame();
    EXPECT_FALSE(manager->refreshRequestInProgress());
    EXPECT_EQ(store().faqURL(), "https://faq-v2");
    EXPECT_EQ(manager->lastBackendRefreshRcvd(), clock->UtcNow());

    manager->ConsiderRefresh();
    EXPECT_EQ(service->titleDataRequests.size(), 1u) << "refreshed again right after an answer";
}

TEST_F(BackendManagerTest, ReturnFromTheBackgroundConsidersARefresh) {
    LoadAndLogIn();
    manager->OnApplicationPause(false);
    EXPECT_TRUE(service->titleDataRequests.empty()) << "refreshed right after the login";
    clock->Advance(TimeSpan::FromMinutes(11));
    manager->OnApplicationPause(true);
    EXPECT_TRUE(service->titleDataRequests.empty()) << "refreshed on the way into the background";
    manager->OnApplicationPause(false);
    EXPECT_EQ(service->titleDataRequests.size(), 1u);
}

TEST_F(BackendManagerTest, RefreshErrorKeepsTheStoreAndAllowsALaterRefresh) {
    LoadAndLogIn();
    const std::string faq = store().faqURL();
    const DateTime lastAnswer = manager->lastBackendRefreshRcvd();
    service->failWith = "service refused";
    service->titleDataByTitle["korvane"]["faqURL"] = "https://never-seen";
    manager->RequestRefresh();
    Frame();
    EXPECT_FALSE(manager->refreshRequestInProgress());
    EXPECT_EQ(store().faqURL(), faq);
    EXPECT_EQ(manager->lastBackendRefreshRcvd(), lastAnswer);

    service->failWith.reset();
    clock->Advance(TimeSpan::FromMinutes(11));
    manager->ConsiderRefresh();
    Frame();
    EXPECT_EQ(store().faqURL(), "https://never-seen");
}

TEST_F(BackendManagerTest, WithoutABackendAddressEveryAttemptFailsAndIsRetried) {
    test_support::ScopedEnvironment noBackend("KORVANE_BACKEND_URL", std::nullopt);
    udm->LoadLocalSave();
    const int64_t supplies = store().thePlayer_supplies();
    LogCapture log;
    GlobalSettings::ALLOW_DEBUG_LOGS = true;
    manager = std::make_unique<BackendManager>();
    Frame();
    EXPECT_TRUE(manager->loginRequestInProgress());
    Frame();
    EXPECT_FALSE(manager->loginRequestInProgress());
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_TRUE(log.HasWarningContaining("no backend address configured"));
    const std::string failureLine =
        "OSTREL :: BackendManager :: Error logging in player with custom ID : no backend address configured";
    auto failures = [&] {
        int n = 0;
        for (const auto& line : log.infos()) n += line == failureLine ? 1 : 0;
        return n;
    };
    EXPECT_EQ(failures(), 1);
    RunFor(61.0);
    EXPECT_EQ(failures(), 2) << "not retried a minute later";
    EXPECT_TRUE(manager->keepTryingToLoginRunning());
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_EQ(store().thePlayer_supplies(), supplies);
}

// With every debug line on, a login against a set address and saves under a set key: the
// title id is written (it names the game, no secret), the address and the key never are.
TEST_F(BackendManagerTest, TheSaveKeyAndTheBackendAddressAreNeverLogged) {
    const std::string key = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
    test_support::ScopedEnvironment address("KORVANE_BACKEND_URL", "http://127.0.0.1:9/hidden-backend-path");
    test_support::ScopedEnvironment saveKey("KORVANE_SAVE_KEY", key);
    GlobalSettings::ALLOW_DEBUG_LOGS = true;
    LogCapture log;
    udm->LoadLocalSave();
    store().setThePlayer_supplies(store().thePlayer_supplies() + 1);
    udm->SaveLocalSave();
    manager = std::make_unique<BackendManager>();
    Frame();
    for (int i = 0; i < 600 && manager->loginRequestInProgress(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(manager->loginRequestInProgress());
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_TRUE(log.HasInfo("OSTREL :: BackendManager :: RequestLogin : TitleId : korvane"));
    std::vector<std::string> lines = log.warnings();
    for (const auto& info : log.infos()) lines.push_back(info);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("hidden-backend-path"), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1:9"), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find(key.substr(0, 12)), std::string::npos) << line;
    }
}

TEST_F(BackendManagerTest, OnlyOneManagerIsRegistered) {
    MakeManager();
    LogCapture log;
    BackendManager second(std::make_unique<InMemoryBackendClient>(service), "korvane");
    EXPECT_FALSE(second.registered());
    EXPECT_TRUE(log.HasWarning("BackendManager recreation attempt"));
    EXPECT_EQ(BackendManager::Instance(), manager.get());
    udm->LoadLocalSave();
    second.Update();
    second.Update();
    EXPECT_TRUE(service->loginRequests.empty()) << "the duplicate logged in";
    Frame();
    EXPECT_EQ(service->loginRequests.size(), 1u);
}

} // namespace
} // namespace korvane
