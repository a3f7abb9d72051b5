// The backend client's cost inside a frame: decoding answers, and one Poll() with an
// exchange in flight (it must never wait on the network).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "BackendRequests.h"
#include "backend/BackendProtocol.h"
#include "backend/HttpBackendClient.h"

namespace {

using namespace korvane;

// Made with the protocol's own encoder, so the decoding bench reads text in the same format the
// decoder expects: five title-data entries and one read-only entry.
std::string TypicalLoginAnswer() {
    BackendLoginResult r;
    r.playerId = "9C1D4E7A2B3F5061";
    r.info.titleData = {{"privacyPolicyURL", "https://ostrel.games/privacy"},
                        {"termsOfServiceURL", "https://ostrel.games/terms"},
                        {"faqURL", "https://ostrel.games/korvane/faq"},
                        {"clientVersionCurrentHighestAndroid", "1.4.0"},
                        {"clientVersionCurrentMinimumAndroid", "1.0"}};
    r.info.readOnlyData = {{"csSupplyGrant", {"500"}}};
    return BackendProtocol::EncodeLoginResult(r);
}

void BM_DecodeLoginAnswer(benchmark::State& state) {
    // Encoded once, outside the timed loop, so the figure holds the decoding and not the making of
    // the text.
    const std::string body = TypicalLoginAnswer();
    for (auto _ : state) {
        // A fresh string each round: no text left by an earlier decode carries over.
        std::string reason;
        auto r = BackendProtocol::DecodeLoginResult(body, reason);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecodeLoginAnswer);

void BM_CheckLoginRequest(benchmark::State& state) {
    const std::string body =
        BackendProtocol::EncodeLoginRequest(bench::GameLoginRequest("5f0c1c8e-4a4b-4f9e-9d59-0b7b3d2f6a10"));
    for (auto _ : state) {
        std::string reason;
        auto r = BackendProtocol::DecodeLoginRequest(body, reason);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckLoginRequest);

// A loopback listener that never answers: the exchange stays in flight while we poll.
void BM_PollWithExchangeInFlight(benchmark::State& state) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0, so bind() takes a free port and getsockname() below reads back which one
    // it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Nothing here calls accept(): the kernel completes connections from the backlog by itself, so
    // the client can connect and send, then waits for an answer.
    listen(listener, 4);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    HttpBackendClient client("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
    // Both callbacks do nothing; the loop learns that an exchange has ended from
    // outstandingExchanges().
    auto start = [&] {
        client.LoginWithDeviceId(BackendLoginRequest{}, [](const BackendLoginResult&) {}, [](const BackendError&) {});
    };
    // Started before the loop, so the first timed Poll() already has an exchange to look after.
    start();
    for (auto _ : state) {
        client.Poll();
        if (client.outstandingExchanges() == 0) start();  // timed out: keep one in flight
    }
    close(listener);
}
BENCHMARK(BM_PollWithExchangeInFlight);

} // namespace

BENCHMARK_MAIN();
