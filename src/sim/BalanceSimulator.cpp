/*
 * Plays simulated runs for a list of styles and seeds and hands back their records, either in this
 * process or spread over forked children. Construction swaps in a manual clock and a counting
 * logger, makes a store and fills the process-wide catalogues, and destruction takes all of that
 * down again. Both ways of running go through RunOne; the forked way sends each record through a
 * pipe as one JSON line, which the parent collects and then puts back into job order.
 */
#include "sim/BalanceSimulator.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "content/JSON_Loader.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "rules/CardRecordKinds.h"
#include "rules/RulesRecordKinds.h"
#include "sim/BalancePolicy.h"
#include "sim/BalanceRun.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {

// Counts what the model warns about, instead of printing it once per seed.
class CountingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Only ever grows; RunOne takes the difference of two readings to get the count of a single
    // run.
    int warnings = 0;

protected:
    // The base sink calls this with its mutex held, so a plain int is enough. Errors and critical
    // messages count as warnings too.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level >= spdlog::level::warn) ++warnings;
    }
    void flush_() override {}
};

} // namespace

struct BalanceSimulator::QuietLog {
    // Initialised before the constructor body replaces the default logger, so it holds the one the
    // destructor must put back.
    std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    std::shared_ptr<CountingSink> sink = std::make_shared<CountingSink>();
    QuietLog() {
        auto logger = std::make_shared<spdlog::logger>("balance-simulator", sink);
        logger->set_level(spdlog::level::warn);
        spdlog::set_default_logger(logger);
    }
    ~QuietLog() { spdlog::set_default_logger(previous); }
};

BalanceSimulator::BalanceSimulator(const std::string& contentDir)
    : _contentDir(contentDir.empty() ? Paths::ContentDir() : contentDir) {
    // Returning here leaves _clock null, which RunOne and the destructor read as "nothing was set
    // up".
    if (UserDataManager::Instance() != nullptr) {
        _problems.push_back("a store is already in use; the simulator needs one of its own");
        return;
    }
    _previousClock = Clock::Current();
    _clock = std::make_shared<ManualClock>(BalanceRun::FirstDay());
    Clock::Set(_clock);
    _log = std::make_unique<QuietLog>();
    // The store is never saved: no save is asked of its manager, and its folder is one that exists.
    _manager = std::make_unique<UserDataManager>(std::filesystem::temp_directory_path().string());
    _manager->SetSaveOnWorker(false);

    JSON_Loader::ResetAllCatalogues();
    CardRecordKinds::Register();
    RulesRecordKinds::Register();
    JSON_Loader loader(_contentDir);
    JSON_Loader::LoadReport report = loader.Load();
    // A single reported problem makes ready() false, even when the loader says the content loaded.
    for (const auto& p : report.problems) _problems.push_back(p);
    if (!report.loaded) _problems.push_back("the content of " + _contentDir + " did not load");
}

BalanceSimulator::~BalanceSimulator() {
    // After the early return in the constructor, the clock, logger and catalogues were never
    // touched, so they must be left as they are.
    if (!_clock) return;  // never set anything up
    // The store goes first, while the catalogues, the quiet log and the manual clock are still in
    // place for its destructor.
    _manager.reset();
    JSON_Loader::ResetAllCatalogues();
    _log.reset();
    Clock::Set(_previousClock);
}

int BalanceSimulator::modelWarnings() const { return _log ? _log->sink->warnings : 0; }

// An unknown style, or a simulator that was never set up, gives a default record and no other sign
// of failure. The run keeps a reference to the policy, so the policy has to outlive it here.
RunRecord BalanceSimulator::RunOne(const std::string& style, uint64_t seed, int days, double sessionMinutes,
                                   const std::function<void(const std::string&)>& trace) {
    auto policy = BalancePolicy::Create(style);
    if (!policy || !_clock) return RunRecord{};
    int before = modelWarnings();
    BalanceRun run(*policy, seed, days, TimeSpan::FromMinutes(sessionMinutes), *_clock);
    if (trace) run.SetTrace(trace);
    RunRecord record = run.Play();
    // With 3 warnings before the run and 5 after it, the record gets 2.
    record[eRunCount::eModelWarnings] = modelWarnings() - before;
    return record;
}

bool BalanceSimulator::RunMany(const SimulationOptions& options, std::vector<RunRecord>& runs,
                               std::string& failure) {
    runs.clear();
    if (!ready()) {
        failure = _problems.front();
        return false;
    }
    std::vector<std::string> styles = options.styles.empty() ? BalancePolicy::StyleNames() : options.styles;
    // Styles are checked before any run starts, because RunOne would answer a misspelt one with an
    // empty record.
    for (const auto& s : styles)
        if (!BalancePolicy::Create(s)) {
            failure = "unknown style : " + s;
            return false;
        }
    struct Job {
        std::string style;
        uint64_t seed;
    };
    std::vector<Job> jobs;
    for (const auto& s : styles)
        for (int i = 0; i < options.seeds; ++i) jobs.push_back({s, options.firstSeed + uint64_t(i)});

    int workers = options.workers;
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1.
    if (workers <= 0) workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    // No more workers than jobs: 4 jobs on 8 cores get 4. An empty job list gives 1, so the branch
    // below returns true with no runs.
    workers = std::min<int>(workers, std::max<int>(1, int(jobs.size())));
    if (workers == 1) {
        for (const auto& j : jobs) runs.push_back(RunOne(j.style, j.seed, options.days, options.sessionMinutes));
        return true;
    }

    // The model keeps its state in process-wide tables, so the seeds are spread over worker
    // processes, each with its own copy of the loaded content; each sends its runs back as
    // JSON lines.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string received;
    };
    std::vector<Worker> pool;
    // A failed pipe or fork only leaves the loop; the workers already started are still read out
    // and waited for below.
    for (int k = 0; k < workers; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            failure = "cannot make a pipe for a worker";
            break;
        }
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            failure = "cannot start a worker process";
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // These are the read ends of earlier workers, inherited by the fork. If they stayed
            // open here, an earlier worker would get no write error after the parent closes its
            // end.
            for (const auto& w : pool) ::close(w.fd);
            FILE* out = ::fdopen(fds[1], "w");
            bool ok = out != nullptr;
            // Jobs are dealt out in turn: with 3 workers and 8 jobs, worker 1 plays jobs 1, 4 and
            // 7. Each style is thereby shared among the workers.
            for (size_t j = size_t(k); j < jobs.size() && ok; j += size_t(workers)) {
                std::string line = RunOne(jobs[j].style, jobs[j].seed, options.days, options.sessionMinutes).ToJSON();
                ok = std::fputs(line.c_str(), out) >= 0 && std::fputc('\n', out) != EOF;
            }
            // Closing flushes the last buffered lines, so a late write error shows up here. It has
            // to come before _exit, which flushes nothing and so also avoids writing out stdio
            // buffers copied from the parent.
            if (out && std::fclose(out) != 0) ok = false;
            ::_exit(ok ? 0 : 3);
        }
        ::close(fds[1]);
        // The parent has just closed its copy of the write end; with it open, read would never
        // report the end of the stream. Closing before the next fork also keeps it out of later
        // workers.
        pool.push_back({pid, fds[0], {}});
    }

    // Read every pipe as it fills, so that no worker waits on a full one.
    size_t open = pool.size();
    while (open > 0) {
        // Rebuilt each round without the finished pipes, so positions shift: once worker 0 is
        // done, pfds[0] belongs to worker 1 and which[0] is 1.
        std::vector<pollfd> pfds;
        std::vector<size_t> which;
        for (size_t i = 0; i < pool.size(); ++i)
            if (pool[i].fd >= 0) {
                pfds.push_back({pool[i].fd, POLLIN, 0});
                which.push_back(i);
            }
        if (::poll(pfds.data(), nfds_t(pfds.size()), -1) < 0) {
            if (errno == EINTR) continue;
            failure = "waiting for the workers failed";
            break;
        }
        for (size_t p = 0; p < pfds.size(); ++p) {
            // A hang-up can arrive with data still in the pipe, so it leads to a read as well; the
            // pipe is closed only when read returns 0 or fails.
            if (!(pfds[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = pool[which[p]];
            char buf[65536];
            ssize_t n = ::read(w.fd, buf, sizeof buf);
            if (n > 0) {
                // A chunk may stop in the middle of a line, so parsing waits until everything has
                // arrived.
                w.received.append(buf, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(w.fd);
                w.fd = -1;
                --open;
            }
        }
    }
    for (auto& w : pool) {
        // Still open only when poll failed. Closing it makes a worker that is blocked on a full
        // pipe fail its write, so the wait below can end.
        if (w.fd >= 0) ::close(w.fd);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && failure.empty())
            failure = "a worker process failed";
    }
    if (!failure.empty()) return false;

    // Workers finish their shares interleaved, so records are looked up by style and seed to
    // restore the job order.
    std::map<std::pair<std::string, uint64_t>, RunRecord> bySeed;
    for (const auto& w : pool) {
        size_t start = 0;
        while (start < w.received.size()) {
            size_t end = w.received.find('\n', start);
            if (end == std::string::npos) end = w.received.size();
            RunRecord r;
            if (!RunRecord::FromJSON(w.received.substr(start, end - start), r)) {
                failure = "a worker sent a run that does not read";
                return false;
            }
            bySeed[{r.style, r.seed}] = std::move(r);
            start = end + 1;
        }
    }
    for (const auto& j : jobs) {
        auto it = bySeed.find({j.style, j.seed});
        if (it == bySeed.end()) {
            failure = "a worker did not send every run";
            runs.clear();
            return false;
        }
        runs.push_back(std::move(it->second));
    }
    return true;
}

} // namespace korvane
