// The reference server under load, on this machine's loopback only: 200 clients at once
// make 20,000 logins and title-data refreshes for 2,000 devices, against one process on
// SQLite and against four processes on one PostgreSQL database (a throwaway server of its
// own, durable: it waits for the disk as a real one would). Each run is bounded in count
// and in time. Reported per run: requests per second, median and 99th percentile latency,
// errors (expected: none), and accounts made (expected: one per device).
//
// Not part of `make test`: build with `make bench`, run build/bench/bench/BackendLoadBench.
// KORVANE_LOAD_BACKEND names another korvane-backend executable to measure (an older build).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "BackendRequests.h"
#include "backend/BackendProtocol.h"
#include "support/LoopbackSocket.h"

// Handed to posix_spawn() so that children inherit this process's environment; POSIX leaves the
// declaration to the program.
extern char** environ;

namespace {

using namespace korvane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 200;
constexpr int kDevicesPerClient = 10;
// Rounds alternate login and refresh, so 10 gives five of each per device: 200 * 10 * 10 = 20,000
// requests, 10,000 of each kind.
constexpr int kRequestsPerDevice = 10;  // 20,000 in all
// Checked before each request and not during one, so a run can pass this limit by the exchanges
// then under way.
constexpr auto kRunLimit = std::chrono::seconds(180);
constexpr int kRequestTimeoutSeconds = 10;

std::string BackendExecutable() {
    const char* other = std::getenv("KORVANE_LOAD_BACKEND");
    // A variable that is set but empty counts as unset, and the path built into the bench is used.
    return other != nullptr && *other != '\0' ? other : KORVANE_BACKEND_PATH;
}

// A child process without a shell, its standard output to `out` (or nowhere), the rest to
// nowhere.
pid_t Spawn(std::vector<std::string> args, int out) {
    // The pointers lead into args, which is taken by value and so outlives the spawn call;
    // posix_spawn() wants writable strings and a null pointer at the end.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves descriptor 1 open across the exec even when `out` itself is close-on-exec, as
    // the pipes made by the callers are.
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn() returns an error number instead of setting errno, and leaves pid unspecified
    // on failure; -1 is what the callers test for.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs to the end; its standard output, or nothing when it failed.
std::optional<std::string> Run(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    pid_t pid = Spawn(args, pipeFds[1]);
    // The parent's copy of the write end has to go before reading: while it is open, read() would
    // never report the end of the output.
    close(pipeFds[1]);
    std::string output;
    char buf[65536];
    // Drained before waitpid(): a child with more output than the pipe holds would block on its
    // write and never exit.
    ssize_t n;
    while (pid > 0 && (n = read(pipeFds[0], buf, sizeof buf)) > 0) output.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    // Only a normal exit with code 0 counts. Death by a signal or another exit code gives nothing,
    // even if some output was read.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// `korvane-backend serve` on a free loopback port.
class Server {
public:
    // Starts the process and waits for the line that tells its port. Port 0 asks the system for a
    // free one, so several servers can run side by side. On any failure port() stays 0, which
    // callers must check before use.
    explicit Server(const std::string& db) {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        _pid = Spawn({BackendExecutable(), "serve", "--db", db, "--listen", "127.0.0.1:0"}, pipeFds[1]);
        close(pipeFds[1]);
        std::string line;
        char buf[128];
        pollfd p{pipeFds[0], POLLIN, 0};
        // Output may come in pieces, so it is gathered until a newline. The 15 seconds apply to
        // each wait for more output; silence for that long, or the end of the output, ends the
        // loop with whatever has come.
        while (_pid > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
            ssize_t n = read(pipeFds[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, size_t(n));
        }
        close(pipeFds[0]);
        auto colon = line.rfind(':');
        if (line.rfind("listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos) _port = std::atoi(line.c_str() + colon + 1);
    }
    // Waits for the process to exit after asking it to stop, so the database is no longer in use
    // by it when the owner goes on to remove the files.
    ~Server() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    int port() const { return _port; }

private:
    pid_t _pid = -1;
    int _port = 0;
};

// The throwaway PostgreSQL server of the tests, started durable for these figures.
class Postgres {
public:
    Postgres() {
        std::string pattern = (fs::temp_directory_path() / "korvane-load-postgres-XXXXXX").string();
        // mkdtemp() writes the chosen name over the XXXXXX in place, so pattern holds the real
        // path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) return;
        _state = pattern;
        Run({KORVANE_SOURCE_DIR "/tests/tools/throwaway-postgres.sh", "start", _state, "--durable"});
        // The script's result is read from files in the state folder, not from its exit code. A
        // missing file leaves its string empty, and a server without a host or a stated reason is
        // given a reason below.
        std::ifstream host(_state + "/host"), port(_state + "/port"), why(_state + "/unavailable");
        std::getline(host, _host);
        std::getline(port, _port);
        std::getline(why, _reason);
        if (_host.empty() && _reason.empty()) _reason = "throwaway-postgres.sh did not start a server";
    }
    ~Postgres() {
        if (_state.empty()) return;
        Run({KORVANE_SOURCE_DIR "/tests/tools/throwaway-postgres.sh", "stop", _state});
        // The overload with an error code does not throw, which matters inside a destructor.
        std::error_code ec;
        fs::remove_all(_state, ec);
    }
    bool ok() const { return _reason.empty(); }
    const std::string& reason() const { return _reason; }
    // Host and port go in the query part of the address, where libpq also accepts the folder of a
    // Unix socket as the host.
    std::string address() const { return "postgresql:///postgres?host=" + _host + "&port=" + _port + "&user=postgres"; }

private:
    std::string _state, _host, _port, _reason;
};

struct Reply {
    int status = 0;  // 0: no answer
    std::string body;
};

// One exchange on a new connection, as the game makes it (bounded by kRequestTimeoutSeconds).
Reply Exchange(int port, const char* path, const std::string& body) {
    Reply reply;
    int s = test_net::ConnectLoopback(port);
    if (s < 0) return reply;
    // The limit applies to each single send or receive call. When it expires, recv() returns -1
    // and the reading loop below ends.
    timeval tv{kRequestTimeoutSeconds, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    std::string request = std::string("POST ") + path +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole bench. A partial send counts as no answer.
    if (send(s, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        close(s);
        return reply;
    }
    std::string all;
    char buf[8192];
    // Reads until the server closes the connection; Content-Length is not consulted. The measured
    // latency therefore includes the wait for that close.
    ssize_t n;
    while ((n = recv(s, buf, sizeof buf, 0)) > 0) all.append(buf, size_t(n));
    close(s);
    auto split = all.find("\r\n\r\n");
    if (all.rfind("HTTP/1.1 ", 0) != 0 || split == std::string::npos) return reply;
    // "HTTP/1.1 " is 9 characters long, so atoi() starts at the status code: "HTTP/1.1 200 OK"
    // gives 200.
    reply.status = std::atoi(all.c_str() + 9);
    reply.body = all.substr(split + 4);
    return reply;
}

struct Figures {
    size_t requests = 0, errors = 0, accounts = 0, created = 0, idChanges = 0;
    double seconds = 0, medianMs = 0, p99Ms = 0;
    std::string firstError;
};

// Runs every client on its own thread and merges their figures. Each thread keeps its own
// latencies, counts and player ids and takes the mutex once, at its end, so the clients don't wait
// for each other during the run.
Figures Load(const std::vector<int>& ports) {
    const std::string refresh = BackendProtocol::EncodeTitleDataRequest("korvane");

    std::mutex mutex;
    Figures figures;
    std::vector<double> latencies;
    std::map<std::string, std::string> playerOfDevice;
    const auto start = Clock::now();
    const auto stopBy = start + kRunLimit;
    std::atomic<bool> go{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            std::vector<double> mine;
            size_t errors = 0, created = 0, idChanges = 0;
            std::string firstError;
            std::map<std::string, std::string> ids;
            while (!go) std::this_thread::yield();
            // k spreads requests over the ports. With four, client 1 starts at port index 1 and
            // its device 2 at index 3; ten devices later, in the next round, that device is at 13
            // % 4 = 1. Thus a device's refreshes reach another process than its logins.
            int k = c;
            for (int round = 0; round < kRequestsPerDevice; ++round) {
                for (int d = 0; d < kDevicesPerClient; ++d, ++k) {
                    const std::string device = "load-" + std::to_string(c) + "-" + std::to_string(d);
                    // First a login that makes the account, then refreshes and logins by turns.
                    const bool isLogin = round % 2 == 0;
                    // Past the limit the remaining requests are counted as errors without being
                    // sent, so the loops run out quickly and join() can return. They add no
                    // latency and so don't count in `requests`.
                    if (Clock::now() > stopBy) {
                        ++errors;
                        if (firstError.empty()) firstError = "run took longer than its limit";
                        continue;
                    }
                    const auto sent = Clock::now();
                    Reply r = Exchange(ports[size_t(k) % ports.size()],
                                       isLogin ? BackendProtocol::kLoginPath : BackendProtocol::kTitleDataPath,
                                       isLogin ? BackendProtocol::EncodeLoginRequest(bench::GameLoginRequest(device)) : refresh);
                    // Recorded before the status is looked at, so failed exchanges are part of the
                    // percentiles too.
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    if (r.status != 200) {
                        ++errors;
                        if (firstError.empty()) firstError = std::to_string(r.status) + " " + r.body;
                        continue;
                    }
                    if (!isLogin) continue;
                    std::string reason;
                    auto result = BackendProtocol::DecodeLoginResult(r.body, reason);
                    if (!result) {
                        ++errors;
                        if (firstError.empty()) firstError = reason;
                        continue;
                    }
                    created += result->newlyCreated ? 1 : 0;
                    // emplace() keeps the id from the device's first login; each later login is
                    // compared with that one. A device belongs to a single client, so this map
                    // needs no lock.
                    auto [it, fresh] = ids.emplace(device, result->playerId);
                    if (!fresh && it->second != result->playerId) ++idChanges;
                }
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            figures.errors += errors;
            figures.created += created;
            figures.idChanges += idChanges;
            // Keeps the error of the first thread to finish with one, which need not be the
            // earliest in time.
            if (figures.firstError.empty()) figures.firstError = firstError;
            playerOfDevice.insert(ids.begin(), ids.end());
        });
    }
    go = true;
    for (auto& t : clients) t.join();
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.requests = latencies.size();
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        // For 20,000 sorted latencies the median is entry 10,000 and the 99th percentile entry
        // 19,800.
        figures.medianMs = latencies[latencies.size() / 2];
        figures.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    return figures;
}

// Accounts the store holds, as the administrator sees them.
size_t AccountsIn(const std::string& db) {
    auto shown = Run({BackendExecutable(), "show", "--db", db, "--title", "korvane"});
    if (!shown) return 0;
    // With exceptions turned off, text that isn't JSON gives a discarded value, which is no object
    // and so yields 0. A missing "players" reads as null and also yields 0. Report() then fails
    // the run, since it expects 2,000 accounts.
    auto j = nlohmann::json::parse(*shown, nullptr, false);
    return j.is_object() && j["players"].is_array() ? j["players"].size() : 0;
}

void Report(benchmark::State& state, const std::string& db, const std::vector<int>& ports) {
    Figures f;
    for (auto _ : state) f = Load(ports);
    f.accounts = AccountsIn(db);
    state.counters["requests"] = double(f.requests);
    state.counters["requests_per_s"] = double(f.requests) / f.seconds;
    state.counters["median_ms"] = f.medianMs;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["errors"] = double(f.errors);
    state.counters["devices"] = double(kClients * kDevicesPerClient);
    state.counters["accounts"] = double(f.accounts);
    state.counters["accounts_made_by_logins"] = double(f.created);
    state.counters["player_id_changes"] = double(f.idChanges);
    // accounts_made_by_logins is reported but not tested here; the count of accounts in the store
    // decides.
    if (f.errors != 0 || f.accounts != size_t(kClients * kDevicesPerClient) || f.idChanges != 0)
        state.SkipWithError(("not as expected; first error: " + f.firstError).c_str());
}

void BM_LoadSqliteOneProcess(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "korvane-load-sqlite-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return state.SkipWithError("cannot make a temporary folder");
    const std::string db = dir + "/backend.sqlite";
    {
        Server server(db);
        if (server.port() <= 0) state.SkipWithError("the server did not start");
        else Report(state, db, {server.port()});
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
// One iteration only: a repeat would find the accounts already made. Real time is used because the
// main thread mostly sleeps in join(), so its CPU time would say little.
BENCHMARK(BM_LoadSqliteOneProcess)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoadPostgresFourProcesses(benchmark::State& state) {
    Postgres postgres;
    if (!postgres.ok()) return state.SkipWithError(("PostgreSQL cannot be started here: " + postgres.reason()).c_str());
    // Declared after postgres, so the servers are stopped before the database is. Held by pointer
    // because a growing vector of plain Servers would copy them, and destroying the old ones would
    // kill the running processes.
    std::vector<std::unique_ptr<Server>> servers;
    std::vector<int> ports;
    for (int i = 0; i < 4; ++i) {
        servers.push_back(std::make_unique<Server>(postgres.address()));
        // Returning early still stops the servers already started, and then PostgreSQL, through
        // their destructors.
        if (servers.back()->port() <= 0) return state.SkipWithError("a server did not start");
        ports.push_back(servers.back()->port());
    }
    Report(state, postgres.address(), ports);
}
BENCHMARK(BM_LoadPostgresFourProcesses)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
