/*
 * Runs the backend server and the one-shot commands that work on its database, one subcommand per
 * process. main parses the arguments into a shared set of locals, checks them, opens the store
 * through OpenOrSay and then makes one store call or hands over to Serve. Serve depends on its
 * order: address checks, store, signal mask, limits, bind, watcher thread, and last the blocking
 * run. Its own checks on arguments end with exit code 2, failures of the store or the listener
 * with 1, and the reasons go to stderr.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/resource.h>

#include "BackendDatabase.h"
#include "BackendServer.h"
#include "backend/BackendProtocol.h"
#include "core/Utility_JSON.h"

using korvane::BackendProtocol;
using korvane::server::BackendDatabase;
using korvane::server::BackendServer;

namespace {

// `host` is written before the port is checked, so both results count only when this returns true.
bool ParseListen(const std::string& listen, std::string& host, int& port, std::string& error) {
    std::string portText;
    if (!listen.empty() && listen.front() == '[') {
        // For "[::1]:80" the bracket is found at 4: the host is the 3 characters from 1, "::1",
        // and the port text starts at 6.
        auto close = listen.find("]:");
        if (close == std::string::npos) {
            error = "listen address must be HOST:PORT or [IPV6]:PORT";
            return false;
        }
        host = listen.substr(1, close - 1);
        portText = listen.substr(close + 2);
    } else {
        // The last colon splits, so a host that holds colons itself stays whole; a colon at
        // position 0 would mean an empty host and is refused.
        auto colon = listen.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            error = "listen address must be HOST:PORT";
            return false;
        }
        host = listen.substr(0, colon);
        portText = listen.substr(colon + 1);
    }
    long long p = -1;
    // The range is checked on the wide value: 4294967376 cast to a 32-bit int first would pass as
    // port 80. Port 0 is let through, as it asks for a free port.
    if (!korvane::Utility_JSON::ParseDecimalInteger(portText, p) || p < 0 || p > 65535) {
        error = "port must be a number from 0 to 65535";
        return false;
    }
    port = int(p);
    return true;
}

// The length is counted in bytes, so a letter that takes two bytes in UTF-8 counts twice.
bool CheckText(const std::string& what, const std::string& text, size_t maxLength) {
    if (text.empty() || text.size() > maxLength) {
        std::fprintf(stderr, "korvane-backend: %s must be 1 to %zu characters\n", what.c_str(), maxLength);
        return false;
    }
    return true;
}

// A null result has already been reported, so callers only turn it into exit code 1.
std::unique_ptr<BackendDatabase> OpenOrSay(const std::string& address, const BackendDatabase::OpenOptions& options) {
    std::string error;
    auto db = BackendDatabase::Open(address, options, error);
    if (!db) std::fprintf(stderr, "korvane-backend: %s\n", error.c_str());
    return db;
}

// A change the store could not make: said, with a hint when trying again may help.
bool SaidIfFailed(const korvane::server::StoreOutcome<bool>& outcome) {
    // True means failure here, which lets the callers map the result straight to exit code 1.
    if (outcome.ok()) return false;
    std::fprintf(stderr, "korvane-backend: %s%s\n", outcome.error.c_str(),
                 outcome.status == korvane::server::StoreStatus::Unavailable ? " (try again)" : "");
    return true;
}

// Every connection is a descriptor: take all the process may have, and keep some for the
// database connections (one per worker) and the log.
size_t ConnectionLimit(size_t wanted, size_t workers) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        // Raising the limit may be refused, so it is read back and the sum below uses what is
        // really in force.
        getrlimit(RLIMIT_NOFILE, &files);
    }
    const rlim_t spare = 64 + workers;
    // With 8 workers the spare is 72: a limit of 1024 leaves up to 952 connections, and one of 144
    // or less gives 16. The test also keeps the unsigned subtraction below from wrapping.
    if (files.rlim_cur <= spare * 2) return 16;
    return std::min<size_t>(wanted, size_t(files.rlim_cur - spare));
}

int Serve(const std::string& dbAddress, const std::string& listen, bool allowRemote, size_t workers) {
    std::string host, error;
    int port = 0;
    if (!ParseListen(listen, host, port, error)) {
        std::fprintf(stderr, "korvane-backend: %s\n", error.c_str());
        return 2;
    }
    // Checked before the store is opened, so that a refused address does not leave a new database
    // file behind.
    if (!korvane::server::IsLoopbackHost(host)) {
        if (!allowRemote) {
            std::fprintf(stderr,
                         "korvane-backend: %s is not a loopback address; pass --allow-remote to serve other "
                         "machines\n",
                         host.c_str());
            return 2;
        }
        std::fprintf(stderr, "korvane-backend: warning: serving on %s, reachable from other machines\n",
                     host.c_str());
    }
    // The store's connections are made as the workers need them, one each at most.
    auto db = OpenOrSay(dbAddress, {.mayCreate = true, .migrate = true, .maxConnections = workers});
    if (!db) return 1;

    // A client that hangs up mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Signals are taken by a watcher thread, never in a handler: it stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server and the watcher start: new threads inherit the mask. A blocked
    // SIGINT or SIGTERM stays pending until the watcher takes it, even one that arrives during the
    // bind; unblocked, it would end the process at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    korvane::server::HttpFrontEnd::Limits limits;
    limits.workers = workers;
    limits.maxBodyBytes = BackendProtocol::kMaxBodyBytes;
    // The argument still holds the default of Limits, which ConnectionLimit takes as the wanted
    // number.
    limits.maxConnections = ConnectionLimit(limits.maxConnections, workers);
    BackendServer server(*db, limits);
    int bound = server.Bind(host, port, error);
    if (bound <= 0) {
        std::fprintf(stderr, "korvane-backend: cannot listen on %s: %s\n", listen.c_str(), error.c_str());
        return 1;
    }
    // ParseListen took the brackets off an IPv6 host; they are put back here, so "::1" prints as
    // "[::1]:8080". The port printed is the bound one, which matters when port 0 was asked for.
    bool v6 = host.find(':') != std::string::npos;
    std::printf("listening on %s%s%s:%d\n", v6 ? "[" : "", host.c_str(), v6 ? "]" : "", bound);
    // Into a pipe or a file stdout is buffered, and the line would stay unseen while Run blocks.
    std::fflush(stdout);

    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        timespec wait{0, 200 * 1000 * 1000};
        while (!finished.load()) {
            // Returns the signal's number when one was taken and -1 after 200 ms without one, so
            // `finished` is looked at about five times a second.
            if (sigtimedwait(&stopSignals, nullptr, &wait) > 0) {
                server.Stop();
                return;
            }
        }
    });
    bool ok = server.Run();
    // Set before the join: when Run returns without a signal, the watcher would otherwise loop
    // forever. The join must come before this function returns, as the watcher uses its locals by
    // reference.
    finished = true;
    watcher.join();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"korvane-backend: the reference backend server of Korvane"};
    app.require_subcommand(1);

    // Several subcommands write to the same variables; that works because exactly one subcommand
    // is accepted per run.
    std::string dbAddress;
    std::string listen = "127.0.0.1:8080";
    bool allowRemote = false;
    bool create = false;
    size_t workers = 8;
    auto* serve = app.add_subcommand("serve", "Serve the backend protocol over HTTP");
    const char* kDbHelp = "Database: a file path (SQLite) or a postgresql:// address";
    serve->add_option("--db", dbAddress, std::string(kDbHelp) + "; a missing file is made")->required();
    serve->add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")
        ->capture_default_str();
    serve->add_flag("--allow-remote", allowRemote, "Allow a listen address that is not a loopback address");
    serve->add_option("--workers", workers, "Threads that answer requests (each may hold a database connection)")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();

    std::string title, key, value, device, total;
    auto* setTitle = app.add_subcommand("set-title-data", "Set one title-data value");
    setTitle->add_option("--db", dbAddress, kDbHelp)->required();
    setTitle->add_flag("--create", create, "Make the database when it does not exist");
    setTitle->add_option("--title", title, "Title identifier")->required();
    setTitle->add_option("key", key, "Title-data key")->required();
    setTitle->add_option("value", value, "Title-data value")->required();

    auto* grant = app.add_subcommand("grant", "Set the support grant total of one player");
    grant->add_option("--db", dbAddress, kDbHelp)->required();
    grant->add_flag("--create", create, "Make the database when it does not exist");
    grant->add_option("--title", title, "Title identifier")->required();
    grant->add_option("--device", device, "Device identifier")->required();
    grant->add_option("--total", total, "Running total of supplies granted")->required();

    auto* show = app.add_subcommand("show", "Print a title's data, players and read-only data as JSON");
    show->add_option("--db", dbAddress, kDbHelp)->required();
    show->add_option("--title", title, "Title identifier")->required();

    auto* migrate = app.add_subcommand("migrate", "Bring the database's schema up to date (serve does it too)");
    migrate->add_option("--db", dbAddress, kDbHelp)->required();
    migrate->add_flag("--create", create, "Make the database (or its schema) when there is none");

    CLI11_PARSE(app, argc, argv);

    if (migrate->parsed()) {
        auto db = OpenOrSay(dbAddress, {.mayCreate = create, .migrate = true});
        if (!db) return 1;
        const int latest = BackendDatabase::LatestSchemaVersion();
        if (db->versionFound() == latest) std::printf("schema version %d, up to date\n", latest);
        else std::printf("schema version %d (was %d)\n", latest, db->versionFound());
        return 0;
    }

    if (show->parsed()) {
        // Looking changes nothing, not even the schema.
        auto db = OpenOrSay(dbAddress, {.mayCreate = false, .migrate = false});
        if (!db) return 1;
        auto outcome = db->Summary(title);
        if (!outcome.ok()) {
            std::fprintf(stderr, "korvane-backend: %s\n", outcome.error.c_str());
            return 1;
        }
        const auto* summary = &outcome.value;
        korvane::Json out;
        out["titleId"] = title;
        out["titleData"] = summary->titleData;
        out["players"] = korvane::Json::array();
        for (const auto& p : summary->players)
            out["players"].push_back(
                {{"deviceId", p.deviceId}, {"playerId", p.playerId}, {"createdAt", p.createdAt}, {"lastLoginAt", p.lastLoginAt}});
        out["readOnlyData"] = korvane::Json::object();
        for (const auto& [deviceId, data] : summary->readOnlyDataByDevice) out["readOnlyData"][deviceId] = data;
        // With `replace`, bytes that are not valid UTF-8 print as the replacement character; the
        // default handler would throw.
        std::printf("%s\n", out.dump(2, ' ', false, korvane::Json::error_handler_t::replace).c_str());
        return 0;
    }

    if (serve->parsed()) return Serve(dbAddress, listen, allowRemote, workers);

    if (setTitle->parsed()) {
        if (!CheckText("title", title, BackendProtocol::kMaxIdLength) ||
            !CheckText("key", key, BackendProtocol::kMaxKeyLength))
            return 2;
        // Unlike the title and the key, an empty value is accepted; only the upper bound is
        // checked.
        if (value.size() > BackendProtocol::kMaxBodyBytes / 2) {
            std::fprintf(stderr, "korvane-backend: value is too long\n");
            return 2;
        }
        auto db = OpenOrSay(dbAddress, {.mayCreate = create, .migrate = true});
        if (!db) return 1;
        return SaidIfFailed(db->SetTitleData(title, key, value)) ? 1 : 0;
    }

    if (grant->parsed()) {
        if (!CheckText("title", title, BackendProtocol::kMaxIdLength) ||
            !CheckText("device", device, BackendProtocol::kMaxIdLength))
            return 2;
        long long n = -1;
        // Digits alone are allowed, so "+5", "-0" and "1e3" are refused whatever the parser would
        // accept.
        bool digitsOnly = !total.empty() && total.find_first_not_of("0123456789") == std::string::npos;
        if (!digitsOnly || !korvane::Utility_JSON::ParseDecimalInteger(total, n) || n < 0) {
            std::fprintf(stderr, "korvane-backend: --total must be a whole number from 0 to %lld\n",
                         (long long)INT64_MAX);
            return 2;
        }
        auto db = OpenOrSay(dbAddress, {.mayCreate = create, .migrate = true});
        if (!db) return 1;
        // The number's own decimal text is stored, not the argument as typed.
        return SaidIfFailed(db->SetReadOnlyData(title, device, "csSupplyGrant", std::to_string(n))) ? 1 : 0;
    }
    return 2;
}
