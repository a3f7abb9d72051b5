#include "BackendServer.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <cstdio>

#include "BackendDatabase.h"
#include "backend/BackendProtocol.h"

namespace korvane::server {

namespace {

constexpr const char* kJsonType = "application/json";

void Fail(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(BackendProtocol::EncodeError(message), kJsonType);
}

const char* ReasonForStatus(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 411: return "request length required";
        case 413: return "request body too large";
        case 414: return "request address too long";
        case 415: return "unsupported media type";
        default: return status >= 500 ? "server error" : "request refused";
    }
}

// Request texts go to the log as printable ASCII only, so a request cannot forge log lines.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) out += (c >= 32 && c < 127) ? char(c) : '?';
    return out;
}

} // namespace

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

BackendServer::BackendServer(BackendDatabase& db) : _db(db), _http(std::make_unique<httplib::Server>()) {
    auto& http = *_http;
    http.set_payload_max_length(BackendProtocol::kMaxBodyBytes);
    // A slow or stalled client holds a worker only this long.
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    // The game asks once a minute at most: one request per connection keeps shutdown
    // immediate (an idle kept-alive connection would hold it for the whole timeout).
    http.set_keep_alive_max_count(1);
    http.set_keep_alive_timeout(1);

    // The body limit holds only for bodies of declared length: a chunked body would be read
    // whole, however large, before any handler saw it. The game always declares the length.
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Transfer-Encoding")) return httplib::Server::HandlerResponse::Unhandled;
        Fail(res, 411, "request body must be sent with a Content-Length");
        return httplib::Server::HandlerResponse::Handled;
    });

    http.Post(BackendProtocol::kLoginPath, [this](const httplib::Request& req, httplib::Response& res) {
        std::string reason;
        auto request = BackendProtocol::DecodeLoginRequest(req.body, reason);
        if (!request) return Fail(res, 400, reason);
        BackendDatabase::LoginOutcome outcome;
        {
            std::lock_guard<std::mutex> lock(_dbMutex);
            outcome = _db.Login(*request);
        }
        if (outcome.httpStatus != 200) return Fail(res, outcome.httpStatus, outcome.error);
        res.status = 200;
        res.set_content(BackendProtocol::EncodeLoginResult(outcome.result), kJsonType);
    });

    http.Post(BackendProtocol::kTitleDataPath, [this](const httplib::Request& req, httplib::Response& res) {
        std::string reason;
        auto titleId = BackendProtocol::DecodeTitleDataRequest(req.body, reason);
        if (!titleId) return Fail(res, 400, reason);
        std::optional<BackendTitleData> data;
        std::string error;
        {
            std::lock_guard<std::mutex> lock(_dbMutex);
            data = _db.AllTitleData(*titleId, error);
        }
        if (!data) return Fail(res, 500, "database error");
        res.status = 200;
        res.set_content(BackendProtocol::EncodeTitleDataResult(*data), kJsonType);
    });

    // Every refusal, including the library's own (no route, body too large), is JSON.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content(BackendProtocol::EncodeError(ReasonForStatus(res.status)), kJsonType);
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Fail(res, 500, "server error");
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%s %s %d\n", Printable(req.method).c_str(), Printable(req.path).c_str(), res.status);
    });
}

BackendServer::~BackendServer() = default;

int BackendServer::Bind(const std::string& host, int port) {
    if (port == 0) return _http->bind_to_any_port(host);
    return _http->bind_to_port(host, port) ? port : -1;
}

bool BackendServer::Run() { return _http->listen_after_bind(); }

void BackendServer::Stop() { _http->stop(); }

} // namespace korvane::server
