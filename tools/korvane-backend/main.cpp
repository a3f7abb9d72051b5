#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "BackendDatabase.h"
#include "BackendServer.h"
#include "backend/BackendProtocol.h"
#include "core/Utility_JSON.h"

using korvane::BackendProtocol;
using korvane::server::BackendDatabase;
using korvane::server::BackendServer;

namespace {

bool ParseListen(const std::string& listen, std::string& host, int& port, std::string& error) {
    std::string portText;
    if (!listen.empty() && listen.front() == '[') {
        auto close = listen.find("]:");
        if (close == std::string::npos) {
            error = "listen address must be HOST:PORT or [IPV6]:PORT";
            return false;
        }
        host = listen.substr(1, close - 1);
        portText = listen.substr(close + 2);
    } else {
        auto colon = listen.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            error = "listen address must be HOST:PORT";
            return false;
        }
        host = listen.substr(0, colon);
        portText = listen.substr(colon + 1);
    }
    long long p = -1;
    if (!korvane::Utility_JSON::ParseDecimalInteger(portText, p) || p < 0 || p > 65535) {
        error = "port must be a number from 0 to 65535";
        return false;
    }
    port = int(p);
    return true;
}

bool CheckText(const std::string& what, const std::string& text, size_t maxLength) {
    if (text.empty() || text.size() > maxLength) {
        std::fprintf(stderr, "korvane-backend: %s must be 1 to %zu characters\n", what.c_str(), maxLength);
        return false;
    }
    return true;
}

std::unique_ptr<BackendDatabase> OpenOrSay(const std::string& path) {
    std::string error;
    auto db = BackendDatabase::Open(path, error);
    if (!db) std::fprintf(stderr, "korvane-backend: %s\n", error.c_str());
    return db;
}

int Serve(const std::string& dbPath, const std::string& listen, bool allowRemote) {
    std::string host, error;
    int port = 0;
    if (!ParseListen(listen, host, port, error)) {
        std::fprintf(stderr, "korvane-backend: %s\n", error.c_str());
        return 2;
    }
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
    auto db = OpenOrSay(dbPath);
    if (!db) return 1;

    // A client that hangs up mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    // Signals are taken by a watcher thread, never in a handler: it stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    BackendServer server(*db);
    int bound = server.Bind(host, port);
    if (bound <= 0) {
        std::fprintf(stderr, "korvane-backend: cannot listen on %s\n", listen.c_str());
        return 1;
    }
    bool v6 = host.find(':') != std::string::npos;
    std::printf("listening on %s%s%s:%d\n", v6 ? "[" : "", host.c_str(), v6 ? "]" : "", bound);
    std::fflush(stdout);

    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        timespec wait{0, 200 * 1000 * 1000};
        while (!finished.load()) {
            if (sigtimedwait(&stopSignals, nullptr, &wait) > 0) {
                server.Stop();
                return;
            }
        }
    });
    bool ok = server.Run();
    finished = true;
    watcher.join();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"korvane-backend: the reference backend server of Korvane"};
    app.require_subcommand(1);

    std::string dbPath;
    std::string listen = "127.0.0.1:8080";
    bool allowRemote = false;
    auto* serve = app.add_subcommand("serve", "Serve the backend protocol over HTTP");
    serve->add_option("--db", dbPath, "Database file (made when missing)")->required();
    serve->add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")
        ->capture_default_str();
    serve->add_flag("--allow-remote", allowRemote, "Allow a listen address that is not a loopback address");

    std::string title, key, value, device, total;
    auto* setTitle = app.add_subcommand("set-title-data", "Set one title-data value");
    setTitle->add_option("--db", dbPath, "Database file")->required();
    setTitle->add_option("--title", title, "Title identifier")->required();
    setTitle->add_option("key", key, "Title-data key")->required();
    setTitle->add_option("value", value, "Title-data value")->required();

    auto* grant = app.add_subcommand("grant", "Set the support grant total of one player");
    grant->add_option("--db", dbPath, "Database file")->required();
    grant->add_option("--title", title, "Title identifier")->required();
    grant->add_option("--device", device, "Device identifier")->required();
    grant->add_option("--total", total, "Running total of supplies granted")->required();

    auto* show = app.add_subcommand("show", "Print a title's data, players and read-only data as JSON");
    show->add_option("--db", dbPath, "Database file")->required();
    show->add_option("--title", title, "Title identifier")->required();

    CLI11_PARSE(app, argc, argv);

    if (show->parsed()) {
        auto db = OpenOrSay(dbPath);
        if (!db) return 1;
        std::string error;
        auto summary = db->Summary(title, error);
        if (!summary) {
            std::fprintf(stderr, "korvane-backend: %s\n", error.c_str());
            return 1;
        }
        korvane::Json out;
        out["titleId"] = title;
        out["titleData"] = summary->titleData;
        out["players"] = korvane::Json::array();
        for (const auto& p : summary->players)
            out["players"].push_back(
                {{"deviceId", p.deviceId}, {"playerId", p.playerId}, {"createdAt", p.createdAt}, {"lastLoginAt", p.lastLoginAt}});
        out["readOnlyData"] = korvane::Json::object();
        for (const auto& [deviceId, data] : summary->readOnlyDataByDevice) out["readOnlyData"][deviceId] = data;
        std::printf("%s\n", out.dump(2, ' ', false, korvane::Json::error_handler_t::replace).c_str());
        return 0;
    }

    if (serve->parsed()) return Serve(dbPath, listen, allowRemote);

    if (setTitle->parsed()) {
        if (!CheckText("title", title, BackendProtocol::kMaxIdLength) ||
            !CheckText("key", key, BackendProtocol::kMaxKeyLength))
            return 2;
        if (value.size() > BackendProtocol::kMaxBodyBytes / 2) {
            std::fprintf(stderr, "korvane-backend: value is too long\n");
            return 2;
        }
        auto db = OpenOrSay(dbPath);
        if (!db) return 1;
        std::string error;
        if (!db->SetTitleData(title, key, value, error)) {
            std::fprintf(stderr, "korvane-backend: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    if (grant->parsed()) {
        if (!CheckText("title", title, BackendProtocol::kMaxIdLength) ||
            !CheckText("device", device, BackendProtocol::kMaxIdLength))
            return 2;
        long long n = -1;
        bool digitsOnly = !total.empty() && total.find_first_not_of("0123456789") == std::string::npos;
        if (!digitsOnly || !korvane::Utility_JSON::ParseDecimalInteger(total, n) || n < 0) {
            std::fprintf(stderr, "korvane-backend: --total must be a whole number from 0 to %lld\n",
                         (long long)INT64_MAX);
            return 2;
        }
        auto db = OpenOrSay(dbPath);
        if (!db) return 1;
        std::string error;
        if (!db->SetReadOnlyData(title, device, "csSupplyGrant", std::to_string(n), error)) {
            std::fprintf(stderr, "korvane-backend: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return 2;
}
