/*
 * Lends database connections to request threads and takes them back when a Lease is destroyed.
 * Acquire prefers an idle connection, then makes a new one while _open is below _max, and
 * otherwise waits for Return to signal. _mutex guards the idle list, the count and the last
 * failure; connecting happens outside it.
 */
#include "ConnectionPool.h"

namespace korvane::server {

ConnectionPool::ConnectionPool(Connect connect, size_t maxConnections)
    : _connect(std::move(connect)), _max(maxConnections == 0 ? 1 : maxConnections) {}

ConnectionPool::Lease::~Lease() {
    if (_pool && _connection) _pool->Return(std::move(_connection));
}

void ConnectionPool::Add(std::unique_ptr<DatabaseConnection> c) {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_open;
    _idle.push_back(std::move(c));
}

void ConnectionPool::Return(std::unique_ptr<DatabaseConnection> c) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (c->broken()) --_open;
        else _idle.push_back(std::move(c));
    }
    _freed.notify_one();
    // A broken connection is closed here, outside the lock.
}

std::unique_ptr<ConnectionPool::Lease> ConnectionPool::Acquire(std::string& error) {
    const SteadyTime until = SteadyNow() + kWaitForFree;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        if (!_idle.empty()) {
            auto c = std::move(_idle.back());
            _idle.pop_back();
            return std::make_unique<Lease>(*this, std::move(c), true);
        }
        if (_open < _max) break;
        const SteadyTime left = until - SteadyNow();
        // A timeout alone is not a failure: a connection or a slot may have come free just as the
        // wait ended.
        if ((left.count() <= 0 || _freed.wait_for(lock, left) == std::cv_status::timeout) && _idle.empty() &&
            _open >= _max) {
            error = "every database connection stayed busy";
            return nullptr;
        }
    }
    if (SteadyNow() - _lastFailure < kReconnectPause) {
        error = _lastFailureText;
        return nullptr;
    }
    // The slot is counted before unlocking, so threads connecting at the same time cannot exceed
    // _max together; a failed attempt gives it back.
    ++_open;
    lock.unlock();
    std::string why;
    auto c = _connect(why);
    lock.lock();
    if (!c) {
        --_open;
        _lastFailure = SteadyNow();
        _lastFailureText = why;
        error = why;
        lock.unlock();
        _freed.notify_one();
        return nullptr;
    }
    return std::make_unique<Lease>(*this, std::move(c), false);
}

} // namespace korvane::server
