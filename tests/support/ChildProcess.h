#pragma once
// Runs one of our executables as a child process, the one way the tests do it: no shell in
// between (paths with spaces or quotes are passed as they are), the exit code and what it
// printed on each stream, and a bounded time after which it is killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace korvane::test_support {

struct ChildCommand {
    std::vector<std::string> argv;        // argv[0] is the executable's path
    std::optional<std::string> stdinText; // none: the child reads an empty stdin
    // Environment changes over the test's own: a value sets the variable, none unsets it.
    std::map<std::string, std::optional<std::string>> environment;
    bool mergeStderr = false; // stderr into `out`, in the order written
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
};

struct ChildResult {
    int exitCode = -1; // -1: it could not start, died of a signal or ran too long
    int signal = 0;    // the signal that ended it, 0 when it exited
    bool timedOut = false;
    std::string out, err;
};

namespace detail {

inline std::vector<std::string> ChildEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        if (!changes.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

inline void CloseIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

inline void ClosePipes(int (&in)[2], int (&out)[2], int (&err)[2]) {
    for (int* p : {in, out, err}) {
        CloseIfOpen(p[0]);
        CloseIfOpen(p[1]);
    }
}

} // namespace detail

inline ChildResult RunChild(const ChildCommand& command) {
    ChildResult result;
    if (command.argv.empty()) return result;
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec: only the copies on 0, 1 and 2 reach the child, so nothing it leaves
    // running holds the test's ends open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
        (!command.mergeStderr && pipe2(err, O_CLOEXEC) != 0)) {
        detail::ClosePipes(in, out, err);
        return result;
    }
    // A child that exits before reading all its input must not take the test down with
    // SIGPIPE; the child itself starts with the default action.
    static const bool kPipeSignalIgnored = [] {
        signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)kPipeSignalIgnored;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, command.mergeStderr ? out[1] : err[1], 2);

    std::vector<std::string> args = command.argv;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = detail::ChildEnvironment(command.environment);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    detail::CloseIfOpen(in[0]);
    detail::CloseIfOpen(out[1]);
    detail::CloseIfOpen(err[1]);
    if (spawned != 0) {
        detail::ClosePipes(in, out, err);
        return result;
    }

    // Feed stdin and drain both streams together, so that neither side blocks on a full pipe.
    const std::string input = command.stdinText.value_or("");
    size_t written = 0;
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    if (input.empty()) detail::CloseIfOpen(in[1]);
    const auto deadline = std::chrono::steady_clock::now() + command.timeout;
    while (out[0] >= 0 || err[0] >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            break;
        }
        pollfd fds[3];
        int n = 0;
        for (int fd : {out[0], err[0]})
            if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
        if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
        if (poll(fds, nfds_t(n), int(std::min<long long>(left.count(), 100))) <= 0) continue;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == in[1]) {
                ssize_t w = write(in[1], input.data() + written, input.size() - written);
                if (w > 0) written += size_t(w);
                if (w < 0 || written == input.size()) detail::CloseIfOpen(in[1]);
                continue;
            }
            const bool isOut = fds[i].fd == out[0];
            char buf[8192];
            ssize_t r = read(fds[i].fd, buf, sizeof buf);
            if (r <= 0) {
                detail::CloseIfOpen(isOut ? out[0] : err[0]);
                continue;
            }
            (isOut ? result.out : result.err).append(buf, size_t(r));
        }
    }
    detail::ClosePipes(in, out, err);

    int status = 0;
    bool reaped = false;
    while (!result.timedOut && !(reaped = waitpid(pid, &status, WNOHANG) == pid)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!reaped) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

} // namespace korvane::test_support
