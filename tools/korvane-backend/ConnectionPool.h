#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DatabaseConnection.h"
#include "ServerClock.h"

namespace korvane::server {

// The database connections of one process, made as they are needed up to a maximum and
// kept for the next request. A connection that broke is dropped and made anew for a later
// request; while the database refuses new connections, requests fail at once for a moment
// (kReconnectPause) instead of each waiting on a connection attempt of its own.
class ConnectionPool {
public:
    using Connect = std::function<std::unique_ptr<DatabaseConnection>(std::string& error)>;
    static constexpr std::chrono::milliseconds kWaitForFree{3000};
    static constexpr std::chrono::milliseconds kReconnectPause{500};

    ConnectionPool(Connect connect, size_t maxConnections);

    // A connection lent to one caller; it goes back to the pool on destruction unless broken.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<DatabaseConnection> c, bool reused)
            : _pool(&pool), _connection(std::move(c)), _reused(reused) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        DatabaseConnection& operator*() const { return *_connection; }
        // Made for an earlier request: it may have been cut since without knowing it.
        bool reused() const { return _reused; }

    private:
        ConnectionPool* _pool;
        std::unique_ptr<DatabaseConnection> _connection;
        bool _reused;
    };

    // A connection, or none with `error` set (the database cannot be reached, or every
    // connection stayed busy for kWaitForFree).
    std::unique_ptr<Lease> Acquire(std::string& error);
    // A connection made by the caller joins the pool.
    void Add(std::unique_ptr<DatabaseConnection> c);

private:
    void Return(std::unique_ptr<DatabaseConnection> c);

    Connect _connect;
    size_t _max;
    std::mutex _mutex;
    std::condition_variable _freed;
    std::vector<std::unique_ptr<DatabaseConnection>> _idle;
    size_t _open = 0;  // lent out, idle, or being made
    SteadyTime _lastFailure{-1e9};
    std::string _lastFailureText;
};

} // namespace korvane::server
