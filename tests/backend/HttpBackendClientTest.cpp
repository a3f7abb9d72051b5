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

TEST(HttpBackendClient, RefusedConnectionIsAnErrorAndPollNeverBlocks) {
    HttpBackendClient client("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()), {1000, 2000});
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
    EXPECT_EQ(client.outstandingExchanges(), 0u);
}

} // namespace
} // namespace korvane
