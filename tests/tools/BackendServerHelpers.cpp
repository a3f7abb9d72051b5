#include "BackendServerHelpers.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "backend/HttpBackendClient.h"
#include "support/ChildProcess.h"
#include "support/LoopbackSocket.h"
#include "support/TestFiles.h"

extern char** environ;

namespace korvane::backend_test {

namespace fs = std::filesystem;

namespace {

std::vector<char*> Argv(std::vector<std::string>& all) {
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Waits until `deadline` for the child to end, and kills it then. Its exit code, or -1.
int Reap(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    bool reaped = false;
    while (!(reaped = waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!reaped) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

} // namespace

const char* BackendPath() { return KORVANE_BACKEND_PATH; }

CommandResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds) {
    test_support::ChildCommand command;
    command.argv = args;
    command.timeout = std::chrono::seconds(timeoutSeconds);
    test_support::ChildResult run = test_support::RunChild(command);
    return CommandResult{run.exitCode, run.out, run.err};
}

CommandResult RunBackend(const std::vector<std::string>& args) {
    std::vector<std::string> all{BackendPath()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all);
}

int RunBackendCommand(const std::vector<std::string>& args) { return RunBackend(args).exitCode; }
std::string BackendCommandOutput(const std::vector<std::string>& args) { return RunBackend(args).output; }

ServerProcess::ServerProcess(const std::string& dbAddress, const std::vector<std::string>& extraArgs) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> all{BackendPath(), "serve", "--db", dbAddress, "--listen", "127.0.0.1:0"};
    all.insert(all.end(), extraArgs.begin(), extraArgs.end());
    auto argv = Argv(all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The server prints "listening on 127.0.0.1:PORT" once it is ready.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (_pid > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[128];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, size_t(n));
    }
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos)
        _port = std::atoi(line.c_str() + colon + 1);
}

bool ServerProcess::running() {
    if (_pid <= 0) return false;
    int status = 0;
    return waitpid(_pid, &status, WNOHANG) == 0;
}

void ServerProcess::Stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    Reap(_pid, std::chrono::steady_clock::now() + std::chrono::seconds(5));
    _pid = -1;
}

std::vector<std::unique_ptr<ServerProcess>> StartServers(const std::string& dbAddress, int count) {
    std::vector<std::unique_ptr<ServerProcess>> servers(static_cast<size_t>(count));
    std::vector<std::thread> starting;
    for (size_t i = 0; i < servers.size(); ++i)
        starting.emplace_back([&, i] { servers[i] = std::make_unique<ServerProcess>(dbAddress); });
    for (auto& t : starting) t.join();
    return servers;
}

RawAnswer SendRaw(int port, const std::string& bytes, bool halfClose) {
    RawAnswer answer;
    int s = test_net::ConnectLoopback(port);
    if (s < 0) return answer;
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
    // Longer than the server's own 5 s limit for a request: some refusals only come then.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    size_t sent = 0;
    bool sending = true;
    std::string all;
    while (std::chrono::steady_clock::now() < deadline) {
        if (sending && sent == bytes.size()) {
            if (halfClose) shutdown(s, SHUT_WR);
            sending = false;
        }
        pollfd p{s, short(POLLIN | (sending ? POLLOUT : 0)), 0};
        if (poll(&p, 1, 100) <= 0) continue;
        if (p.revents & POLLIN) {
            char buf[4096];
            ssize_t n = recv(s, buf, sizeof buf, 0);
            if (n <= 0) break;
            all.append(buf, size_t(n));
        } else if (p.revents & POLLOUT) {
            ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) sending = false;  // the server stopped reading; its answer may follow
            else sent += size_t(n);
        } else if (p.revents & (POLLERR | POLLHUP)) {
            break;
        }
    }
    close(s);
    if (all.rfind("HTTP/1.", 0) == 0 && all.size() > 12) answer.status = std::atoi(all.c_str() + 9);
    auto split = all.find("\r\n\r\n");
    answer.head = all.substr(0, split);
    if (split != std::string::npos) answer.body = all.substr(split + 4);
    return answer;
}

std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

BackendLoginRequest LoginFor(const std::string& device, bool create) {
    BackendLoginRequest r;
    r.titleId = "korvane";
    r.deviceId = device;
    r.createAccount = create;
    r.os = "Linux";
    r.deviceModel = "Test rig";
    r.titleDataKeys = {"privacyPolicyURL", "termsOfServiceURL", "faqURL", "clientVersionCurrentHighestAndroid",
                       "clientVersionCurrentMinimumAndroid"};
    r.readOnlyDataKeys = {"csSupplyGrant"};
    return r;
}

namespace {

template <class Answer>
void PollUntilAnswered(HttpBackendClient& client, const Answer& a) {
    for (int i = 0; i < 1000 && !a.result && !a.error; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

LoginAnswer LoginOverHttp(const std::string& url, const BackendLoginRequest& request) {
    HttpBackendClient client(url);
    LoginAnswer a;
    client.LoginWithDeviceId(
        request, [&](const BackendLoginResult& r) { a.result = r; }, [&](const BackendError& e) { a.error = e.errorMessage; });
    PollUntilAnswered(client, a);
    return a;
}

TitleDataAnswer TitleDataOverHttp(const std::string& url, const std::string& titleId) {
    HttpBackendClient client(url);
    TitleDataAnswer a;
    client.GetTitleData(
        titleId, [&](const BackendTitleData& d) { a.result = d; }, [&](const BackendError& e) { a.error = e.errorMessage; });
    PollUntilAnswered(client, a);
    return a;
}

ThrowawayPostgres& ThrowawayPostgres::Shared() {
    static ThrowawayPostgres server;
    return server;
}

ThrowawayPostgres::ThrowawayPostgres() {
    const char* shared = std::getenv("KORVANE_TEST_POSTGRES");
    if (shared != nullptr && *shared != '\0') {
        _stateDir = shared;
    } else {
        std::string pattern = (fs::temp_directory_path() / "korvane-postgres-state-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            _reason = "cannot make a temporary folder";
            return;
        }
        _stateDir = pattern;
        _startedHere = true;
        CommandResult start = RunProgram({KORVANE_SOURCE_DIR "/tests/tools/throwaway-postgres.sh", "start", _stateDir}, 60);
        if (start.exitCode != 0) {
            _reason = "throwaway-postgres.sh failed: " + start.errors;
            return;
        }
    }
    ReadState();
}

void ThrowawayPostgres::ReadState() {
    const fs::path state(_stateDir);
    if (fs::exists(state / "unavailable")) {
        _reason = Trim(test_files::ReadFile(state / "unavailable"));
        return;
    }
    _host = Trim(test_files::ReadFile(state / "host"));
    _port = Trim(test_files::ReadFile(state / "port"));
    if (_host.empty() || _port.empty()) _reason = "no PostgreSQL server was started for this test run (" + _stateDir + ")";
}

ThrowawayPostgres::~ThrowawayPostgres() {
    if (!_startedHere) return;
    RunProgram({KORVANE_SOURCE_DIR "/tests/tools/throwaway-postgres.sh", "stop", _stateDir}, 60);
    std::error_code ec;
    fs::remove_all(_stateDir, ec);
}

std::string ThrowawayPostgres::Address(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + _host + "&port=" + _port + "&user=postgres";
}

PostgresSession::PostgresSession(const std::string& address) {
    _conn = PQconnectdb(address.c_str());
    if (PQstatus(_conn) != CONNECTION_OK) _error = PQerrorMessage(_conn);
}

PostgresSession::~PostgresSession() { PQfinish(_conn); }

bool PostgresSession::ok() const { return PQstatus(_conn) == CONNECTION_OK; }

bool PostgresSession::Exec(const std::string& sql, const std::vector<std::string>& params, std::string* firstValue) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecParams(_conn, sql.c_str(), int(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(r);
    bool good = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!good) _error = PQresultErrorMessage(r);
    if (good && firstValue != nullptr) *firstValue = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return good;
}

TempStore::TempStore(StoreKind kind) : _kind(kind) {
    if (kind == StoreKind::Sqlite) {
        std::string pattern = (fs::temp_directory_path() / "korvane-backend-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            _reason = "cannot make a temporary folder";
            return;
        }
        _folder = pattern;
        _address = _folder + "/backend.sqlite";
        return;
    }
    auto& server = ThrowawayPostgres::Shared();
    if (!server.available()) {
        _reason = "PostgreSQL cannot be started here: " + server.unavailableReason();
        return;
    }
    static std::atomic<int> counter{0};
    _database = "korvane_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    PostgresSession admin(server.Address("postgres"));
    if (!admin.ok() || !admin.Exec("DROP DATABASE IF EXISTS " + _database) ||
        !admin.Exec("CREATE DATABASE " + _database)) {
        _reason = "cannot make a test database on the throwaway PostgreSQL server: " + admin.error();
        _database.clear();
        return;
    }
    _address = server.Address(_database);
}

TempStore::~TempStore() {
    std::error_code ec;
    if (!_folder.empty()) fs::remove_all(_folder, ec);
    if (!_database.empty()) {
        PostgresSession admin(ThrowawayPostgres::Shared().Address("postgres"));
        admin.Exec("DROP DATABASE IF EXISTS " + _database + " WITH (FORCE)");
    }
}

void StoreTest::SetUp() {
    ASSERT_TRUE(fs::exists(BackendPath())) << BackendPath();
    store = std::make_unique<TempStore>(GetParam());
    if (!store->available()) GTEST_SKIP() << store->unavailableReason();
}

CommandResult StoreTest::Command(std::vector<std::string> args) const {
    args.insert(args.begin() + (args.empty() ? 0 : 1), {"--db", store->address()});
    return RunBackend(args);
}

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

} // namespace korvane::backend_test
