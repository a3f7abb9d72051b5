// The launch with the bypass switch (`korvane --bypass-splash`), from the first scene to the
// main application being let in, on a fresh save and on a veteran's (the first grant, 200
// packs of three troops and 200 days played; ten times as much for `veteran_x10`). Headless, sounds keeping game time, the clock
// moved frame by frame: what is measured is the wall time of the launch's work (scene builds,
// content, the save's load and the frames in between); `frames` is the launch's length.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <numeric>

#include "audio/AudioPackageComponent.h"
#include "audio/AudioSettings.h"
#include "audio/SilentAudioBackend.h"
#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/Paths.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "rules/CardPack.h"
#include "rules/CalendarManager.h"
#include "rules/CardRecordKinds.h"
#include "rules/DaysPlayed.h"
#include "rules/RulesRecordKinds.h"
#include "screens/MainApplicationScene.h"
#include "shell/AppLaunch.h"
#include "shell/LaunchFlowManager.h"
#include "shell/launch/LaunchScenes.h"
#include "state/Player.h"
#include "state/UserDataManager.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

fs::path BenchDir(const std::string& which) {
    return fs::temp_directory_path() / ("korvane-bench-launch-" + std::to_string(::getpid()) + "-" + which);
}

// The save the launch will read: none for a fresh start (0), a long-played one for a veteran
// (played `veteran` times as long).
fs::path PrepareSave(int veteran) {
    fs::path dir = BenchDir(veteran ? "veteran" + std::to_string(veteran) : "fresh");
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!veteran) return dir;
    CardRecordKinds::Register();
    RulesRecordKinds::Register();
    JSON_Loader().Load();
    UserDataManager store(dir.string());
    store.LoadLocalSave();
    store.SetSaveOnWorker(false);
    {
        Player player;
        player.GrantInitialPackAndMission();
        for (int i = 0; i < 200 * veteran; ++i)
            if (auto pack = CardPack::AssembleCardPack("threeTroops"))
                for (const Guid& id : pack->cardsRemainingInPack) CardDB::MoveFromUnrevealedToMyCards_alive(id);
        std::vector<int> days(size_t(200 * veteran));
        std::iota(days.begin(), days.end(), 1);
        player.setDaysPlayed(std::make_shared<DaysPlayed>(
            CalendarManager::LocalDateNow() - TimeSpan(int64_t(200) * veteran * kTicksPerDay), days));
        player.setSupplies(4000);
        player.setPlayername("Veteran");
    }
    store.SaveLocalSave();
    return dir;
}

void BM_LaunchToHub(benchmark::State& state, int veteran) {
    ScopedManualClock clock;
    const fs::path dir = PrepareSave(veteran);
    const fs::path save = dir / UserDataManager::kSecureFileLeaf;
    const fs::path original = dir / "original.save";
    if (fs::exists(save)) fs::copy_file(save, original);
    Paths::SetPersistentDataDir(dir.string());
    AudioSettings::Reload();
    AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
    GlobalSettings::BYPASS_LICENSE_SPLASH = true;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every launch reads the same save.
        fs::remove(save);
        if (fs::exists(original)) fs::copy_file(original, save);
        AppLaunch::launched = false;
        state.ResumeTiming();
        Engine engine;
        LaunchScenes::StartGame(engine);
        const uint64_t first = engine.frameCount();
        engine.RunUntil([&] {
            auto* launch = LaunchFlowManager::Instance();
            return launch && launch->launchFinished() && engine.scenes().IsLoaded(MainApplicationScene::kSceneName);
        });
        frames += double(engine.frameCount() - first);
        state.PauseTiming();
        engine.NotifyApplicationQuit();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / double(state.iterations());
    GlobalSettings::ResetToShipping();
    AudioPackageComponent::SetBackendFactory(nullptr);
    Paths::SetPersistentDataDir("");
    fs::remove_all(dir);
}

} // namespace

BENCHMARK_CAPTURE(BM_LaunchToHub, fresh, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaunchToHub, veteran, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaunchToHub, veteran_x10, 10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
