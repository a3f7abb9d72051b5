// The reference server over real connections, once on each store: accounts, title data
// and grants, its command line, and the game's own login against it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BackendServerHelpers.h"
#include "backend/BackendManager.h"
#include "backend/BackendProtocol.h"
#include "backend/HttpBackendClient.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/Utility_JSON.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace backend_test;

// An address of each kind at which no database can be reached.
std::string UnreachableAddress(StoreKind kind) {
    if (kind == StoreKind::Sqlite) return "/nonexistent-dir/x.sqlite";
    return ThrowawayPostgres::Shared().Address("no_such_database");
}

// Whether the store holds no table at all: nothing was made in it.
bool StoreIsBare(const TempStore& store) {
    if (store.kind() == StoreKind::Sqlite) return !fs::exists(store.address());
    PostgresSession s(store.address());
    std::string tables;
    return s.Exec("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'", {}, &tables) &&
           tables == "0";
}

class BackendServerTest : public StoreTest {};
KORVANE_FOR_EACH_STORE(BackendServerTest);

TEST_P(BackendServerTest, AccountsTitleDataAndGrantsOverARealConnection) {
    ASSERT_EQ(Admin({"set-title-data", "--create", "--title", "korvane", "faqURL", "https://faq"}), 0);
    ASSERT_EQ(Admin({"set-title-data", "--title", "korvane", "clientVersionCurrentMinimumAndroid", "1.0"}), 0);
    ASSERT_EQ(Admin({"set-title-data", "--title", "other", "faqURL", "https://other"}), 0);
    ASSERT_EQ(Admin({"set-title-data", "--title", "korvane", "unrequested", "x"}), 0);
    ASSERT_EQ(Admin({"grant", "--title", "korvane", "--device", "dev-a", "--total", "500"}), 0);

    ServerProcess server(store->address());
    ASSERT_GT(server.port(), 0);

    auto first = LoginOverHttp(server.url(), LoginFor("dev-a"));
    ASSERT_TRUE(first.result) << first.error.value_or("no answer");
    EXPECT_TRUE(first.result->newlyCreated);
    EXPECT_EQ(first.result->info.titleData,
              (BackendTitleData{{"clientVersionCurrentMinimumAndroid", "1.0"}, {"faqURL", "https://faq"}}));
    EXPECT_EQ(first.result->info.readOnlyData, (BackendPlayerData{{"csSupplyGrant", {"500"}}}));
    EXPECT_TRUE(first.result->info.playerData.empty());

    auto again = LoginOverHttp(server.url(), LoginFor("dev-a"));
    ASSERT_TRUE(again.result) << again.error.value_or("no answer");
    EXPECT_FALSE(again.result->newlyCreated);
    EXPECT_EQ(again.result->playerId, first.result->playerId);

    // A device with quotes and SQL in its name is just a device.
    auto other = LoginOverHttp(server.url(), LoginFor("x'); DROP TABLE players; --"));
    ASSERT_TRUE(other.result) << other.error.value_or("no answer");
    EXPECT_NE(other.result->playerId, first.result->playerId);
    EXPECT_TRUE(other.result->info.readOnlyData.empty());

    // Asking for one kind of value only, or for none.
    BackendLoginRequest titleOnly = LoginFor("dev-a");
    titleOnly.readOnlyDataKeys.clear();
    auto a = LoginOverHttp(server.url(), titleOnly);
    ASSERT_TRUE(a.result) << a.error.value_or("no answer");
    EXPECT_EQ(a.result->info.titleData.size(), 2u);
    EXPECT_TRUE(a.result->info.readOnlyData.empty());
    BackendLoginRequest nothing = titleOnly;
    nothing.titleDataKeys.clear();
    auto b = LoginOverHttp(server.url(), nothing);
    ASSERT_TRUE(b.result) << b.error.value_or("no answer");
    EXPECT_EQ(b.result->playerId, first.result->playerId);
    EXPECT_TRUE(b.result->info.titleData.empty());

    auto missing = LoginOverHttp(server.url(), LoginFor("dev-never-seen", false));
    ASSERT_TRUE(missing.error);
    EXPECT_NE(missing.error->find("404"), std::string::npos) << *missing.error;
    EXPECT_NE(missing.error->find("account not found"), std::string::npos) << *missing.error;

    // A text no store can keep is refused, the same on each.
    auto nul = LoginOverHttp(server.url(), LoginFor(std::string("dev-\0nul", 8)));
    ASSERT_TRUE(nul.error);
    EXPECT_NE(nul.error->find("400"), std::string::npos) << *nul.error;

    // A grant changed while the server runs is seen at the next login.
    ASSERT_EQ(Admin({"grant", "--title", "korvane", "--device", "dev-a", "--total", "650"}), 0);
    auto later = LoginOverHttp(server.url(), LoginFor("dev-a"));
    ASSERT_TRUE(later.result) << later.error.value_or("no answer");
    EXPECT_EQ(later.result->info.readOnlyData.at("csSupplyGrant").Value, "650");
    EXPECT_EQ(later.result->playerId, first.result->playerId);

    // The administrator's view of the same store.
    Json shown = Json::parse(Command({"show", "--title", "korvane"}).output, nullptr, false);
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["readOnlyData"]["dev-a"]["csSupplyGrant"], "650");
    ASSERT_EQ(shown["players"].size(), 2u);
    bool found = false;
    for (const auto& p : shown["players"])
        found = found || (p["deviceId"] == "dev-a" && p["playerId"] == first.result->playerId);
    EXPECT_TRUE(found) << shown.dump();

    auto all = TitleDataOverHttp(server.url(), "korvane");
    ASSERT_TRUE(all.result) << all.error.value_or("no answer");
    EXPECT_EQ(*all.result, (BackendTitleData{{"clientVersionCurrentMinimumAndroid", "1.0"},
                                             {"faqURL", "https://faq"},
                                             {"unrequested", "x"}}));
}

TEST_P(BackendServerTest, CommandLineRefusesBadValuesAndChangesNothing) {
    ASSERT_EQ(Admin({"grant", "--create", "--title", "korvane", "--device", "dev-b", "--total", "200"}), 0);
    const std::vector<std::string> badTotals = {"-1", "abc", "12.5", "99999999999999999999", "", "+5", " 7"};
    for (const auto& total : badTotals)
        EXPECT_NE(Admin({"grant", "--title", "korvane", "--device", "dev-b", "--total", total}), 0) << '"' << total << '"';
    EXPECT_NE(Admin({"grant", "--title", "", "--device", "dev-b", "--total", "5"}), 0);
    EXPECT_NE(Admin({"set-title-data", "--title", "korvane", "", "v"}), 0);
    // Serving beyond this machine needs an explicit flag; without it nothing is bound.
    EXPECT_EQ(Admin({"serve", "--listen", "0.0.0.0:0"}), 2);
    EXPECT_EQ(Admin({"serve", "--listen", "127.0.0.1:99999"}), 2);
    EXPECT_EQ(Admin({"serve", "--listen", "no-port"}), 2);
    // A database that cannot be reached is said so, not served.
    const std::string unreachable = UnreachableAddress(store->kind());
    CommandResult serve = RunBackend({"serve", "--db", unreachable, "--listen", "127.0.0.1:0"});
    EXPECT_EQ(serve.exitCode, 1);
    EXPECT_FALSE(serve.errors.empty());
    EXPECT_EQ(RunBackendCommand({"grant", "--db", unreachable, "--title", "korvane", "--device", "d", "--total", "5"}), 1);

    ServerProcess server(store->address());
    ASSERT_GT(server.port(), 0);
    auto login = LoginOverHttp(server.url(), LoginFor("dev-b"));
    ASSERT_TRUE(login.result) << login.error.value_or("no answer");
    EXPECT_EQ(login.result->info.readOnlyData.at("csSupplyGrant").Value, "200");
}

// Only `serve`, or an explicit --create, makes a database: a misspelt path (or a database
// without our schema) is an error that names the way to make one, and nothing is made.
TEST_P(BackendServerTest, AdminCommandsMakeNoDatabaseUnasked) {
    const std::vector<std::vector<std::string>> commands = {
        {"set-title-data", "--title", "korvane", "faqURL", "https://faq"},
        {"grant", "--title", "korvane", "--device", "dev-a", "--total", "5"},
        {"show", "--title", "korvane"},
        {"migrate"},
    };
    for (const auto& command : commands) {
        CommandResult r = Command(command);
        EXPECT_EQ(r.exitCode, 1) << command[0];
        EXPECT_NE(r.errors.find("--create"), std::string::npos) << command[0] << ": " << r.errors;
        EXPECT_TRUE(StoreIsBare(*store)) << command[0] << " made something in " << store->address();
    }
    ASSERT_EQ(Admin({"grant", "--create", "--title", "korvane", "--device", "dev-a", "--total", "5"}), 0);
    Json shown = Json::parse(Command({"show", "--title", "korvane"}).output, nullptr, false);
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["readOnlyData"]["dev-a"]["csSupplyGrant"], "5");
}

// An address that carries a password is named without it, whatever goes wrong.
TEST(BackendServerCommandLine, APasswordInTheAddressIsNeverPrinted) {
    const std::string address = "postgresql://korvane:s3cret-word@127.0.0.1:1/korvane";
    const std::vector<std::vector<std::string>> commands = {
        {"serve", "--db", address, "--listen", "127.0.0.1:0"},
        {"migrate", "--db", address},
        {"show", "--db", address, "--title", "korvane"},
    };
    for (const auto& command : commands) {
        CommandResult r = RunBackend(command);
        EXPECT_EQ(r.exitCode, 1) << command[0];
        EXPECT_NE(r.errors.find("postgresql://korvane:***@127.0.0.1:1/korvane"), std::string::npos) << r.errors;
        EXPECT_EQ((r.output + r.errors).find("s3cret"), std::string::npos) << r.errors;
    }
}

// The game's side over a real connection: a store in a temporary folder, the manager with
// the HTTP client, frames driven by hand on a manual clock while real time lets the
// exchanges run.
template <class Base>
class GameSide : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        GlobalSettings::ResetToShipping();
        std::string pattern = (fs::temp_directory_path() / "korvane-game-XXXXXX").string();
        dataDir = mkdtemp(pattern.data()) ? pattern : std::string();
        ASSERT_FALSE(dataDir.empty());
        StartGame();
    }
    void TearDown() override {
        manager.reset();
        udm.reset();
        std::error_code ec;
        if (!dataDir.empty()) fs::remove_all(dataDir, ec);
    }
    // A run of the game from its save, with a backend at `url` once Connect() is called.
    void StartGame() {
        manager.reset();
        udm.reset();
        udm = std::make_unique<UserDataManager>(dataDir);
        udm->SetSaveOnWorker(false);
        udm->LoadLocalSave();
    }
    void Connect(const std::string& url) {
        manager = std::make_unique<BackendManager>(std::make_unique<HttpBackendClient>(url), "korvane");
    }
    UserData& game() { return udm->theUserData(); }
    void Frame(double seconds) {
        clock->AdvanceSeconds(seconds);
        manager->Update();
        udm->Update();
    }
    // Frames until the outstanding login is answered (bounded in count and real time).
    bool FramesUntilLoginAnswered() {
        for (int i = 0; i < 2000; ++i) {
            Frame(0.01);
            if (!manager->loginRequestInProgress()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // One run of the game that logs in at `url` and saves what it got.
    void RunLoggingInAt(const std::string& url) {
        StartGame();
        Connect(url);
        Frame(0.01);
        ASSERT_TRUE(manager->loginRequestInProgress());
        ASSERT_TRUE(FramesUntilLoginAnswered());
        ASSERT_TRUE(manager->loggedIn());
        udm->SaveLocalSave();
    }

    ScopedManualClock clock;
    std::string dataDir;
    std::unique_ptr<UserDataManager> udm;
    std::unique_ptr<BackendManager> manager;
};

using GameLoginOverHttpTest = GameSide<StoreTest>;
KORVANE_FOR_EACH_STORE(GameLoginOverHttpTest);

// However many processes answer its logins, and however often the administrator repeats
// the grant, the game credits a support grant once.
TEST_P(GameLoginOverHttpTest, SupportGrantIsCreditedOnceAcrossProcessesAndRetries) {
    const std::string device = game().local_BackendIdentityKey();
    game().setThePlayer_supplies(40);
    game().setThePlayer_emergencygrantedsupplies(200);
    udm->SaveLocalSave();
    ASSERT_EQ(Admin({"migrate", "--create"}), 0);
    ASSERT_EQ(Admin({"set-title-data", "--title", "korvane", "clientVersionCurrentHighestAndroid", "9.9.9"}), 0);
    auto grant = [&](const std::string& total) {
        // The administrator, unsure it went through, runs the grant three times at once.
        std::vector<int> codes(3, -1);
        std::vector<std::thread> runs;
        for (size_t i = 0; i < codes.size(); ++i)
            runs.emplace_back([&, i] { codes[i] = Admin({"grant", "--title", "korvane", "--device", device, "--total", total}); });
        for (auto& t : runs) t.join();
        for (int code : codes) EXPECT_EQ(code, 0);
    };
    grant("500");
    auto servers = StartServers(store->address(), 3);
    for (auto& s : servers) ASSERT_GT(s->port(), 0);

    ASSERT_NO_FATAL_FAILURE(RunLoggingInAt(servers[0]->url()));
    EXPECT_EQ(game().thePlayer_supplies(), 340);
    EXPECT_EQ(game().thePlayer_emergencygrantedsupplies(), 500);
    EXPECT_EQ(game().highestClientVersion(), "9.9.9");
    EXPECT_EQ(game().local_lastRecievedBackendIDKey(), manager->backendId());
    const std::string playerId = manager->backendId();
    EXPECT_FALSE(playerId.empty());

    ASSERT_NO_FATAL_FAILURE(RunLoggingInAt(servers[1]->url()));
    EXPECT_EQ(game().thePlayer_supplies(), 340);
    grant("500");
    ASSERT_NO_FATAL_FAILURE(RunLoggingInAt(servers[2]->url()));
    EXPECT_EQ(game().thePlayer_supplies(), 340);
    EXPECT_EQ(manager->backendId(), playerId);

    // A raised total brings only the difference, through whichever process.
    grant("650");
    ASSERT_NO_FATAL_FAILURE(RunLoggingInAt(servers[1]->url()));
    EXPECT_EQ(game().thePlayer_supplies(), 490);
    EXPECT_EQ(game().thePlayer_emergencygrantedsupplies(), 650);
}

using GameLoginWithoutServerTest = GameSide<::testing::Test>;

TEST_F(GameLoginWithoutServerTest, ServerDownLoginFailsIsRetriedAndLeavesTheGameAlone) {
    TempStore db(StoreKind::Sqlite);
    const std::string device = game().local_BackendIdentityKey();
    ASSERT_EQ(RunBackendCommand(
                  {"grant", "--db", db.address(), "--create", "--title", "korvane", "--device", device, "--total", "75"}),
              0);
    std::string url;
    {
        ServerProcess server(db.address());
        ASSERT_GT(server.port(), 0);
        url = server.url();
    }  // stopped: nothing listens there now
    const int64_t supplies = game().thePlayer_supplies();
    const std::string minimum = game().minAllowedClientVersion();

    Connect(url);
    Frame(0.01);
    ASSERT_TRUE(FramesUntilLoginAnswered());
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_EQ(game().thePlayer_supplies(), supplies);
    EXPECT_EQ(game().minAllowedClientVersion(), minimum);
    EXPECT_FALSE(game().DataExists(UserData::kLOCALLastRecievedBackendIDKey));

    // Within the minute nothing is tried; after it, a second attempt is.
    for (int i = 0; i < 59; ++i) Frame(1.0);
    EXPECT_FALSE(manager->loginRequestInProgress());
    Frame(1.5);
    ASSERT_TRUE(manager->loginRequestInProgress()) << "no retry after 60 seconds";
    ASSERT_TRUE(FramesUntilLoginAnswered());
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_EQ(game().thePlayer_supplies(), supplies);
}

} // namespace
} // namespace korvane
