#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServerClock.h"

namespace korvane::server {

// One request as the handlers see it: read whole, head checked.
struct HttpRequest {
    std::string method;
    std::string path;
    std::string body;
};

// What a handler answers. The body is JSON.
struct HttpAnswer {
    int status = 200;
    std::string body;
    int retryAfterSeconds = 0;  // above 0: sent as Retry-After
};

// The reference server's HTTP side: one thread takes every connection and reads each
// request (head and body) without blocking, within a total deadline and a size limit, so
// a slow or hostile client holds a connection slot and never a worker. Only a request
// read whole goes to a worker; its answer is written back by the same thread, and the
// connection is closed after one exchange.
class HttpFrontEnd {
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    struct Limits {
        size_t workers = 8;
        size_t maxConnections = 1024;
        // Requests read whole and waiting for a worker; beyond it the server is busy (503).
        size_t maxQueuedRequests = 4096;
        // A request that waited longer for a worker is answered busy (503) at once: with the
        // handler's own bounded wait it would otherwise outlast the client's patience.
        std::chrono::milliseconds maxQueueWait{1500};
        size_t maxHeadBytes = 16 * 1024;
        size_t maxBodyBytes = 64 * 1024;
        // From the connection's start: the head must be in by the first, the body by the second.
        std::chrono::milliseconds headDeadline{5000};
        std::chrono::milliseconds requestDeadline{10000};
        std::chrono::milliseconds writeDeadline{5000};
    };

    HttpFrontEnd(Limits limits, Handler handler);
    ~HttpFrontEnd();
    HttpFrontEnd(const HttpFrontEnd&) = delete;
    HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

    // Port 0 picks a free port. Returns the bound port, or -1 with `error` set.
    int Bind(const std::string& host, int port, std::string& error);
    // Serves until Stop(); returns false when serving could not start.
    bool Run();
    // Safe from any thread: stops taking connections and lets the answers under way go out.
    void Stop();

private:
    struct Connection;

    void Accept();
    void OnReadable(Connection& c);
    void OnWritable(Connection& c);
    void OnHeadComplete(Connection& c, size_t headLength, size_t bodyStart);
    void CheckBody(Connection& c);
    void Answer(Connection& c, const HttpAnswer& answer);
    void Refuse(Connection& c, int status, const std::string& reason, int retryAfterSeconds = 0);
    void FlushOutput(Connection& c);
    void Drop(Connection& c);
    void Close(uint64_t id);
    void Watch(Connection& c, uint32_t events);
    void SweepDeadlines();
    void TakeFinishedAnswers();
    void WorkerLoop();

    Limits _limits;
    Handler _handler;
    int _listenFd = -1;
    int _epollFd = -1;
    int _wakeFd = -1;
    std::atomic<bool> _stopRequested{false};
    uint64_t _nextId = 2;  // 0 and 1 tag the listener and the wake-up in the event loop
    std::map<uint64_t, std::unique_ptr<Connection>> _connections;
    std::vector<uint64_t> _dropped;
    bool _acceptPaused = false;
    SteadyTime _acceptPausedUntil{};

    std::mutex _queueMutex;
    std::condition_variable _queueReady;
    struct Job {
        uint64_t connection = 0;
        SteadyTime queued{};
        HttpRequest request;
    };
    std::deque<Job> _work;
    std::vector<std::pair<uint64_t, HttpAnswer>> _finished;
    bool _workersStop = false;
    std::vector<std::thread> _workers;
};

} // namespace korvane::server
