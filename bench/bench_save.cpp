// The save at every size: a veteran's store (5,000 cards across the collections, 1,000
// missions, 200 pending packs, 3 replicators, a long calendar) and stores 2, 4 and 10 times
// its size. Each figure is set beside the openssl command doing the plain cipher work on the
// same bytes in the same run:
//   load            read + decrypt + rebuild the store   vs  openssl enc -d -a -A  on the save file
//   save (worker)   the whole save, worker included      vs  openssl enc -a -A  writing the same
//                                                             plain bytes to a file, then sync
//   save frame      what the frame of a save costs on the main thread (goal: under 1 ms)
// After the timings a table gives each as a ratio to its reference, and the peak memory of a
// load (measured in a fresh process, beyond what that process holds before it loads) as a
// ratio to the file's size.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DeploymentSettings.h"
#include "core/GlobalSettings.h"
#include "core/Random.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "core/Utility_Timers.h"
#include "rules/CardPack.h"
#include "rules/CardRecordKinds.h"
#include "rules/DaysPlayed.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/Replicator.h"
#include "rules/RulesRecordKinds.h"
#include "state/UserDataManager.h"
#include "state/Utility_Crypto_Encryptor.h"

extern char** environ;

using namespace korvane;
namespace fs = std::filesystem;

namespace {

const int kScales[] = {1, 2, 4, 10};
// The save key, in hex for the openssl command. Decrypting the whole file under any vector
// garbles only the first block (the file's own vector), which is the same work.
std::string KeyHex() {
    auto key = Utility_Crypto_Encryptor::Base64Decode(DeploymentSettings::SaveKey()).value_or(std::vector<uint8_t>{});
    std::string hex;
    char buf[3];
    for (uint8_t b : key) {
        std::snprintf(buf, sizeof buf, "%02x", unsigned(b));
        hex += buf;
    }
    return hex;
}
const char* kIvHex = "000102030405060708090a0b0c0d0e0f";

fs::path BenchDir(int scale) { return fs::temp_directory_path() / ("korvane-bench-save-x" + std::to_string(scale)); }

std::shared_ptr<InstanceCard> MakeCard(int i, bool demolished) {
    Json j = {{"key", Utility::GetNewUIDString()},
              {"baseCardKey", "troop_" + std::to_string(i % 40)},
              {"specificName", "Survivor Name " + std::to_string(i)},
              {"instanceRank", i % 13},
              {"isLeader", i % 9 == 0},
              {"occupied", false},
              {"demolished", demolished}};
    return InstanceCard::FromJSON(j.dump());
}

// Every tenth mission is still under way, with five of the alive troops on it.
std::shared_ptr<InstanceMission> MakeMission(int i, GuidDictionary<InstanceCard>::iterator& nextTroop) {
    Json j = Json::parse(InstanceMission().ToJSON());
    DateTime start = DateTime::FromCivil(2026, 1, 1) + TimeSpan::FromHours(i);
    j["key"] = Utility::GetNewUIDString();
    j["connectedBaseMission"] = std::to_string(i % 60 + 1);
    j["missionLaunchOrder"] = i;
    const bool away = i % 10 == 0;
    j["missionState"] = away ? "eTravelling" : "eFinished";
    j["offerSpan"] = TimeRange(start, start + TimeSpan::FromHours(24)).ToJSON();
    j["travellingSpan"] = TimeRange(start, start + TimeSpan::FromMinutes(45)).ToJSON();
    j["troopsOnMission"] = Json::array();
    for (int t = 0; t < 5; ++t) {
        if (!away) {
            j["troopsOnMission"].push_back(Utility::GetNewUIDString());
            continue;
        }
        nextTroop->second->SetOccupied(true);
        j["troopsOnMission"].push_back(nextTroop->first.ToString());
        ++nextTroop;
    }
    j["toolsAssignedToTroops"] = Json::array({Utility::GetNewUIDString(), Utility::GetNewUIDString()});
    j["ashgridToEncounter"] = Json::array({Utility::GetNewUIDString(), Utility::GetNewUIDString()});
    j["missionTeamResult"] = "eWon";
    j["missionIndividualResults"] = Json::array({"eSurvived", "eSurvived", "eRetreated", "eKilled", "eSurvived"});
    j["missionAshgridResults"] = Json::array({0, 3});
    return InstanceMission::FromJSON(j.dump());
}

// Fills a store as a long-time player's would be, `scale` times over.
bool FillVeteranStore(UserData& store, int scale) {
    auto alive = std::make_shared<GuidDictionary<InstanceCard>>();
    auto demolished = std::make_shared<GuidDictionary<InstanceCard>>();
    auto unrevealed = std::make_shared<GuidDictionary<InstanceCard>>();
    auto ashgrid = std::make_shared<GuidDictionary<InstanceCard>>();
    const struct {
        GuidDictionary<InstanceCard>* dict;
        int count;
        bool demolished;
    } groups[] = {{alive.get(), 3200, false}, {demolished.get(), 1300, true}, {unrevealed.get(), 300, false},
                  {ashgrid.get(), 200, false}};
    int n = 0;
    for (const auto& g : groups)
        for (int i = 0; i < g.count * scale; ++i) {
            auto c = MakeCard(n++, g.demolished);
            if (!c) return false;
            g.dict->Add(c->key(), c);
        }
    auto missions = std::make_shared<GuidDictionary<InstanceMission>>();
    auto nextTroop = alive->begin();
    for (int i = 0; i < 1000 * scale; ++i) {
        auto m = MakeMission(i, nextTroop);
        if (!m) return false;
        missions->Add(m->key(), m);
    }
    auto packs = std::make_shared<RecordList<CardPack>>();
    for (int i = 0; i < 200 * scale; ++i) {
        auto p = std::make_shared<CardPack>();
        for (int c = 0; c < 3; ++c) p->cardsRemainingInPack.push_back(Utility::GetNewUID());
        p->revealedCardsInPack.push_back(Utility::GetNewUID());
        packs->push_back(p);
    }
    auto replicators = std::make_shared<RecordList<Replicator>>();
    DateTime now = DateTime::FromCivil(2026, 6, 1, 12);
    for (int i = 0; i < 3; ++i)
        replicators->push_back(std::make_shared<Replicator>(Utility::GetNewUID(), std::string("tool_crossbow"),
                                                            TimeRange(now, now + TimeSpan::FromMinutes(15))));
    std::vector<int> days;
    for (int d = 1; d <= 400; ++d) days.push_back(d);

    store.setCards_myCards_alive(alive);
    store.setCards_myCards_demolished(demolished);
    store.setCards_unrevealedCards(unrevealed);
    store.setCards_ashgridCards(ashgrid);
    store.setMissions_allInstanceMissions(missions);
    store.setCards_pendingRewardPacks(packs);
    store.setReplicators_replicatorList(replicators);
    store.setThePlayer_daysPlayed(std::make_shared<DaysPlayed>(DateTime::FromCivil(2025, 5, 1), days));
    store.setThePlayer_playername("Veteran");
    store.setThePlayer_supplies(123456);
    store.local_BackendIdentityKey();
    return true;
}

void RegisterKinds() {
    GlobalSettings::ResetToShipping();
    CardRecordKinds::Register();
    RulesRecordKinds::Register();
}

// One store at a time is the game's; a benchmark of another size builds its own.
struct Veteran {
    int scale = 0;
    std::unique_ptr<UserDataManager> manager;
    fs::path plainFile;
    size_t plainBytes = 0;
    size_t fileBytes = 0;
    bool ok = false;
};

Veteran& VeteranOfScale(int scale) {
    static Veteran v;
    if (v.scale == scale) return v;
    v.manager.reset();
    v = Veteran{};
    v.scale = scale;
    Random::Seed(uint32_t(scale));
    RegisterKinds();
    fs::remove_all(BenchDir(scale));
    fs::create_directories(BenchDir(scale));
    v.manager = std::make_unique<UserDataManager>(BenchDir(scale).string());
    v.manager->LoadLocalSave();
    v.ok = FillVeteranStore(v.manager->theUserData(), scale);
    v.manager->SaveLocalSave();
    std::string plain;
    std::string why;
    v.ok = v.ok && UserDataManager::ReadSaveText(v.manager->secureFileName(), true, plain, why);
    v.plainBytes = plain.size();
    v.fileBytes = fs::file_size(v.manager->secureFileName());
    v.plainFile = BenchDir(scale) / "plain.txt";
    std::ofstream(v.plainFile, std::ios::binary) << plain;
    return v;
}

bool Ready(benchmark::State& state, Veteran& v) {
    if (!v.ok) {
        state.SkipWithError("the veteran store could not be built");
        return false;
    }
    return true;
}

// Runs a command line without a shell in between (the arguments are ours).
struct ChildRun {
    int status = -1;
};
ChildRun Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ChildRun out;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return out;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return out;
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<std::string> OpensslDecrypt(const Veteran& v) {
    return {"openssl", "enc", "-d", "-a", "-A", "-aes-256-cbc", "-K", KeyHex(), "-iv", kIvHex,
            "-in", v.manager->secureFileName(), "-out", "/dev/null"};
}

// The load of the game's launch, on the game's own store: emptied first (outside the
// timing: freeing a store is no part of a launch), then loaded from the file.
void BM_Load(benchmark::State& state) {
    Veteran& v = VeteranOfScale(int(state.range(0)));
    if (!Ready(state, v)) return;
    UserDataManager& m = *v.manager;
    m.WaitForPendingSave();
    const size_t keys = m.theUserData().size();
    for (auto _ : state) {
        state.PauseTiming();
        m.theUserData().Clear();
        state.ResumeTiming();
        m.LoadLocalSave();
        if (m.theUserData().size() != keys || !m.damagedSaveKeptAside().empty()) {
            state.SkipWithError("the load did not give the store back");
            return;
        }
    }
    state.counters["file_MB"] = double(v.fileBytes) / 1e6;
}

// The reference of a load: the openssl command decoding and decrypting the same file.
void BM_OpensslDecrypt(benchmark::State& state) {
    Veteran& v = VeteranOfScale(int(state.range(0)));
    if (!Ready(state, v)) return;
    const auto command = OpensslDecrypt(v);
    for (auto _ : state)
        if (Run(command).status != 0) {
            state.SkipWithError("openssl enc -d failed");
            return;
        }
}

// One change of play (a card goes on a mission, a mission records a result) and the save it
// asks for.
void ChangeSomething(UserData& store, int i) {
    auto alive = store.cards_myCards_alive();
    auto card = alive->Get(alive->begin()->first);
    card->SetOccupied(i % 2 == 0);
    auto missions = store.missions_allInstanceMissions();
    missions->begin()->second->ClearResults();
    store.SaveIfChanged(true);
}

// The frame in which a save happens: what Update() spends on the main thread. The worker's
// text, encryption and write are waited for outside the timing.
void BM_SaveFrameMainThread(benchmark::State& state) {
    Veteran& v = VeteranOfScale(int(state.range(0)));
    if (!Ready(state, v)) return;
    UserDataManager& m = *v.manager;
    m.SetSaveOnWorker(true);
    int i = 0;
    for (auto _ : state) {
        ChangeSomething(m.theUserData(), ++i);
        m.Update();
        state.PauseTiming();
        m.WaitForPendingSave();
        state.ResumeTiming();
    }
}

// The whole save of such a frame, worker included: snapshot, text, encryption, the check that
// it decrypts, the flushed write and the rename.
void BM_SaveWhole(benchmark::State& state) {
    Veteran& v = VeteranOfScale(int(state.range(0)));
    if (!Ready(state, v)) return;
    UserDataManager& m = *v.manager;
    m.SetSaveOnWorker(true);
    int i = 0;
    for (auto _ : state) {
        ChangeSomething(m.theUserData(), ++i);
        m.Update();
        m.WaitForPendingSave();
    }
    if (m.theUserData().userDataDirty()) state.SkipWithError("the save did not go through");
    state.counters["plain_MB"] = double(v.plainBytes) / 1e6;
}

// The reference of a save: the openssl command encrypting the same plain bytes into a file
// beside the save, then that file synced to disk.
void BM_OpensslEncryptAndSync(benchmark::State& state) {
    Veteran& v = VeteranOfScale(int(state.range(0)));
    if (!Ready(state, v)) return;
    const std::string out = (BenchDir(v.scale) / "openssl-out.txt").string();
    const std::vector<std::string> encrypt = {"openssl", "enc", "-a", "-A", "-aes-256-cbc", "-K", KeyHex(),
                                              "-iv", kIvHex, "-in", v.plainFile.string(), "-out", out};
    const std::vector<std::string> sync = {"sync", out};
    for (auto _ : state)
        if (Run(encrypt).status != 0 || Run(sync).status != 0) {
            state.SkipWithError("openssl enc or sync failed");
            return;
        }
}

// Collects every run so the ratios can be printed after the console's own table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (!r.error_occurred) milliseconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> milliseconds;  // by name
};

// A figure of /proc/self/status in kB ("VmHWM", "VmRSS"): the memory of this process image
// alone, whatever the process that started it held.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// Runs every step of a save and a load once on a save of a few records, so that the code
// and the crypto library are in memory before the real load is measured.
void WarmUp(const fs::path& dir) {
    fs::remove_all(dir);
    {
        UserDataManager small(dir.string());
        small.LoadLocalSave();
        auto cards = std::make_shared<GuidDictionary<InstanceCard>>();
        for (int i = 0; i < 5; ++i) {  // the team of the mission under way
            auto card = MakeCard(i, false);
            cards->Add(card->key(), card);
        }
        auto missions = std::make_shared<GuidDictionary<InstanceMission>>();
        auto troop = cards->begin();
        auto mission = MakeMission(0, troop);
        missions->Add(mission->key(), mission);
        auto packs = std::make_shared<RecordList<CardPack>>();
        packs->push_back(std::make_shared<CardPack>());
        small.theUserData().setCards_myCards_alive(cards);
        small.theUserData().setMissions_allInstanceMissions(missions);
        small.theUserData().setCards_pendingRewardPacks(packs);
        small.SaveLocalSave();
    }
    UserDataManager again(dir.string());
    again.LoadLocalSave();
}

// The child process of a peak-memory measurement: loads the save in `dir` as the game's
// launch does and writes to `report` how far above its resident memory before the load its
// peak went, in kB. The code and libraries a load runs are in memory by then (they are shared,
// and no part of what a load holds).
int LoadOnly(const std::string& dir, const std::string& report) {
    RegisterKinds();
    WarmUp(fs::path(report).parent_path() / "warm-up");
    UserDataManager m(dir);
    // Resets the peak to what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS");
    m.LoadLocalSave();
    std::ofstream(report) << (StatusKb("VmHWM") - before);
    return m.theUserData().size() > 0 && m.damagedSaveKeptAside().empty() ? 0 : 4;
}

// The peak memory of one load in a fresh process, in MB beyond what it held before.
double LoadPeakMb(const char* self, const Veteran& v) {
    const std::string report = (BenchDir(v.scale) / "peak.txt").string();
    if (Run({self, "--load-only=" + BenchDir(v.scale).string(), "--report=" + report}).status != 0) return -1;
    long kb = -1;
    std::ifstream(report) >> kb;
    return double(kb) * 1024 / 1e6;
}

void PrintSummary(const CollectingReporter& r, const char* self) {
    // A name as run ("BM_Load/4", "BM_SaveFrameMainThread/4/iterations:60").
    auto ms = [&r](const std::string& name) {
        for (const auto& [run, value] : r.milliseconds)
            if (run == name || run.rfind(name + "/", 0) == 0) return value;
        return -1.0;
    };
    std::printf("\n%-6s %9s | %10s %10s %7s | %12s %7s | %10s %10s %7s\n", "scale", "file MB", "load ms", "ossl -d",
                "ratio", "peak MB", "/file", "save ms", "ossl+sync", "ratio");
    for (int k : kScales) {
        const std::string arg = "/" + std::to_string(k);
        Veteran& v = VeteranOfScale(k);
        double peakMb = LoadPeakMb(self, v);
        double fileMb = double(v.fileBytes) / 1e6;
        double l = ms("BM_Load" + arg), lr = ms("BM_OpensslDecrypt" + arg);
        double s = ms("BM_SaveWhole" + arg), sr = ms("BM_OpensslEncryptAndSync" + arg);
        std::printf("x%-5d %9.2f | %10.2f %10.2f %7.2f | %12.2f %7.2f | %10.2f %10.2f %7.2f\n", k, fileMb, l, lr,
                    l / lr, peakMb, peakMb / fileMb, s, sr, s / sr);
    }
    std::printf("\n%-6s %18s\n", "scale", "save frame ms");
    for (int k : kScales) std::printf("x%-5d %18.3f\n", k, ms("BM_SaveFrameMainThread/" + std::to_string(k)));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], "--load-only=", 12) == 0 && std::strncmp(argv[2], "--report=", 9) == 0)
        return LoadOnly(argv[1] + 12, argv[2] + 9);
    for (int k : kScales) {
        benchmark::RegisterBenchmark("BM_Load", BM_Load)
            ->Arg(k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OpensslDecrypt", BM_OpensslDecrypt)
            ->Arg(k)
            ->Unit(benchmark::kMillisecond);
        // Every frame's save is waited for outside the timing: a fixed count keeps the run short.
        benchmark::RegisterBenchmark("BM_SaveFrameMainThread", BM_SaveFrameMainThread)
            ->Arg(k)
            ->Iterations(60)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SaveWhole", BM_SaveWhole)
            ->Arg(k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OpensslEncryptAndSync", BM_OpensslEncryptAndSync)
            ->Arg(k)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter, "/proc/self/exe");
    benchmark::Shutdown();
    // KORVANE_BENCH_KEEP_SAVES=1 leaves the saves in place, to look at a load with a profiler.
    if (std::getenv("KORVANE_BENCH_KEEP_SAVES") == nullptr)
        for (int k : kScales) fs::remove_all(BenchDir(k));
    return 0;
}
