/*
 * Turns HTTP requests into calls on the store and the store's outcomes into HTTP answers. The
 * front end calls Handle on its worker threads; Handle picks one of two exchanges by path, decodes
 * the body, refuses NUL characters, asks the database and encodes what comes back. Bad input ends
 * in a 400 before the database is touched, while a store outcome that is not Ok goes through
 * StoreFailure. No state is kept here from one request to the next, so concurrent calls share just
 * the database reference.
 */
#include "BackendServer.h"

#include <arpa/inet.h>

#include <cstdio>

#include "BackendDatabase.h"
#include "backend/BackendProtocol.h"

namespace korvane::server {

namespace {

HttpAnswer Fail(int status, const std::string& message) { return HttpAnswer{status, BackendProtocol::EncodeError(message)}; }

// A store that could not answer. The client learns only that, and when to try again;
// the operator's log gets the database's own words.
template <class T>
HttpAnswer StoreFailure(const StoreOutcome<T>& outcome) {
    // NotFound leaves before the log line: its text goes to the client instead.
    if (outcome.status == StoreStatus::NotFound) return Fail(404, outcome.error);
    std::fprintf(stderr, "korvane-backend: database: %s\n", outcome.error.c_str());
    if (outcome.status == StoreStatus::Unavailable) {
        HttpAnswer answer = Fail(503, "database unavailable, try again later");
        answer.retryAfterSeconds = BackendServer::kRetryAfterSeconds;
        return answer;
    }
    return Fail(500, "database error");
}

// A NUL character cannot be kept by every store: it is refused by all alike.
bool HasNul(const BackendLoginRequest& r) {
    auto nul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    if (nul(r.titleId) || nul(r.deviceId) || nul(r.os) || nul(r.deviceModel)) return true;
    for (const auto& k : r.titleDataKeys)
        if (nul(k)) return true;
    for (const auto& k : r.readOnlyDataKeys)
        if (nul(k)) return true;
    return false;
}

constexpr const char* kNulRefusal = "texts must not hold NUL characters";

} // namespace

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// The handler captures this, so the server must stay at one address; db is kept by reference and
// must outlive it.
BackendServer::BackendServer(BackendDatabase& db, HttpFrontEnd::Limits limits)
    : _db(db), _http(limits, [this](const HttpRequest& request) { return Handle(request); }) {}

HttpAnswer BackendServer::Handle(const HttpRequest& request) {
    // Another method on a known path is as unknown as another path.
    if (request.method != "POST") return Fail(404, "not found");

    if (request.path == BackendProtocol::kLoginPath) {
        std::string reason;
        auto login = BackendProtocol::DecodeLoginRequest(request.body, reason);
        if (!login) return Fail(400, reason);
        if (HasNul(*login)) return Fail(400, kNulRefusal);
        auto outcome = _db.Login(*login);
        if (!outcome.ok()) return StoreFailure(outcome);
        return HttpAnswer{200, BackendProtocol::EncodeLoginResult(outcome.value)};
    }

    if (request.path == BackendProtocol::kTitleDataPath) {
        std::string reason;
        auto titleId = BackendProtocol::DecodeTitleDataRequest(request.body, reason);
        if (!titleId) return Fail(400, reason);
        if (titleId->find('\0') != std::string::npos) return Fail(400, kNulRefusal);
        auto outcome = _db.AllTitleData(*titleId);
        if (!outcome.ok()) return StoreFailure(outcome);
        return HttpAnswer{200, BackendProtocol::EncodeTitleDataResult(outcome.value)};
    }
    return Fail(404, "not found");
}

} // namespace korvane::server
