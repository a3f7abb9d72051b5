/*
 * Serves HTTP with one epoll thread that owns the sockets and a set of workers that run the
 * handler. Run accepts connections and reads each request; CheckBody queues a whole one as a Job,
 * a worker puts its answer in _finished and writes to _wakeFd, and the loop then sends it. Workers
 * know a connection by id alone, so connection state needs no lock; _queueMutex guards the two
 * queues and the workers' stop flag. Each connection carries one request and then closes. Bind
 * must succeed before Run, and Stop makes Run finish up and return.
 */
#include "HttpFrontEnd.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HttpRequestHead.h"
#include "backend/BackendProtocol.h"

namespace korvane::server {

namespace {

// Connection ids share the epoll tag field with these two values, so no connection may have id 0
// or 1.
constexpr uint64_t kListenerTag = 0;
constexpr uint64_t kWakeTag = 1;
// After its answer a connection is read and dropped a little longer, so that a client still
// sending a refused request gets the answer instead of a reset.
constexpr auto kDrainTime = std::chrono::milliseconds(2000);
constexpr size_t kMaxDrainBytes = 1024 * 1024;
constexpr auto kStopGrace = std::chrono::milliseconds(3000);

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 414: return "URI Too Long";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return status < 500 ? "Bad Request" : "Internal Server Error";
    }
}

// Request texts go to the log as printable ASCII only, so a request cannot forge log lines.
std::string Printable(const std::string& text) {
    if (text.empty()) return "-";
    std::string out;
    for (unsigned char c : text.substr(0, 200)) out += (c >= 32 && c < 127) ? char(c) : '?';
    return out;
}

std::string Wire(const HttpAnswer& answer) {
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonPhrase(answer.status) + "\r\n";
    out += "Content-Type: application/json\r\nContent-Length: " + std::to_string(answer.body.size()) +
           "\r\nConnection: close\r\n";
    if (answer.retryAfterSeconds > 0) out += "Retry-After: " + std::to_string(answer.retryAfterSeconds) + "\r\n";
    out += "\r\n";
    out += answer.body;
    return out;
}

} // namespace

// One client, from accept to close. The phases run Head, Body, Working, Writing, Draining; a
// refusal jumps from Head or Body straight to Writing, and Closed marks a connection waiting in
// _dropped for the end of the loop pass. The loop thread alone touches it while Run is serving.
struct HttpFrontEnd::Connection {
    enum class Phase { Head, Body, Working, Writing, Draining, Closed };
    uint64_t id = 0;
    int fd = -1;
    Phase phase = Phase::Head;
    bool watched = false;  // registered with the event loop
    SteadyTime started;
    SteadyTime deadline;  // of the current phase
    std::string in;
    size_t scanned = 0;    // bytes of `in` searched for the end of the head
    size_t lineStart = 0;  // where the line being searched began
    size_t bodyStart = 0;
    HttpRequestHead head;
    std::string out;
    size_t sent = 0;
    size_t drained = 0;
};

HttpFrontEnd::HttpFrontEnd(Limits limits, Handler handler) : _limits(limits), _handler(std::move(handler)) {
    if (_limits.workers == 0) _limits.workers = 1;
    _epollFd = epoll_create1(EPOLL_CLOEXEC);
    _wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_epollFd >= 0 && _wakeFd >= 0) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kWakeTag;
        epoll_ctl(_epollFd, EPOLL_CTL_ADD, _wakeFd, &ev);
    }
}

HttpFrontEnd::~HttpFrontEnd() {
    for (auto& [id, c] : _connections) close(c->fd);
    if (_listenFd >= 0) close(_listenFd);
    if (_wakeFd >= 0) close(_wakeFd);
    if (_epollFd >= 0) close(_epollFd);
}

int HttpFrontEnd::Bind(const std::string& host, int port, std::string& error) {
    if (_epollFd < 0 || _wakeFd < 0) {
        error = std::string("cannot start the event loop: ") + std::strerror(errno);
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) {
        error = gai_strerror(rc);
        return -1;
    }
    error = "no usable address";
    // The first address that binds and listens wins. error already holds text by then, even on
    // success, so the return value alone tells how it went.
    for (addrinfo* a = found; a != nullptr && _listenFd < 0; a = a->ai_next) {
        int fd = socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (a->ai_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 1024) == 0) {
            _listenFd = fd;
        } else {
            error = std::strerror(errno);
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (_listenFd < 0) return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(_listenFd, reinterpret_cast<sockaddr*>(&bound), &length);
    if (bound.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

// The flag is set before the wake-up, so the woken loop finds it. Should the write fail, the loop
// still looks within about 100 ms, when epoll_wait times out.
void HttpFrontEnd::Stop() {
    _stopRequested = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(_wakeFd, &one, sizeof one);
}

bool HttpFrontEnd::Run() {
    if (_listenFd < 0) return false;
    epoll_event listenEvent{};
    listenEvent.events = EPOLLIN;
    listenEvent.data.u64 = kListenerTag;
    if (epoll_ctl(_epollFd, EPOLL_CTL_ADD, _listenFd, &listenEvent) != 0) return false;
    for (size_t i = 0; i < _limits.workers; ++i) _workers.emplace_back([this] { WorkerLoop(); });

    bool stopping = false;
    SteadyTime stopBy{};
    SteadyTime lastSweep = SteadyNow();
    epoll_event events[256];
    for (;;) {
        if (_stopRequested && !stopping) {
            stopping = true;
            stopBy = SteadyNow() + kStopGrace;
            epoll_ctl(_epollFd, EPOLL_CTL_DEL, _listenFd, nullptr);
            close(_listenFd);
            _listenFd = -1;
            // Requests not yet read whole are not taken any more.
            std::vector<uint64_t> unread;
            for (auto& [id, c] : _connections)
                if (c->phase == Connection::Phase::Head || c->phase == Connection::Phase::Body) unread.push_back(id);
            for (uint64_t id : unread) Close(id);
        }
        if (stopping) {
            // Only requests with a worker or an answer under way hold up the stop; draining
            // connections are not waited for.
            bool answering = false;
            for (auto& [id, c] : _connections)
                answering = answering || c->phase == Connection::Phase::Working || c->phase == Connection::Phase::Writing;
            if (!answering || SteadyNow() > stopBy) break;
        }
        // The 100 ms limit keeps deadlines, the paused listener and the stop checks moving when no
        // socket has news.
        int n = epoll_wait(_epollFd, events, 256, 100);
        for (int i = 0; i < n; ++i) {
            uint64_t tag = events[i].data.u64;
            if (tag == kListenerTag) {
                Accept();
                continue;
            }
            if (tag == kWakeTag) {
                // Reading resets the counter, which may stand for several answers, so all finished
                // ones are taken at once. Resetting first matters: an answer added after the take
                // raises the counter again and wakes the loop once more.
                uint64_t count = 0;
                [[maybe_unused]] ssize_t r = read(_wakeFd, &count, sizeof count);
                TakeFinishedAnswers();
                continue;
            }
            auto it = _connections.find(tag);
            if (it == _connections.end()) continue;
            Connection& c = *it->second;
            if (c.phase == Connection::Phase::Writing) OnWritable(c);
            else if (c.phase != Connection::Phase::Closed) OnReadable(c);
        }
        if (SteadyNow() - lastSweep >= std::chrono::milliseconds(100)) {
            lastSweep = SteadyNow();
            SweepDeadlines();
            if (_acceptPaused && _listenFd >= 0 && lastSweep >= _acceptPausedUntil) {
                _acceptPaused = false;
                epoll_ctl(_epollFd, EPOLL_CTL_ADD, _listenFd, &listenEvent);
            }
        }
        // Connections are closed only here, so none goes while a handler above still holds it.
        for (uint64_t id : _dropped) Close(id);
        _dropped.clear();
    }

    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Workers leave only once the queue is empty, so unstarted jobs are thrown away first. A
        // handler already running is still waited for by join, even past kStopGrace.
        _work.clear();
        _workersStop = true;
    }
    _queueReady.notify_all();
    for (auto& t : _workers) t.join();
    _workers.clear();
    std::vector<uint64_t> all;
    for (auto& [id, c] : _connections) all.push_back(id);
    for (uint64_t id : all) Close(id);
    return true;
}

void HttpFrontEnd::Accept() {
    for (;;) {
        int fd = accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // No descriptor free: rest the listener a moment instead of spinning on it.
                epoll_ctl(_epollFd, EPOLL_CTL_DEL, _listenFd, nullptr);
                _acceptPaused = true;
                _acceptPausedUntil = SteadyNow() + std::chrono::milliseconds(100);
            }
            return;
        }
        // Over the limit the client gets one attempt at a 503 and is closed without draining, so
        // it takes no place in _connections. Draining connections count towards the limit too.
        if (_connections.size() >= _limits.maxConnections) {
            HttpAnswer busy{503, BackendProtocol::EncodeError("server busy, try again later"), 1};
            std::string bytes = Wire(busy);
            [[maybe_unused]] ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->id = _nextId++;
        c->fd = fd;
        c->started = SteadyNow();
        c->deadline = c->started + _limits.headDeadline;
        Connection& ref = *c;
        _connections.emplace(c->id, std::move(c));
        Watch(ref, EPOLLIN);
    }
}

// Sets which events a connection is watched for. With 0 it leaves epoll altogether, because epoll
// reports errors and hang-ups even with an empty event mask, and a client that hung up while a
// worker answers would wake the loop over and over.
void HttpFrontEnd::Watch(Connection& c, uint32_t events) {
    if (events == 0) {
        if (c.watched) epoll_ctl(_epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
        c.watched = false;
        return;
    }
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = c.id;
    epoll_ctl(_epollFd, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &ev);
    c.watched = true;
}

void HttpFrontEnd::Close(uint64_t id) {
    auto it = _connections.find(id);
    if (it == _connections.end()) return;
    // Closing the descriptor also takes it out of the event loop.
    close(it->second->fd);
    _connections.erase(it);
}

void HttpFrontEnd::Drop(Connection& c) {
    c.phase = Connection::Phase::Closed;
    _dropped.push_back(c.id);
}

// Reads until the socket is empty, the phase ends the reading, or the client is gone. A request
// cut short by the client is dropped without an answer.
void HttpFrontEnd::OnReadable(Connection& c) {
    char buf[16 * 1024];
    for (;;) {
        ssize_t n = recv(c.fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            // The client went away (or finished hanging up after its answer).
            Drop(c);
            return;
        }
        if (c.phase == Connection::Phase::Draining) {
            c.drained += size_t(n);
            if (c.drained > kMaxDrainBytes) {
                Drop(c);
                return;
            }
            continue;
        }
        c.in.append(buf, size_t(n));
        if (c.phase == Connection::Phase::Body) {
            CheckBody(c);
            if (c.phase != Connection::Phase::Body) return;
            continue;
        }
        // Look for the blank line that ends the head, from where the last search stopped.
        while (c.scanned < c.in.size()) {
            size_t newline = c.in.find('\n', c.scanned);
            if (newline == std::string::npos) {
                c.scanned = c.in.size();
                break;
            }
            // Take GET / HTTP/1.1 followed by two CRLFs. The first newline is at 15, so that line
            // is 15 long and the next starts at 16; the second newline is at 17, and the one byte
            // before it is a CR: blank. The head is then 16 bytes long and the body starts at 18.
            // A bare LF counts as a line end too.
            size_t length = newline - c.lineStart;
            bool blank = length == 0 || (length == 1 && c.in[c.lineStart] == '\r');
            size_t lineStart = c.lineStart;
            c.scanned = c.lineStart = newline + 1;
            if (blank) {
                OnHeadComplete(c, lineStart, newline + 1);
                return;
            }
        }
        // No blank line yet. A head that ended within the last chunk skips this test, which is why
        // OnHeadComplete checks the length again.
        if (c.in.size() > _limits.maxHeadBytes) {
            Refuse(c, 431, "request head too large");
            return;
        }
    }
}

void HttpFrontEnd::OnHeadComplete(Connection& c, size_t headLength, size_t bodyStart) {
    if (headLength > _limits.maxHeadBytes) return Refuse(c, 431, "request head too large");
    int status = 400;
    std::string reason;
    if (!c.head.Parse(std::string_view(c.in).substr(0, headLength), _limits.maxBodyBytes, status, reason))
        return Refuse(c, status, reason);
    c.bodyStart = bodyStart;
    c.phase = Connection::Phase::Body;
    // Counted from the accept, not from now, so a slow head eats into the time left for the body.
    c.deadline = c.started + _limits.requestDeadline;
    // The interim answer is sent just when part of the body is still to come; a client that sent
    // it all needs none.
    if (c.head.expectsContinue() && c.in.size() - bodyStart < c.head.contentLength()) {
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] ssize_t n = send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    // The body may have arrived with the head. Those bytes have left the socket, so no further
    // event would report them.
    CheckBody(c);
}

void HttpFrontEnd::CheckBody(Connection& c) {
    const size_t length = c.head.contentLength();
    // With bodyStart 18 and a length of 10, 25 bytes give 7 and wait; from 28 bytes on the request
    // is whole. Anything beyond is ignored.
    if (c.in.size() - c.bodyStart < length) return;
    HttpRequest request{c.head.method(), c.head.path(), c.in.substr(c.bodyStart, length)};
    // Swapping frees the buffer at once, where clear would normally keep its capacity while a
    // worker answers.
    std::string().swap(c.in);
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_work.size() < _limits.maxQueuedRequests) {
            _work.push_back(Job{c.id, SteadyNow(), std::move(request)});
            c.phase = Connection::Phase::Working;
        }
    }
    if (c.phase != Connection::Phase::Working) return Refuse(c, 503, "server busy, try again later", 1);
    // Nothing more is read while a worker answers.
    Watch(c, 0);
    _queueReady.notify_one();
}

void HttpFrontEnd::Refuse(Connection& c, int status, const std::string& reason, int retryAfterSeconds) {
    Answer(c, HttpAnswer{status, BackendProtocol::EncodeError(reason), retryAfterSeconds});
}

// Logs the request and starts sending the answer right away; epoll is asked for help only if the
// socket buffer fills. The write deadline is set once here, so slow progress does not extend it.
void HttpFrontEnd::Answer(Connection& c, const HttpAnswer& answer) {
    std::fprintf(stderr, "%s %s %d\n", Printable(c.head.method()).c_str(), Printable(c.head.path()).c_str(),
                 answer.status);
    c.out = Wire(answer);
    c.sent = 0;
    c.phase = Connection::Phase::Writing;
    c.deadline = SteadyNow() + _limits.writeDeadline;
    FlushOutput(c);
}

void HttpFrontEnd::OnWritable(Connection& c) { FlushOutput(c); }

void HttpFrontEnd::FlushOutput(Connection& c) {
    while (c.sent < c.out.size()) {
        ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Watch(c, EPOLLOUT);
            return;
        }
        if (n <= 0) {
            Drop(c);
            return;
        }
        c.sent += size_t(n);
    }
    // Ends the sending side only: the client sees the answer finish, while reading goes on.
    // kDrainTime and kMaxDrainBytes bound what follows.
    shutdown(c.fd, SHUT_WR);
    std::string().swap(c.out);
    c.phase = Connection::Phase::Draining;
    c.deadline = SteadyNow() + kDrainTime;
    Watch(c, EPOLLIN);
}

// Ends phases that overran. Working is left out, as its time belongs to the worker and its
// deadline is left from the request phase; Closed is already in _dropped.
void HttpFrontEnd::SweepDeadlines() {
    const auto now = SteadyNow();
    std::vector<uint64_t> late;
    for (auto& [id, c] : _connections)
        if (c->phase != Connection::Phase::Working && c->phase != Connection::Phase::Closed && now >= c->deadline)
            late.push_back(id);
    for (uint64_t id : late) {
        auto it = _connections.find(id);
        if (it == _connections.end()) continue;
        Connection& c = *it->second;
        // A late request still gets a 408, with a fresh write deadline; a connection late in
        // Writing or Draining gets nothing more.
        if (c.phase == Connection::Phase::Head || c.phase == Connection::Phase::Body) Refuse(c, 408, "request took too long");
        else Drop(c);
    }
}

void HttpFrontEnd::TakeFinishedAnswers() {
    std::vector<std::pair<uint64_t, HttpAnswer>> finished;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        finished.swap(_finished);
    }
    for (auto& [id, answer] : finished) {
        auto it = _connections.find(id);
        if (it != _connections.end() && it->second->phase == Connection::Phase::Working) Answer(*it->second, answer);
    }
}

void HttpFrontEnd::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            _queueReady.wait(lock, [this] { return _workersStop || !_work.empty(); });
            if (_work.empty()) return;
            job = std::move(_work.front());
            _work.pop_front();
        }
        HttpAnswer answer;
        // A job that waited too long is refused unrun, sparing the handler work while the server
        // is behind.
        if (SteadyNow() - job.queued > _limits.maxQueueWait) {
            answer = HttpAnswer{503, BackendProtocol::EncodeError("server busy, try again later"), 1};
        } else {
            // An exception leaving a thread's function would end the process, so it becomes a 500.
            try {
                answer = _handler(job.request);
            } catch (...) {
                answer = HttpAnswer{500, BackendProtocol::EncodeError("server error")};
            }
        }
        {
            std::lock_guard<std::mutex> lock(_queueMutex);
            // The answer is stored before the wake-up; the other way round the loop could wake,
            // find nothing and leave it lying until the next one.
            _finished.emplace_back(job.connection, std::move(answer));
        }
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(_wakeFd, &one, sizeof one);
    }
}

} // namespace korvane::server
