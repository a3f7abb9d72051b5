#pragma once
#include <string>

#include "HttpFrontEnd.h"

namespace korvane::server {

class BackendDatabase;

// The reference server's protocol: the two exchanges, with every request checked before it
// reaches the database. Holds nothing between requests.
class BackendServer {
public:
    // What a client is told to wait before it tries again while the database is unavailable.
    static constexpr int kRetryAfterSeconds = 5;

    BackendServer(BackendDatabase& db, HttpFrontEnd::Limits limits);
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Port 0 picks a free port. Returns the bound port, or -1 with `error` set.
    int Bind(const std::string& host, int port, std::string& error) { return _http.Bind(host, port, error); }
    // Serves until Stop(); returns false when serving could not start.
    bool Run() { return _http.Run(); }
    void Stop() { _http.Stop(); }

    // Called on the workers, several at once.
    HttpAnswer Handle(const HttpRequest& request);

private:
    BackendDatabase& _db;
    HttpFrontEnd _http;
};

// Whether a listen host names this machine only.
bool IsLoopbackHost(const std::string& host);

} // namespace korvane::server
