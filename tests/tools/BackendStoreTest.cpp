// The reference server's stores under what an operator's deployment meets: several
// server processes on one database, a database that is slow or goes away, and schema
// versions older and newer than the server's.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BackendServerHelpers.h"
#include "backend/BackendProtocol.h"
#include "core/Utility_JSON.h"

namespace korvane {
namespace {

using namespace backend_test;

// Runs `login` for every entry of `requests` at once, each on its own thread, released
// together.
std::vector<LoginAnswer> AllAtOnce(const std::vector<std::pair<std::string, BackendLoginRequest>>& requests) {
    std::vector<LoginAnswer> answers(requests.size());
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < requests.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            answers[i] = LoginOverHttp(requests[i].first, requests[i].second);
        });
    go = true;
    for (auto& t : threads) t.join();
    return answers;
}

// A login sent as raw bytes, to see the status and the headers of the answer.
RawAnswer RawLogin(int port, const std::string& device, bool create = true) {
    return SendRaw(port, Post(BackendProtocol::kLoginPath, BackendProtocol::EncodeLoginRequest(LoginFor(device, create))));
}

std::string RetryAfter(const RawAnswer& a) {
    auto at = a.head.find("\r\nRetry-After: ");
    if (at == std::string::npos) return "";
    at += 15;
    return a.head.substr(at, a.head.find("\r\n", at) - at);
}

class BackendStoreTest : public StoreTest {
protected:
    size_t PlayerCount() {
        Json shown = Json::parse(Command({"show", "--title", "korvane"}).output, nullptr, false);
        return shown.is_object() ? shown["players"].size() : 0;
    }
};
KORVANE_FOR_EACH_STORE(BackendStoreTest);

// The first logins of one device reaching eight processes at the same moment make one
// account, and so for several devices at once. The eight start together on a store
// without a schema, so their migrations race too.
TEST_P(BackendStoreTest, EightProcessesMakeOneAccountPerDevice) {
    auto servers = StartServers(store->address(), 8);
    for (auto& s : servers) ASSERT_GT(s->port(), 0);

    constexpr int kDevices = 4;
    std::vector<std::pair<std::string, BackendLoginRequest>> requests;
    for (int d = 0; d < kDevices; ++d)
        for (auto& s : servers) requests.emplace_back(s->url(), LoginFor("dev-race-" + std::to_string(d)));
    auto answers = AllAtOnce(requests);

    std::set<std::string> players;
    for (int d = 0; d < kDevices; ++d) {
        int created = 0;
        std::string id;
        for (size_t i = 0; i < servers.size(); ++i) {
            const auto& a = answers[size_t(d) * servers.size() + i];
            ASSERT_TRUE(a.result) << a.error.value_or("no answer");
            if (id.empty()) id = a.result->playerId;
            EXPECT_EQ(a.result->playerId, id) << "device " << d << ", process " << i;
            created += a.result->newlyCreated ? 1 : 0;
        }
        EXPECT_EQ(created, 1) << "device " << d;
        players.insert(id);
    }
    EXPECT_EQ(players.size(), size_t(kDevices));
    EXPECT_EQ(PlayerCount(), size_t(kDevices));
}

// No process keeps title data of its own: a value the administrator sets is what every
// process answers with at its next request.
TEST_P(BackendStoreTest, TitleDataSetByTheAdministratorIsSeenByEveryProcess) {
    auto servers = StartServers(store->address(), 4);
    for (auto& s : servers) ASSERT_GT(s->port(), 0);
    for (const std::string value : {"https://faq/1", "https://faq/2"}) {
        ASSERT_EQ(Admin({"set-title-data", "--title", "korvane", "faqURL", value}), 0);
        for (size_t i = 0; i < servers.size(); ++i) {
            auto all = TitleDataOverHttp(servers[i]->url(), "korvane");
            ASSERT_TRUE(all.result) << all.error.value_or("no answer");
            EXPECT_EQ(all.result->at("faqURL"), value) << "process " << i;
            auto login = LoginOverHttp(servers[i]->url(), LoginFor("dev-" + std::to_string(i)));
            ASSERT_TRUE(login.result) << login.error.value_or("no answer");
            EXPECT_EQ(login.result->info.titleData.at("faqURL"), value) << "process " << i;
        }
    }
}

// Holds the store's players table the way a long transaction of another program would.
class PlayersHeld {
public:
    explicit PlayersHeld(const TempStore& store) {
        if (store.kind() == StoreKind::Sqlite) {
            held = sqlite3_open(store.address().c_str(), &_sqlite) == SQLITE_OK &&
                   sqlite3_exec(_sqlite, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        } else {
            _postgres = std::make_unique<PostgresSession>(store.address());
            held = _postgres->Exec("BEGIN") && _postgres->Exec("LOCK TABLE players IN ACCESS EXCLUSIVE MODE");
        }
    }
    ~PlayersHeld() { Release(); }
    void Release() {
        if (_sqlite) sqlite3_exec(_sqlite, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_sqlite);
        _sqlite = nullptr;
        if (_postgres) _postgres->Exec("ROLLBACK");
        _postgres.reset();
    }
    bool held = false;

private:
    sqlite3* _sqlite = nullptr;
    std::unique_ptr<PostgresSession> _postgres;
};

// A database too slow to answer is a 503 with a retry hint within the client's patience,
// makes no account, and the same process answers normally once it is free again.
TEST_P(BackendStoreTest, SlowDatabaseIsA503WithARetryHintAndLeavesNothingHalfMade) {
    ServerProcess server(store->address());
    ASSERT_GT(server.port(), 0);
    auto before = LoginOverHttp(server.url(), LoginFor("dev-known"));
    ASSERT_TRUE(before.result) << before.error.value_or("no answer");

    PlayersHeld held(*store);
    ASSERT_TRUE(held.held);
    // More logins at once than the process has workers, through the game's client: each
    // refusal comes before the client gives up waiting, however many wait together (those
    // that wait too long for a worker are refused as a busy server, before the database).
    // One more, beside them, as raw bytes: its headers carry the retry hint.
    std::vector<std::pair<std::string, BackendLoginRequest>> logins{{server.url(), LoginFor("dev-known")}};
    for (int i = 1; i < 8; ++i) logins.emplace_back(server.url(), LoginFor("dev-new-" + std::to_string(i)));
    RawAnswer raw;
    std::thread rawLogin([&] { raw = RawLogin(server.port(), "dev-new"); });
    int saidDatabase = 0;
    for (const auto& answer : AllAtOnce(logins)) {
        ASSERT_TRUE(answer.error) << "answered while the players were held";
        EXPECT_EQ(answer.error->rfind("HTTP 503: ", 0), 0u) << *answer.error;
        EXPECT_NE(answer.error->find("try again later"), std::string::npos) << *answer.error;
        saidDatabase += answer.error->find("database unavailable") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(saidDatabase, 0);
    rawLogin.join();
    EXPECT_EQ(raw.status, 503) << raw.head;
    EXPECT_FALSE(RetryAfter(raw).empty()) << raw.head;
    held.Release();

    auto unmade = LoginOverHttp(server.url(), LoginFor("dev-new", false));
    ASSERT_TRUE(unmade.error) << "the refused login made an account";
    EXPECT_NE(unmade.error->find("404"), std::string::npos) << *unmade.error;
    auto after = LoginOverHttp(server.url(), LoginFor("dev-known"));
    ASSERT_TRUE(after.result) << after.error.value_or("no answer");
    EXPECT_EQ(after.result->playerId, before.result->playerId);
    auto made = LoginOverHttp(server.url(), LoginFor("dev-new"));
    ASSERT_TRUE(made.result) << made.error.value_or("no answer");
    EXPECT_TRUE(made.result->newlyCreated);
    EXPECT_TRUE(server.running());
}

// An older schema is brought up to date by `migrate` (and by `serve`); a newer one, from a
// later server build, is refused by every command rather than written to.
TEST_P(BackendStoreTest, MigrationsRunOnceAndANewerSchemaIsRefused) {
    CommandResult first = Command({"migrate", "--create"});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.output, "schema version 1 (was 0)\n");
    CommandResult again = Command({"migrate"});
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(again.output, "schema version 1, up to date\n");
    ASSERT_EQ(Admin({"grant", "--title", "korvane", "--device", "dev-a", "--total", "5"}), 0);

    const char* kLater = "INSERT INTO schema_migrations (version, applied_at) VALUES (99, '2030-01-01 00:00:00')";
    if (store->kind() == StoreKind::Sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store->address().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, kLater, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    } else {
        PostgresSession s(store->address());
        ASSERT_TRUE(s.Exec(kLater)) << s.error();
    }
    const std::vector<std::vector<std::string>> commands = {
        {"serve", "--listen", "127.0.0.1:0"},
        {"migrate"},
        {"grant", "--title", "korvane", "--device", "dev-a", "--total", "6"},
        {"show", "--title", "korvane"},
    };
    for (const auto& command : commands) {
        CommandResult r = Command(command);
        EXPECT_EQ(r.exitCode, 1) << command[0];
        EXPECT_NE(r.errors.find("schema version 99 is newer"), std::string::npos) << command[0] << ": " << r.errors;
    }
}

// A file made by the first server build (the tables, no record of schema versions) keeps
// its accounts: `show` asks for the migration, which takes the file as it is.
TEST(BackendSqliteStoreTest, AFileOfTheFirstBuildIsMigratedWithItsAccounts) {
    TempStore store(StoreKind::Sqlite);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.address().c_str(), &db), SQLITE_OK);
    const char* kFirstBuild = R"SQL(
CREATE TABLE players (title_id TEXT NOT NULL, device_id TEXT NOT NULL, player_id TEXT NOT NULL UNIQUE,
    os TEXT NOT NULL DEFAULT '', device_model TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, last_login_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (title_id, device_id));
CREATE TABLE title_data (title_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (title_id, key));
CREATE TABLE read_only_data (title_id TEXT NOT NULL, device_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
    PRIMARY KEY (title_id, device_id, key));
INSERT INTO players (title_id, device_id, player_id) VALUES ('korvane', 'dev-old', '0123456789ABCDEF');
INSERT INTO read_only_data VALUES ('korvane', 'dev-old', 'csSupplyGrant', '300');
)SQL";
    ASSERT_EQ(sqlite3_exec(db, kFirstBuild, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    CommandResult show = RunBackend({"show", "--db", store.address(), "--title", "korvane"});
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_NE(show.errors.find("run korvane-backend migrate"), std::string::npos) << show.errors;
    CommandResult migrate = RunBackend({"migrate", "--db", store.address()});
    ASSERT_EQ(migrate.exitCode, 0) << migrate.errors;
    EXPECT_EQ(migrate.output, "schema version 1 (was 0)\n");

    ServerProcess server(store.address());
    ASSERT_GT(server.port(), 0);
    auto login = LoginOverHttp(server.url(), LoginFor("dev-old"));
    ASSERT_TRUE(login.result) << login.error.value_or("no answer");
    EXPECT_EQ(login.result->playerId, "0123456789ABCDEF");
    EXPECT_FALSE(login.result->newlyCreated);
    EXPECT_EQ(login.result->info.readOnlyData.at("csSupplyGrant").Value, "300");
}

// A PostgreSQL database that goes away under running processes (its connections cut, new
// ones refused, as in a restart): every request is a 503 with a retry hint and makes
// nothing, and each process answers again, on new connections, once it is back.
TEST(BackendPostgresStoreTest, ProcessesRecoverWhenTheDatabaseIsBack) {
    TempStore store(StoreKind::Postgres);
    if (!store.available()) GTEST_SKIP() << store.unavailableReason();
    auto servers = StartServers(store.address(), 2);
    std::string known;
    for (auto& s : servers) {
        ASSERT_GT(s->port(), 0);
        auto a = LoginOverHttp(s->url(), LoginFor("dev-known"));
        ASSERT_TRUE(a.result) << a.error.value_or("no answer");
        known = a.result->playerId;
    }

    PostgresSession admin(ThrowawayPostgres::Shared().Address("postgres"));
    ASSERT_TRUE(admin.Exec("ALTER DATABASE " + store.database() + " ALLOW_CONNECTIONS false")) << admin.error();
    ASSERT_TRUE(admin.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1",
                           {store.database()}))
        << admin.error();
    for (auto& s : servers) {
        for (const char* device : {"dev-known", "dev-new"}) {
            RawAnswer a = RawLogin(s->port(), device);
            EXPECT_EQ(a.status, 503) << device << ": " << a.head;
            EXPECT_EQ(RetryAfter(a), "5") << a.head;
        }
        auto all = TitleDataOverHttp(s->url(), "korvane");
        ASSERT_TRUE(all.error);
        EXPECT_NE(all.error->find("503"), std::string::npos) << *all.error;
        EXPECT_TRUE(s->running());
    }

    ASSERT_TRUE(admin.Exec("ALTER DATABASE " + store.database() + " ALLOW_CONNECTIONS true")) << admin.error();
    // Within the retry hint.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    for (auto& s : servers) {
        auto unmade = LoginOverHttp(s->url(), LoginFor("dev-new", false));
        ASSERT_TRUE(unmade.error) << "a refused login made an account";
        EXPECT_NE(unmade.error->find("404"), std::string::npos) << *unmade.error;
        auto a = LoginOverHttp(s->url(), LoginFor("dev-known"));
        ASSERT_TRUE(a.result) << a.error.value_or("no answer");
        EXPECT_EQ(a.result->playerId, known);
    }
}

} // namespace
} // namespace korvane
