#pragma once
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace korvane::server {

class BackendDatabase;

// The HTTP side of the reference server: the two exchanges of the protocol, with every
// request checked before it reaches the database.
class BackendServer {
public:
    explicit BackendServer(BackendDatabase& db);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Port 0 picks a free port. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving could not start.
    bool Run();
    void Stop();

private:
    BackendDatabase& _db;
    std::mutex _dbMutex;
    std::unique_ptr<httplib::Server> _http;
};

// Whether a listen host names this machine only.
bool IsLoopbackHost(const std::string& host);

} // namespace korvane::server
