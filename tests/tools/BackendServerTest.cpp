#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendManager.h"
#include "backend/BackendProtocol.h"
#include "backend/HttpBackendClient.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/Utility_JSON.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

extern char** environ;

namespace korvane {
namespace {

namespace fs = std::filesystem;

const char* BackendPath() { return KORVANE_BACKEND_PATH; }

struct CommandResult {
    int exitCode = -1;  // -1: it could not start, was killed or ran too long
    std::string output;
    std::string errors;
};

// Runs the server's command line to the end (bounded to 10 s) and gives its exit code and
// what it printed on each stream.
CommandResult RunBackend(const std::vector<std::string>& args) {
    CommandResult result;
    int out[2], err[2];
    if (pipe(out) != 0) return result;
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    std::vector<std::string> all{BackendPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (rc == 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        std::string* into[2] = {&result.output, &result.errors};
        while ((p[0].fd >= 0 || p[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
            if (poll(p, 2, 100) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (p[i].fd < 0 || p[i].revents == 0) continue;
                char buf[4096];
                ssize_t n = read(p[i].fd, buf, sizeof buf);
                if (n <= 0) p[i].fd = -1;
                else into[i]->append(buf, size_t(n));
            }
        }
        int status = 0;
        bool reaped = false;
        while (!(reaped = waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        } else if (WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
    }
    close(out[0]);
    close(err[0]);
    return result;
}

int RunBackendCommand(const std::vector<std::string>& args) { return RunBackend(args).exitCode; }
std::string BackendCommandOutput(const std::vector<std::string>& args) { return RunBackend(args).output; }

// A temporary database file, removed with its folder.
class TempDatabase {
public:
    TempDatabase() {
        std::string pattern = (fs::temp_directory_path() / "korvane-backend-test-XXXXXX").string();
        _dir = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDatabase() {
        std::error_code ec;
        if (!_dir.empty()) fs::remove_all(_dir, ec);
    }
    std::string path() const { return _dir + "/backend.sqlite"; }

private:
    std::string _dir;
};

// The reference server as a child process on a free loopback port; killed at the end.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& dbPath) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> all{BackendPath(), "serve", "--db", dbPath, "--listen", "127.0.0.1:0"};
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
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
    ~ServerProcess() { Stop(); }

    int port() const { return _port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    bool running() {
        if (_pid <= 0) return false;
        int status = 0;
        return waitpid(_pid, &status, WNOHANG) == 0;
    }
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
    int _port = 0;
};

// Sends raw bytes to the server and reads what comes back until it closes (bounded). The
// answer is read while sending, so an early refusal is seen even when the server stops
// reading a request it will not take.
struct RawAnswer {
    int status = 0;  // 0 when no status line came back
    std::string head;
    std::string body;
};
// `halfClose` ends the sending side at once, as a client that gives up would; the server
// then sees the end of the request and never answers a peer that has gone.
RawAnswer SendRaw(int port, const std::string& bytes, bool halfClose = false) {
    RawAnswer answer;
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return answer;
    }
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

std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A login body for `device` that the server takes.
std::string LoginBody(const std::string& device) {
    return R"({"titleId":"korvane","createAccount":true,"os":"","deviceModel":"","deviceId":")" + device + "\"}";
}

// A login whose head declares one Content-Length per entry of `extra` (the body's own
// length plus that much), the first one followed by `suffix`.
std::string PostWithLengths(const std::string& body, const std::vector<size_t>& extra, const std::string& suffix = "") {
    std::string head = "POST /v1/login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (size_t i = 0; i < extra.size(); ++i)
        head += "Content-Length: " + std::to_string(body.size() + extra[i]) + (i == 0 ? suffix : "") + "\r\n";
    return head + "\r\n" + body;
}

// `count` header lines of about `length` bytes each.
std::string FillerHeaders(int count, size_t length) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "X-Filler-" + std::to_string(i) + ": " + std::string(length, 'f') + "\r\n";
    return out;
}

// `body` as one chunk and the closing chunk.
std::string Chunked(const std::string& body) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    return size + body + "\r\n0\r\n\r\n";
}

BackendLoginRequest LoginFor(const std::string& device, bool create = true) {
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

// One login through the game's HTTP client, polled until answered (bounded).
struct LoginAnswer {
    std::optional<BackendLoginResult> result;
    std::optional<std::string> error;
};
LoginAnswer LoginOverHttp(const std::string& url, const BackendLoginRequest& request) {
    HttpBackendClient client(url);
    LoginAnswer a;
    client.LoginWithDeviceId(
        request, [&](const BackendLoginResult& r) { a.result = r; }, [&](const BackendError& e) { a.error = e.errorMessage; });
    for (int i = 0; i < 1000 && !a.result && !a.error; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return a;
}

class BackendServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(BackendPath())) << BackendPath();
    }
    TempDatabase db;
};

TEST_F(BackendServerTest, AccountsTitleDataAndGrantsOverARealConnection) {
    ASSERT_EQ(RunBackendCommand({"set-title-data", "--db", db.path(), "--create", "--title", "korvane", "faqURL", "https://faq"}), 0);
    ASSERT_EQ(RunBackendCommand({"set-title-data", "--db", db.path(), "--title", "korvane",
                                 "clientVersionCurrentMinimumAndroid", "1.0"}), 0);
    ASSERT_EQ(RunBackendCommand({"set-title-data", "--db", db.path(), "--title", "other", "faqURL", "https://other"}), 0);
    ASSERT_EQ(RunBackendCommand({"set-title-data", "--db", db.path(), "--title", "korvane", "unrequested", "x"}), 0);
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--title", "korvane", "--device", "dev-a", "--total", "500"}), 0);

    ServerProcess server(db.path());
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

    auto missing = LoginOverHttp(server.url(), LoginFor("dev-never-seen", false));
    ASSERT_TRUE(missing.error);
    EXPECT_NE(missing.error->find("404"), std::string::npos) << *missing.error;
    EXPECT_NE(missing.error->find("account not found"), std::string::npos) << *missing.error;

    // A grant changed while the server runs is seen at the next login.
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--title", "korvane", "--device", "dev-a", "--total", "650"}), 0);
    auto later = LoginOverHttp(server.url(), LoginFor("dev-a"));
    ASSERT_TRUE(later.result) << later.error.value_or("no answer");
    EXPECT_EQ(later.result->info.readOnlyData.at("csSupplyGrant").Value, "650");
    EXPECT_EQ(later.result->playerId, first.result->playerId);

    // The administrator's view of the same file.
    Json shown = Json::parse(BackendCommandOutput({"show", "--db", db.path(), "--title", "korvane"}), nullptr, false);
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["readOnlyData"]["dev-a"]["csSupplyGrant"], "650");
    ASSERT_EQ(shown["players"].size(), 2u);
    bool found = false;
    for (const auto& p : shown["players"])
        found = found || (p["deviceId"] == "dev-a" && p["playerId"] == first.result->playerId);
    EXPECT_TRUE(found) << shown.dump();

    HttpBackendClient client(server.url());
    std::optional<BackendTitleData> all;
    client.GetTitleData("korvane", [&](const BackendTitleData& d) { all = d; }, [](const BackendError&) {});
    for (int i = 0; i < 1000 && !all; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (BackendTitleData{{"clientVersionCurrentMinimumAndroid", "1.0"},
                                      {"faqURL", "https://faq"},
                                      {"unrequested", "x"}}));
}

TEST_F(BackendServerTest, CommandLineRefusesBadValuesAndChangesNothing) {
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--create", "--title", "korvane", "--device", "dev-b", "--total", "200"}), 0);
    const std::vector<std::string> badTotals = {"-1", "abc", "12.5", "99999999999999999999", "", "+5", " 7"};
    for (const auto& total : badTotals)
        EXPECT_NE(RunBackendCommand({"grant", "--db", db.path(), "--title", "korvane", "--device", "dev-b", "--total", total}), 0)
            << '"' << total << '"';
    EXPECT_NE(RunBackendCommand({"grant", "--db", db.path(), "--title", "", "--device", "dev-b", "--total", "5"}), 0);
    EXPECT_NE(RunBackendCommand({"set-title-data", "--db", db.path(), "--title", "korvane", "", "v"}), 0);
    // Serving beyond this machine needs an explicit flag; without it nothing is bound.
    EXPECT_EQ(RunBackendCommand({"serve", "--db", db.path(), "--listen", "0.0.0.0:0"}), 2);
    EXPECT_EQ(RunBackendCommand({"serve", "--db", db.path(), "--listen", "127.0.0.1:99999"}), 2);
    EXPECT_EQ(RunBackendCommand({"serve", "--db", db.path(), "--listen", "no-port"}), 2);
    // A database that cannot be opened is said so, not served.
    EXPECT_EQ(RunBackendCommand({"serve", "--db", "/nonexistent-dir/x.sqlite", "--listen", "127.0.0.1:0"}), 1);
    EXPECT_EQ(RunBackendCommand({"grant", "--db", "/nonexistent-dir/x.sqlite", "--title", "korvane", "--device", "d",
                                 "--total", "5"}), 1);

    ServerProcess server(db.path());
    ASSERT_GT(server.port(), 0);
    auto login = LoginOverHttp(server.url(), LoginFor("dev-b"));
    ASSERT_TRUE(login.result) << login.error.value_or("no answer");
    EXPECT_EQ(login.result->info.readOnlyData.at("csSupplyGrant").Value, "200");
}

TEST_F(BackendServerTest, SurvivesMalformedAndOversizedRequests) {
    ServerProcess server(db.path());
    ASSERT_GT(server.port(), 0);
    const int port = server.port();

    static const char kNotHttp[] = "\x16\x03\x01\x02\x00garbage\r\n\r\n";
    std::string deep(20000, '[');
    deep += std::string(20000, ']');
    const std::string goodFields = R"("titleId":"korvane","createAccount":true,"os":"","deviceModel":"")";
    struct Case {
        std::string name;
        std::string bytes;
        int expectedStatus;  // 0: any refusal, or the connection simply closed
        bool halfClose = false;
    };
    const std::vector<Case> cases = {
        {"not JSON", Post("/v1/login", "{{{"), 400},
        {"JSON array", Post("/v1/login", "[1,2,3]"), 400},
        {"wrong type, would make an account", Post("/v1/login", "{" + goodFields + R"(,"deviceId":"dev-bad","titleDataKeys":5})"), 400},
        {"missing device", Post("/v1/login", "{" + goodFields + "}"), 400},
        {"deep nesting", Post("/v1/login", deep), 400},
        {"title-data without title", Post("/v1/title-data", "{}"), 400},
        {"title-data wrong type", Post("/v1/title-data", R"({"titleId":["korvane"]})"), 400},
        {"oversized body", Post("/v1/login", std::string(BackendProtocol::kMaxBodyBytes + 1024, ' ')), 413},
        // The length limit cannot hold for a chunked body, so none is read, even a good one.
        {"chunked body",
         "POST /v1/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n" +
             Chunked("{" + goodFields + R"(,"deviceId":"dev-chunked"})"),
         411},
        {"huge declared length",
         "POST /v1/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 999999999999\r\n\r\n{}", 413},
        {"unknown path", Post("/v1/admin", "{}"), 404},
        {"wrong method", "GET /v1/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404},
        // A body that would be read at one length or the other is no request at all.
        {"two different lengths", PostWithLengths(LoginBody("dev-two-lengths"), {0, 7}), 400},
        {"a length that is no number", PostWithLengths(LoginBody("dev-length-list"), {0}, ", 5"), 400},
        // The head is bounded in lines and in bytes, however short each line is.
        {"many header lines", Post("/v1/login", LoginBody("dev-many-lines"), FillerHeaders(200, 8)), 431},
        {"large head", Post("/v1/login", LoginBody("dev-large-head"), FillerHeaders(12, 2048)), 431},
        {"megabyte of headers", Post("/v1/login", LoginBody("dev-megabyte"), FillerHeaders(1000, 1024)), 431},
        {"endless header line", Post("/v1/login", LoginBody("dev-endless"), "X-Filler: " + std::string(100000, 'a') + "\r\n"),
         431},
        {"not HTTP at all", std::string(kNotHttp, sizeof kNotHttp - 1), 0, true},
        {"half a request", "POST /v1/login HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"ti", 0, true},
        {"empty", "", 0, true},
    };
    for (const auto& c : cases) {
        RawAnswer a = SendRaw(port, c.bytes, c.halfClose);
        if (c.expectedStatus != 0) {
            EXPECT_EQ(a.status, c.expectedStatus) << c.name;
            if (a.status >= 400 && !a.body.empty()) {
                EXPECT_NE(a.body.find("\"error\""), std::string::npos) << c.name << ": " << a.body;
            }
        } else {
            EXPECT_TRUE(a.status == 0 || a.status >= 400) << c.name << " answered " << a.status;
        }
        ASSERT_TRUE(server.running()) << "server died after: " << c.name;
    }

    RawAnswer reason = SendRaw(port, Post("/v1/login", "{" + goodFields + R"(,"deviceId":"dev-bad","titleDataKeys":5})"));
    EXPECT_EQ(reason.status, 400);
    EXPECT_NE(reason.body.find("titleDataKeys"), std::string::npos) << reason.body;

    // The refused requests made no account.
    for (const char* device : {"dev-bad", "dev-chunked", "dev-two-lengths", "dev-length-list", "dev-many-lines",
                               "dev-large-head", "dev-megabyte", "dev-endless"}) {
        auto unmade = LoginOverHttp(server.url(), LoginFor(device, false));
        ASSERT_TRUE(unmade.error) << "a refused request made an account for " << device;
        EXPECT_NE(unmade.error->find("404"), std::string::npos) << *unmade.error;
    }

    auto good = LoginOverHttp(server.url(), LoginFor("dev-good"));
    ASSERT_TRUE(good.result) << good.error.value_or("no answer");
    EXPECT_TRUE(good.result->newlyCreated);
    EXPECT_FALSE(good.result->playerId.empty());
}

// Clients that send their head a byte at a time each hold a connection, never a worker:
// good requests are answered meanwhile, and the slow heads are cut off once they have
// taken longer than the server allows a head (5 s), however often a byte came.
TEST_F(BackendServerTest, SlowClientsNeitherStarveOthersNorStayConnected) {
    ServerProcess server(db.path());
    ASSERT_GT(server.port(), 0);
    constexpr int kSlow = 64;  // beyond any worker count
    std::vector<int> slow;
    for (int i = 0; i < kSlow; ++i) {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(server.port()));
        ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        const char start[] = "POST /v1/login HTTP/1.1\r\nX-Slow: ";
        ASSERT_GT(send(s, start, sizeof start - 1, MSG_NOSIGNAL), 0);
        slow.push_back(s);
    }
    // Whether the server has ended a slow connection: it answered, closed or reset it.
    auto ended = [](int s) {
        pollfd p{s, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    };
    const auto started = std::chrono::steady_clock::now();
    std::atomic<bool> allEnded{false};
    std::thread trickle([&] {
        // A byte per connection every second, well inside any timeout for one read.
        while (!allEnded && std::chrono::steady_clock::now() - started < std::chrono::seconds(9)) {
            bool any = false;
            for (int s : slow) {
                if (ended(s)) continue;
                any = true;
                send(s, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            if (!any) allEnded = true;
            for (int i = 0; i < 10 && !allEnded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        auto a = LoginOverHttp(server.url(), LoginFor("dev-beside-slow-" + std::to_string(round)));
        EXPECT_TRUE(a.result) << "round " << round << ": " << a.error.value_or("no answer");
    }
    trickle.join();
    int cut = 0, answered408 = 0;
    for (int s : slow) {
        if (ended(s)) {
            ++cut;
            char buf[64] = {};
            if (recv(s, buf, sizeof buf - 1, MSG_DONTWAIT) > 0 && std::string(buf).rfind("HTTP/1.1 408", 0) == 0)
                ++answered408;
        }
        close(s);
    }
    EXPECT_EQ(cut, kSlow) << "slow heads still held after 9 s";
    EXPECT_GT(answered408, 0) << "a slow head is told why it was cut";
    EXPECT_TRUE(server.running());
}

// Only `serve`, or an explicit --create, makes a database: a misspelt path is an error
// that names the way to make one, and leaves no file behind.
TEST_F(BackendServerTest, AdminCommandsMakeNoDatabaseUnasked) {
    const std::string typo = db.path() + "-typo";
    const std::vector<std::vector<std::string>> commands = {
        {"set-title-data", "--db", typo, "--title", "korvane", "faqURL", "https://faq"},
        {"grant", "--db", typo, "--title", "korvane", "--device", "dev-a", "--total", "5"},
        {"show", "--db", typo, "--title", "korvane"},
    };
    for (const auto& command : commands) {
        CommandResult r = RunBackend(command);
        EXPECT_EQ(r.exitCode, 1) << command[0];
        EXPECT_NE(r.errors.find("--create"), std::string::npos) << command[0] << ": " << r.errors;
        EXPECT_FALSE(fs::exists(typo)) << command[0] << " made " << typo;
    }
    ASSERT_EQ(RunBackendCommand({"grant", "--db", typo, "--create", "--title", "korvane", "--device", "dev-a", "--total", "5"}),
              0);
    Json shown = Json::parse(BackendCommandOutput({"show", "--db", typo, "--title", "korvane"}), nullptr, false);
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["readOnlyData"]["dev-a"]["csSupplyGrant"], "5");
}

// Several first logins of one device at once still make exactly one account.
TEST_F(BackendServerTest, SimultaneousFirstLoginsMakeOneAccount) {
    ServerProcess server(db.path());
    ASSERT_GT(server.port(), 0);
    constexpr int kClients = 8;
    std::vector<LoginAnswer> answers(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] { answers[size_t(i)] = LoginOverHttp(server.url(), LoginFor("dev-race")); });
    for (auto& t : threads) t.join();
    int created = 0;
    for (const auto& a : answers) {
        ASSERT_TRUE(a.result) << a.error.value_or("no answer");
        EXPECT_EQ(a.result->playerId, answers[0].result->playerId);
        created += a.result->newlyCreated ? 1 : 0;
    }
    EXPECT_EQ(created, 1);
}

// The game's side over a real connection: a store in a temporary folder, the manager with
// the HTTP client, frames driven by hand on a manual clock while real time lets the
// exchanges run.
class GameLoginOverHttpTest : public BackendServerTest {
protected:
    void SetUp() override {
        BackendServerTest::SetUp();
        GlobalSettings::ResetToShipping();
        std::string pattern = (fs::temp_directory_path() / "korvane-game-XXXXXX").string();
        dataDir = mkdtemp(pattern.data()) ? pattern : std::string();
        ASSERT_FALSE(dataDir.empty());
        udm = std::make_unique<UserDataManager>(dataDir);
        udm->SetSaveOnWorker(false);
        udm->LoadLocalSave();
    }
    void TearDown() override {
        manager.reset();
        udm.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    UserData& store() { return udm->theUserData(); }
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

    ScopedManualClock clock;
    std::string dataDir;
    std::unique_ptr<UserDataManager> udm;
    std::unique_ptr<BackendManager> manager;
};

TEST_F(GameLoginOverHttpTest, LoginCreditsTheSupportGrant) {
    const std::string device = store().local_BackendIdentityKey();
    store().setThePlayer_supplies(40);
    store().setThePlayer_emergencygrantedsupplies(200);
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--create", "--title", "korvane", "--device", device, "--total", "500"}), 0);
    ASSERT_EQ(RunBackendCommand({"set-title-data", "--db", db.path(), "--title", "korvane",
                                 "clientVersionCurrentHighestAndroid", "9.9.9"}), 0);
    ServerProcess server(db.path());
    ASSERT_GT(server.port(), 0);

    manager = std::make_unique<BackendManager>(std::make_unique<HttpBackendClient>(server.url()), "korvane");
    Frame(0.01);
    ASSERT_TRUE(manager->loginRequestInProgress());
    ASSERT_TRUE(FramesUntilLoginAnswered());
    ASSERT_TRUE(manager->loggedIn());
    EXPECT_EQ(store().thePlayer_supplies(), 340);
    EXPECT_EQ(store().thePlayer_emergencygrantedsupplies(), 500);
    EXPECT_EQ(store().highestClientVersion(), "9.9.9");
    EXPECT_EQ(store().local_lastRecievedBackendIDKey(), manager->backendId());
    EXPECT_FALSE(manager->backendId().empty());

    // The credit was saved; a second run of the game logs in again and credits nothing more.
    udm->SaveLocalSave();
    manager.reset();
    udm.reset();
    udm = std::make_unique<UserDataManager>(dataDir);
    udm->SetSaveOnWorker(false);
    udm->LoadLocalSave();
    ASSERT_EQ(store().thePlayer_supplies(), 340);
    manager = std::make_unique<BackendManager>(std::make_unique<HttpBackendClient>(server.url()), "korvane");
    Frame(0.01);
    ASSERT_TRUE(FramesUntilLoginAnswered());
    ASSERT_TRUE(manager->loggedIn());
    EXPECT_EQ(store().thePlayer_supplies(), 340);
    EXPECT_EQ(store().local_lastRecievedBackendIDKey(), manager->backendId());
}

TEST_F(GameLoginOverHttpTest, ServerDownLoginFailsIsRetriedAndLeavesTheGameAlone) {
    const std::string device = store().local_BackendIdentityKey();
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--create", "--title", "korvane", "--device", device, "--total", "75"}), 0);
    std::string url;
    {
        ServerProcess server(db.path());
        ASSERT_GT(server.port(), 0);
        url = server.url();
    }  // stopped: nothing listens there now
    const int64_t supplies = store().thePlayer_supplies();
    const std::string minimum = store().minAllowedClientVersion();

    manager = std::make_unique<BackendManager>(std::make_unique<HttpBackendClient>(url), "korvane");
    Frame(0.01);
    ASSERT_TRUE(FramesUntilLoginAnswered());
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_EQ(store().thePlayer_supplies(), supplies);
    EXPECT_EQ(store().minAllowedClientVersion(), minimum);
    EXPECT_FALSE(store().DataExists(UserData::kLOCALLastRecievedBackendIDKey));

    // Within the minute nothing is tried; after it, a second attempt is.
    for (int i = 0; i < 59; ++i) Frame(1.0);
    EXPECT_FALSE(manager->loginRequestInProgress());
    Frame(1.5);
    ASSERT_TRUE(manager->loginRequestInProgress()) << "no retry after 60 seconds";
    ASSERT_TRUE(FramesUntilLoginAnswered());
    EXPECT_FALSE(manager->loggedIn());
    EXPECT_EQ(store().thePlayer_supplies(), supplies);
}

} // namespace
} // namespace korvane
