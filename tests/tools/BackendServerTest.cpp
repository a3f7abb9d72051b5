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
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

extern char** environ;

namespace korvane {
namespace {

namespace fs = std::filesystem;

const char* BackendPath() { return KORVANE_BACKEND_PATH; }

// Runs the server's command line to the end (bounded to 10 s): its exit code (-1 when it
// could not start, was killed or ran too long) and what it printed on stdout.
korvane::test_support::ChildResult RunBackend(const std::vector<std::string>& args) {
    korvane::test_support::ChildCommand command;
    command.argv = {BackendPath()};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.timeout = std::chrono::seconds(10);
    return korvane::test_support::RunChild(command);
}

int RunBackendCommand(const std::vector<std::string>& args) { return RunBackend(args).exitCode; }
std::string BackendCommandOutput(const std::vector<std::string>& args) { return RunBackend(args).out; }

// A temporary database file, removed with its folder.
class TempDatabase {
public:
    std::string path() const { return (_dir / "backend.sqlite").string(); }

private:
    korvane::test_files::ScopedTempDir _dir{"backend"};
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

// Sends raw bytes to the server and reads what comes back until it closes (bounded).
struct RawAnswer {
    int status = 0;  // 0 when no status line came back
    std::string body;
};
// `halfClose` ends the sending side at once, as a client that gives up would; the server
// then sees the end of the request and never answers a peer that has gone.
RawAnswer SendRaw(int port, const std::string& bytes, bool halfClose = false) {
    RawAnswer answer;
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // Longer than the server's own 5 s read timeout: some refusals only come when it runs out.
    timeval tv{15, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return answer;
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    if (halfClose) shutdown(s, SHUT_WR);
    std::string all;
    char buf[4096];
    for (int i = 0; i < 1000; ++i) {
        ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) break;
        all.append(buf, size_t(n));
    }
    close(s);
    if (all.rfind("HTTP/1.", 0) == 0 && all.size() > 12) answer.status = std::atoi(all.c_str() + 9);
    auto split = all.find("\r\n\r\n");
    if (split != std::string::npos) answer.body = all.substr(split + 4);
    return answer;
}

std::string Post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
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
    ASSERT_EQ(RunBackendCommand({"set-title-data", "--db", db.path(), "--title", "korvane", "faqURL", "https://faq"}), 0);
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
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--title", "korvane", "--device", "dev-b", "--total", "200"}), 0);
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
    for (const char* device : {"dev-bad", "dev-chunked"}) {
        auto unmade = LoginOverHttp(server.url(), LoginFor(device, false));
        ASSERT_TRUE(unmade.error) << "a refused request made an account for " << device;
        EXPECT_NE(unmade.error->find("404"), std::string::npos) << *unmade.error;
    }

    auto good = LoginOverHttp(server.url(), LoginFor("dev-good"));
    ASSERT_TRUE(good.result) << good.error.value_or("no answer");
    EXPECT_TRUE(good.result->newlyCreated);
    EXPECT_FALSE(good.result->playerId.empty());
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
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--title", "korvane", "--device", device, "--total", "500"}), 0);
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
    ASSERT_EQ(RunBackendCommand({"grant", "--db", db.path(), "--title", "korvane", "--device", device, "--total", "75"}), 0);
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
