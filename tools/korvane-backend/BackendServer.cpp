#include "BackendServer.h"

#include <arpa/inet.h>

#include "BackendDatabase.h"
#include "backend/BackendProtocol.h"

namespace korvane::server {

namespace {

HttpAnswer Fail(int status, const std::string& message) { return HttpAnswer{status, BackendProtocol::EncodeError(message)}; }

} // namespace

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

BackendServer::BackendServer(BackendDatabase& db, HttpFrontEnd::Limits limits)
    : _db(db), _http(limits, [this](const HttpRequest& request) { return Handle(request); }) {}

HttpAnswer BackendServer::Handle(const HttpRequest& request) {
    // Another method on a known path is as unknown as another path.
    if (request.method != "POST") return Fail(404, "not found");

    if (request.path == BackendProtocol::kLoginPath) {
        std::string reason;
        auto login = BackendProtocol::DecodeLoginRequest(request.body, reason);
        if (!login) return Fail(400, reason);
        BackendDatabase::LoginOutcome outcome;
        {
            std::lock_guard<std::mutex> lock(_dbMutex);
            outcome = _db.Login(*login);
        }
        if (outcome.httpStatus != 200) return Fail(outcome.httpStatus, outcome.error);
        return HttpAnswer{200, BackendProtocol::EncodeLoginResult(outcome.result)};
    }

    if (request.path == BackendProtocol::kTitleDataPath) {
        std::string reason;
        auto titleId = BackendProtocol::DecodeTitleDataRequest(request.body, reason);
        if (!titleId) return Fail(400, reason);
        std::optional<BackendTitleData> data;
        std::string error;
        {
            std::lock_guard<std::mutex> lock(_dbMutex);
            data = _db.AllTitleData(*titleId, error);
        }
        if (!data) return Fail(500, "database error");
        return HttpAnswer{200, BackendProtocol::EncodeTitleDataResult(*data)};
    }
    return Fail(404, "not found");
}

} // namespace korvane::server
