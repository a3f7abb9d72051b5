#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendProtocol.h"
#include "backend/HttpBackendClient.h"

namespace korvane {
namespace {

TEST(HttpBackendClient, AddressesAreLoggedWithoutCredentials) {
    struct Case {
        std::string url, logged;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://user:secret@backend.example/api/", "https://backend.example/api/"},
        {"http://token@host:9/x?key=abc#frag", "http://host:9/x"},
        {"http://host?secret=1", "http://host"},
        {"host:1", "host:1"},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpBackendClient::RedactedAddress(c.url), c.logged) << c.url;
}

// Without a usable address nothing is sent, and the failure arrives at the next poll, not
// during the call that started the exchange.
TEST(HttpBackendClient, UnusableAddressesFailAtTheNextPoll) {
    struct Case {
        std::string url, reasonFragment;
    };
    const std::vector<Case> cases = {
        {"", "no backend address configured"},
        {"ftp://127.0.0.1:21", "not an http or https address"},
        {"127.0.0.1:8080", "not an http or https address"},
        {"http://127.0.0.1:8080/api?key=abc", "must not carry a query or fragment"},
        {"http://127.0.0.1:8080#top", "must not carry a query or fragment"},
    };
    for (const auto& c : cases) {
        HttpBackendClient client(c.url);
        EXPECT_NE(client.unusableReason().find(c.reasonFragment), std::string::npos) << c.url;
        std::vector<std::string> errors;
        bool loggedIn = false;
        client.LoginWithDeviceId(
            BackendLoginRequest{}, [&](const BackendLoginResult&) { loggedIn = true; },
            [&](const BackendError& e) { errors.push_back(e.errorMessage); });
        client.GetTitleData("korvane", [&](const BackendTitleData&) { loggedIn = true; },
                            [&](const BackendError& e) { errors.push_back(e.errorMessage); });
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(client.outstandingExchanges(), 2u);
        client.Poll();
        EXPECT_FALSE(loggedIn);
        ASSERT_EQ(errors.size(), 2u) << c.url;
        EXPECT_NE(errors[0].find(c.reasonFragment), std::string::npos);
        EXPECT_EQ(client.outstandingExchanges(), 0u);
    }
}

// A loopback port that nothing listens on: bound, then closed again.
int ClosedLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

// The message is logged: it says what went wrong without naming the backend's address.
TEST(HttpBackendClient, RefusedConnectionIsAnErrorThatKeepsTheAddressOut) {
    const std::string port = std::to_string(ClosedLoopbackPort());
    HttpBackendClient client("http://127.0.0.1:" + port, {1000, 2000});
    ASSERT_TRUE(client.unusableReason().empty());
    std::optional<std::string> error;
    client.LoginWithDeviceId(
        BackendLoginRequest{}, [&](const BackendLoginResult&) { error = "unexpected result"; },
        [&](const BackendError& e) { error = e.errorMessage; });
    for (int i = 0; i < 400 && !error; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(error) << "no answer within the bounded wait";
    EXPECT_NE(*error, "unexpected result");
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(error->find("127.0.0.1"), std::string::npos) << *error;
    EXPECT_EQ(error->find(port), std::string::npos) << *error;
    EXPECT_EQ(client.outstandingExchanges(), 0u);
}

// A one-shot HTTP server on loopback that reads one request and answers with fixed bytes.
class CannedServer {
public:
    explicit CannedServer(std::string answer) : _answer(std::move(answer)) {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(_listen, 1);
        socklen_t len = sizeof addr;
        getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~CannedServer() {
        shutdown(_listen, SHUT_RDWR);
        close(_listen);
        _thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    void Serve() {
        timeval tv{5, 0};
        setsockopt(_listen, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        int c = accept(_listen, nullptr, nullptr);
        if (c < 0) return;
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        // Read until the end of the headers and the declared body.
        std::string request;
        char buf[4096];
        for (int i = 0; i < 100; ++i) {
            auto end = request.find("\r\n\r\n");
            if (end != std::string::npos) {
                auto cl = request.find("Content-Length: ");
                size_t want = cl == std::string::npos ? 0 : size_t(std::atoi(request.c_str() + cl + 16));
                if (request.size() >= end + 4 + want) break;
            }
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        size_t sent = 0;
        while (sent < _answer.size()) {
            ssize_t n = send(c, _answer.data() + sent, _answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        close(c);
    }

    std::string _answer;
    int _listen = -1;
    int _port = 0;
    std::thread _thread;
};

std::string HttpAnswer(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nConnection: close\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// What a wrong or failing server says reaches the caller as an error it can log.
TEST(HttpBackendClient, WrongServerAnswersBecomeClearErrors) {
    struct Case {
        std::string name, answer, errorFragment;
    };
    const std::vector<Case> cases = {
        {"not JSON", HttpAnswer(200, "<html>hello</html>"), "malformed login answer"},
        {"wrong types", HttpAnswer(200, R"({"playerId":5,"newlyCreated":false})"), "malformed login answer"},
        {"server error with message", HttpAnswer(500, R"({"error":"database busy"})"), "HTTP 500: database busy"},
        {"refusal without message", HttpAnswer(403, "nope"), "HTTP 403"},
        {"answer too large", HttpAnswer(200, std::string(HttpBackendClient::kMaxAnswerBytes + 10, ' ')),
         "larger than the client accepts"},
        {"not HTTP", "garbage\r\n\r\n", ""},
        {"message that would forge log lines",
         HttpAnswer(500, R"({"error":"busy\n[warning] forged line\r)" + std::string(5000, 'x') + "\"}"),
         "HTTP 500: busy?[warning] forged line?"},
        {"wrong record under a long key",
         HttpAnswer(200, R"({"playerId":"P","newlyCreated":false,"readOnlyData":{")" + std::string(5000, 'k') +
                             R"(":1}})"),
         "malformed login answer"},
    };
    for (const auto& c : cases) {
        CannedServer server(c.answer);
        HttpBackendClient client(server.url(), {2000, 3000});
        std::optional<std::string> error;
        bool result = false;
        client.LoginWithDeviceId(
            BackendLoginRequest{}, [&](const BackendLoginResult&) { result = true; },
            [&](const BackendError& e) { error = e.errorMessage; });
        for (int i = 0; i < 600 && !error && !result; ++i) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(result) << c.name;
        ASSERT_TRUE(error) << c.name << ": no answer within the bounded wait";
        EXPECT_NE(error->find(c.errorFragment), std::string::npos) << c.name << ": " << *error;
        // The message is logged: one line, of bounded length.
        EXPECT_EQ(error->find_first_of("\r\n"), std::string::npos) << c.name;
        EXPECT_LE(error->size(), HttpBackendClient::kMaxErrorMessageBytes + 3) << c.name;
    }
}

TEST(HttpBackendClient, GoodAnswerIsDeliveredOnlyFromPoll) {
    BackendLoginResult sent;
    sent.playerId = "P1";
    sent.info.titleData["faqURL"] = "https://faq";
    CannedServer server(HttpAnswer(200, BackendProtocol::EncodeLoginResult(sent)));
    HttpBackendClient client(server.url());
    std::optional<BackendLoginResult> got;
    client.LoginWithDeviceId(
        BackendLoginRequest{}, [&](const BackendLoginResult& r) { got = r; }, [](const BackendError&) {});
    EXPECT_FALSE(got) << "answered inside the call";
    for (int i = 0; i < 600 && !got; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->playerId, "P1");
    EXPECT_EQ(got->info.titleData.at("faqURL"), "https://faq");
}

// Dropping the client with exchanges in flight calls nothing and leaks nothing.
TEST(HttpBackendClient, DestroyedWithExchangesOutstanding) {
    CannedServer server(HttpAnswer(200, "{}"));
    bool called = false;
    {
        HttpBackendClient client(server.url());
        client.LoginWithDeviceId(
            BackendLoginRequest{}, [&](const BackendLoginResult&) { called = true; },
            [&](const BackendError&) { called = true; });
        client.GetTitleData("korvane", [&](const BackendTitleData&) { called = true; },
                            [&](const BackendError&) { called = true; });
        client.Poll();
        EXPECT_GT(client.outstandingExchanges(), 0u);
    }
    EXPECT_FALSE(called);
}

} // namespace
} // namespace korvane
