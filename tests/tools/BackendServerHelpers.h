#pragma once
// What the reference server's tests share: its command line and its process, the two
// stores it can keep its data in (a throwaway PostgreSQL server included), and logins
// through the game's own HTTP client.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backend/BackendProtocol.h"

struct pg_conn;

namespace korvane::backend_test {

const char* BackendPath();

struct CommandResult {
    int exitCode = -1;  // -1: it could not start, was killed or ran too long
    std::string output;
    std::string errors;
};

// Runs a program to the end (bounded) without a shell; gives its exit code and what it
// printed on each stream.
CommandResult RunProgram(const std::vector<std::string>& argv, int timeoutSeconds = 10);
// The server's command line.
CommandResult RunBackend(const std::vector<std::string>& args);
int RunBackendCommand(const std::vector<std::string>& args);
std::string BackendCommandOutput(const std::vector<std::string>& args);

// `korvane-backend serve` as a child process on a free loopback port; stopped at the end.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& dbAddress, const std::vector<std::string>& extraArgs = {});
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return _port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    bool running();
    void Stop();

private:
    pid_t _pid = -1;
    int _port = 0;
};

// `count` servers on one store, started side by side.
std::vector<std::unique_ptr<ServerProcess>> StartServers(const std::string& dbAddress, int count);

// Sends raw bytes to the server and reads what comes back until it closes (bounded). The
// answer is read while sending, so an early refusal is seen even when the server stops
// reading a request it will not take. `halfClose` ends the sending side once all is sent,
// as a client that gives up would.
struct RawAnswer {
    int status = 0;  // 0 when no status line came back
    std::string head;
    std::string body;
};
RawAnswer SendRaw(int port, const std::string& bytes, bool halfClose = false);
// A whole POST request with a JSON body.
std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = "");

// A login as the game makes it.
BackendLoginRequest LoginFor(const std::string& device, bool create = true);

// One exchange through the game's HTTP client, polled until answered (bounded).
struct LoginAnswer {
    std::optional<BackendLoginResult> result;
    std::optional<std::string> error;
};
LoginAnswer LoginOverHttp(const std::string& url, const BackendLoginRequest& request);
struct TitleDataAnswer {
    std::optional<BackendTitleData> result;
    std::optional<std::string> error;
};
TitleDataAnswer TitleDataOverHttp(const std::string& url, const std::string& titleId);

// The PostgreSQL server that the tests share: the one started once for the whole test run
// (its state folder is named by KORVANE_TEST_POSTGRES), or else one started by this process
// when it first needs one and stopped when the process ends.
class ThrowawayPostgres {
public:
    static ThrowawayPostgres& Shared();
    ~ThrowawayPostgres();

    bool available() const { return _reason.empty(); }
    const std::string& unavailableReason() const { return _reason; }
    // The address of one database of this server, as `--db` takes it.
    std::string Address(const std::string& database) const;

private:
    ThrowawayPostgres();
    void ReadState();

    std::string _stateDir;
    bool _startedHere = false;
    std::string _host, _port, _reason;
};

// A connection of the test's own, for what only an administrator or a failure would do to
// a PostgreSQL database.
class PostgresSession {
public:
    explicit PostgresSession(const std::string& address);
    ~PostgresSession();
    PostgresSession(const PostgresSession&) = delete;
    PostgresSession& operator=(const PostgresSession&) = delete;

    bool ok() const;
    const std::string& error() const { return _error; }
    // Runs one statement with its parameters; the first value of the answer, if any.
    bool Exec(const std::string& sql, const std::vector<std::string>& params = {}, std::string* firstValue = nullptr);

private:
    pg_conn* _conn = nullptr;
    std::string _error;
};

enum class StoreKind { Sqlite, Postgres };
inline void PrintTo(StoreKind kind, std::ostream* os) { *os << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL"); }

// A store that is the test's alone: a file in a temporary folder, or a new database on
// the shared PostgreSQL server; removed at the end.
class TempStore {
public:
    explicit TempStore(StoreKind kind);
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    StoreKind kind() const { return _kind; }
    bool available() const { return _reason.empty(); }
    const std::string& unavailableReason() const { return _reason; }
    // What `--db` is given.
    const std::string& address() const { return _address; }
    // The folder of a SQLite store.
    const std::string& folder() const { return _folder; }
    // The database name of a PostgreSQL store.
    const std::string& database() const { return _database; }

private:
    StoreKind _kind;
    std::string _address, _folder, _database, _reason;
};

// Test suites that run once for each store; the PostgreSQL runs are skipped, saying why,
// only where PostgreSQL cannot be started.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    // The command line on the test's store: `--db` follows the subcommand in `args`.
    CommandResult Command(std::vector<std::string> args) const;
    int Admin(const std::vector<std::string>& args) const { return Command(args).exitCode; }

    std::unique_ptr<TempStore> store;
};

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info);

#define KORVANE_FOR_EACH_STORE(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                                    \
                             ::testing::Values(::korvane::backend_test::StoreKind::Sqlite,               \
                                               ::korvane::backend_test::StoreKind::Postgres),            \
                             ::korvane::backend_test::StoreName)

} // namespace korvane::backend_test
