// The game as a process, headless as the README runs it (offscreen video, dummy audio):
// - the launch, from the spawn to the first frame presented, and the exit after it, each
//   beside a bare SDL program (bench/reference) that opens the same kind of renderer and
//   presents one frame, run alternately in the same benchmark;
// - the launch with the bypass switch to the hub ready for a tap, on a fresh save and on the
//   save an earlier launch left, beside the bare program's launch to its first frame;
// - the cost of a frame (CPU of the whole process, all its threads) and the resident memory
//   of a run of frames, beside the bare program drawing as many frames.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

struct ChildRun {
    bool ok = false;
    double firstFrameSeconds = 0;  // spawn -> "first frame presented" on its standard output
    double hubSeconds = 0;         // spawn -> "hub ready for a tap" (0: not said)
    double exitSeconds = 0;        // that line -> the process has ended
    double cpuSeconds = 0;         // user + system, every thread
    double maxRssMb = 0;
};

double Seconds(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Runs the program headless with its standard output on a pipe and its errors discarded.
ChildRun RunHeadless(const std::vector<std::string>& args) {
    ChildRun run;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    Steady::time_point start = Steady::now();
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    bool seen = false, hubSeen = false;
    Steady::time_point presented = start;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, size_t(n));
        if (!seen && text.find("first frame presented\n") != std::string::npos) {
            presented = Steady::now();
            seen = true;
        }
        if (!hubSeen && text.find("hub ready for a tap\n") != std::string::npos) {
            run.hubSeconds = Seconds(start, Steady::now());
            hubSeen = true;
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    Steady::time_point ended = Steady::now();
    run.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.firstFrameSeconds = Seconds(start, presented);
    run.exitSeconds = Seconds(presented, ended);
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxRssMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

// A data folder of the bench's own, so the player's save is never touched; the first run
// makes the save that the timed runs then load. Removed when the bench ends.
struct DataFolder {
    std::string path =
        (fs::temp_directory_path() / ("korvane-bench-launch-" + std::to_string(::getpid()))).string();
    DataFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::string& DataDir() {
    static const DataFolder folder;
    return folder.path;
}

// KORVANE_BENCH_APP runs another build of the game (an older one, to compare) in its place.
std::string GamePath() {
    const char* other = std::getenv("KORVANE_BENCH_APP");
    return other && *other ? other : KORVANE_APP_PATH;
}

ChildRun RunGame(int frames) {
    return RunHeadless({GamePath(), "--bypass-splash", "--data-dir", DataDir(), "--frames",
                        std::to_string(frames)});
}

ChildRun RunBare(bool software, int frames) {
    return RunHeadless({KORVANE_BARE_SDL_PATH, software ? "software" : "accelerated", std::to_string(frames)});
}

bool WarmUp() {
    static const bool ok = RunGame(1).ok && RunBare(true, 1).ok && RunBare(false, 1).ok;
    return ok;
}

// The mean of a figure summed over the iterations, the reference's beside it, their ratio,
// and which renderer the reference used.
void ReportBeside(benchmark::State& state, const std::string& name, double sum, double referenceSum) {
    double n = double(state.iterations());
    state.counters[name] = sum / n;
    state.counters["ref_" + name] = referenceSum / n;
    state.counters[name.substr(0, name.rfind('_')) + "_x_ref"] = referenceSum > 0 ? sum / referenceSum : 0;
    state.SetLabel(std::string("reference renderer: ") + (state.range(0) == 0 ? "software" : "accelerated"));
}

// Arg: the bare program's renderer (0 software, 1 accelerated); the game picks its own.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    const bool software = state.range(0) == 0;
    if (!WarmUp()) {
        state.SkipWithError("the game or the bare SDL program did not run headless");
        return;
    }
    double game = 0, gameExit = 0, bare = 0, bareExit = 0, rss = 0;
    for (auto _ : state) {
        ChildRun reference = RunBare(software, 1);
        ChildRun run = RunGame(1);
        if (!run.ok || !reference.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(run.firstFrameSeconds);
        game += run.firstFrameSeconds;
        gameExit += run.exitSeconds;
        bare += reference.firstFrameSeconds;
        bareExit += reference.exitSeconds;
        rss += run.maxRssMb;
    }
    ReportBeside(state, "first_frame_ms", game * 1e3, bare * 1e3);
    ReportBeside(state, "exit_ms", gameExit * 1e3, bareExit * 1e3);
    state.counters["rss_MB"] = rss / double(state.iterations());
}
BENCHMARK(BM_LaunchToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

// Arg: 0 a fresh save each launch, 1 the save the previous launch left. The reference is the
// bare program on the software renderer, the one the game picks headless.
void BM_LaunchToHub(benchmark::State& state) {
    constexpr int kFrames = 120;  // the bypassed launch reaches the hub in about 50
    const bool fresh = state.range(0) == 0;
    if (!WarmUp()) {
        state.SkipWithError("the game or the bare SDL program did not run headless");
        return;
    }
    double game = 0, bare = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(DataDir(), ec)) fs::remove_all(entry.path(), ec);
            state.ResumeTiming();
        }
        ChildRun reference = RunBare(true, 1);
        ChildRun run = RunGame(kFrames);
        if (!run.ok || !reference.ok || run.hubSeconds <= 0) {
            state.SkipWithError("a run failed or never reached the hub");
            return;
        }
        state.SetIterationTime(run.hubSeconds);
        game += run.hubSeconds;
        bare += reference.firstFrameSeconds;
    }
    double n = double(state.iterations());
    state.counters["hub_ms"] = game * 1e3 / n;
    state.counters["ref_first_frame_ms"] = bare * 1e3 / n;
    state.counters["hub_x_ref"] = bare > 0 ? game / bare : 0;
    state.SetLabel(fresh ? "fresh save" : "the previous launch's save");
}
BENCHMARK(BM_LaunchToHub)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// CPU per frame from the difference between a long and a one-frame run, so the launch
// does not count; resident memory at the end of the long run.
void BM_HeadlessFrameCost(benchmark::State& state) {
    constexpr int kFrames = 301;
    const bool software = state.range(0) == 0;
    if (!WarmUp()) {
        state.SkipWithError("the game or the bare SDL program did not run headless");
        return;
    }
    double cpu = 0, refCpu = 0, rss = 0, refRss = 0;
    for (auto _ : state) {
        ChildRun shortRun = RunGame(1), longRun = RunGame(kFrames);
        ChildRun refShort = RunBare(software, 1), refLong = RunBare(software, kFrames);
        if (!shortRun.ok || !longRun.ok || !refShort.ok || !refLong.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        double perFrame = (longRun.cpuSeconds - shortRun.cpuSeconds) / (kFrames - 1);
        state.SetIterationTime(perFrame > 0 ? perFrame : 0);
        cpu += perFrame;
        refCpu += (refLong.cpuSeconds - refShort.cpuSeconds) / (kFrames - 1);
        rss += longRun.maxRssMb;
        refRss += refLong.maxRssMb;
    }
    ReportBeside(state, "frame_cpu_ms", cpu * 1e3, refCpu * 1e3);
    ReportBeside(state, "rss_MB", rss, refRss);
}
BENCHMARK(BM_HeadlessFrameCost)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

BENCHMARK_MAIN();
