// The reference server's HTTP side against clients that do not play by the rules: broken,
// oversized, ambiguous and slow requests. None of them may crash it, make an account, or
// keep it from answering others.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BackendServerHelpers.h"
#include "backend/BackendProtocol.h"
#include "support/LoopbackSocket.h"

namespace korvane {
namespace {

using namespace backend_test;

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

// The front of the server is the same whatever the store: these run on SQLite.
class BackendHttpLimitsTest : public ::testing::Test {
protected:
    TempStore db{StoreKind::Sqlite};
};

TEST_F(BackendHttpLimitsTest, SurvivesMalformedAndOversizedRequests) {
    ServerProcess server(db.address());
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
TEST_F(BackendHttpLimitsTest, SlowClientsNeitherStarveOthersNorStayConnected) {
    ServerProcess server(db.address());
    ASSERT_GT(server.port(), 0);
    constexpr int kSlow = 64;  // beyond any worker count
    std::vector<int> slow;
    for (int i = 0; i < kSlow; ++i) {
        int s = test_net::ConnectLoopback(server.port());
        ASSERT_GE(s, 0);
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

// A client that asks to be told before it sends its body (as curl does by default for
// larger bodies) is told so at once, instead of both sides waiting for each other.
TEST_F(BackendHttpLimitsTest, AClientWaitingToSendItsBodyIsAskedForIt) {
    ServerProcess server(db.address());
    ASSERT_GT(server.port(), 0);
    int s = test_net::ConnectLoopback(server.port());
    ASSERT_GE(s, 0);
    const std::string body = LoginBody("dev-continue");
    const std::string head = "POST /v1/login HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n";
    ASSERT_EQ(send(s, head.data(), head.size(), MSG_NOSIGNAL), ssize_t(head.size()));
    auto readSome = [&](std::string& into) {
        pollfd p{s, POLLIN, 0};
        char buf[4096];
        ssize_t n = poll(&p, 1, 3000) > 0 ? recv(s, buf, sizeof buf, 0) : -1;
        if (n > 0) into.append(buf, size_t(n));
        return n > 0;
    };
    std::string interim;
    ASSERT_TRUE(readSome(interim)) << "no answer before the body";
    EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_EQ(send(s, body.data(), body.size(), MSG_NOSIGNAL), ssize_t(body.size()));
    std::string answer;
    while (readSome(answer)) {
    }
    close(s);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 ", 0), 0u) << answer;
    EXPECT_NE(answer.find("\"newlyCreated\":true"), std::string::npos) << answer;
}

} // namespace
} // namespace korvane
