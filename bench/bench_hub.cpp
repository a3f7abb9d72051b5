// The hub's frame with a large camp: 300 troops on the Team tab and 20 missions in the Base
// tab's list (12 on offer, 8 under way with running countdowns), updated, laid out and drawn
// to the null renderer. Reported per frame; the Team tab is measured with the roster's far
// rows switched off (as the game runs it) and with every row awake (the list without
// culling), and the empty hub is the reference. Also: how long the 300-troop roster takes
// to be made when the tab is shown.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "audio/AudioPackageComponent.h"
#include "audio/SilentAudioBackend.h"
#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "content/MissionDB.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/ReplicatorDB.h"
#include "screens/MainApplicationScene.h"
#include "screens/hub/GameTabTeamWidgetController.h"
#include "shell/KorvaneGameManager.h"
#include "shell/LaunchFlowManager.h"
#include "shell/launch/LaunchScenes.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/tabs/GameTabManager.h"
#include "ui/widgets/KineticScrollView.h"

using namespace korvane;

namespace {

class Hub {
public:
    explicit Hub(bool full) {
        _dir = (std::filesystem::temp_directory_path() / ("korvane-bench-hub-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(_dir);
        Paths::SetPersistentDataDir(_dir);
        JSON_Loader::ResetAllCatalogues();
        ReplicatorDB::ResetForTests();
        AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
        engine = std::make_unique<Engine>(Engine::Config{});
        LaunchScenes::StartManagers(*engine);
        engine->RunUntil([] { return KorvaneGameManager::InstanceIsReady(); }, 600);
        if (full) Fill();
        engine->scenes().LoadScene(MainApplicationScene::kSceneName);
        if (auto* launch = LaunchFlowManager::Instance()) launch->StartedWithoutTheLaunch();
        engine->RunFrames(10);
    }
    ~Hub() {
        engine.reset();
        AudioPackageComponent::SetBackendFactory(nullptr);
        Paths::SetPersistentDataDir("");
        std::filesystem::remove_all(_dir);
    }

    void Show(eGameTab tab) {
        GameTabManager::Instance()->ShowTab(tab, false);
        engine->RunFrames(40);
    }
    GameTabTeamWidgetController* roster() const {
        Node* n = engine->Find("Hub/Tabs/TeamTab/Roster");
        return n ? n->GetComponent<GameTabTeamWidgetController>() : nullptr;
    }

    ScopedManualClock clock;
    std::unique_ptr<Engine> engine;

private:
    void Fill() {
        const char* kinds[] = {"troop_melee_brawler", "troop_ranged_rifleman", "troop_tank_wall", "troop_support_medic",
                               "troop_melee_captain", "troop_ranged_longshot"};
        int alive = CardDB::MyCardsByType_alive_Count(CardType::Troop);
        for (int i = alive; i < 300; ++i) CardDB::AddToMyCards_alive(CardDB::GetBaseCard(kinds[i % 6])->CreateInstanceCard(-1));
        // Eight missions under way (their teams stay on the roster: occupied troops still show).
        const char* longOnes[] = {"9", "10", "11", "s3", "8", "7", "p2", "11b"};
        UserData* store = UserDataManager::UserDataInstance();
        for (const char* key : longOnes) {
            auto m = MissionDB::FakeCreateAPossibleOfferedMission(key);
            auto free = CardDB::GetAvailableTroops();
            for (int i = 0; i < m->requiredTroopsOnMission(); ++i) m->AssignTroopToMission(free[size_t(i)]);
            store->setThePlayer_supplies(store->thePlayer_supplies() + m->requiredSupplies());
            MissionDB::AcceptMission(m);
        }
        // Twelve on offer (the first one of a new game among them).
        for (int i = int(MissionDB::GetOfferedMissions().size()); i < 12; ++i)
            MissionDB::FakeCreateAPossibleOfferedMission(i % 2 ? "6" : "3b");
    }
    std::string _dir;
};

void Frames(benchmark::State& state, Hub& hub) {
    for (auto _ : state) hub.engine->Frame(1.0 / 60.0);
    state.SetLabel("per frame");
}

void BM_HubFrame_EmptyCamp_Reference(benchmark::State& state) {
    Hub hub(false);
    hub.Show(eGameTab::eBase);
    Frames(state, hub);
}
BENCHMARK(BM_HubFrame_EmptyCamp_Reference)->Unit(benchmark::kMicrosecond);

void BM_HubFrame_BaseTab_20Missions(benchmark::State& state) {
    Hub hub(true);
    hub.Show(eGameTab::eBase);
    Frames(state, hub);
}
BENCHMARK(BM_HubFrame_BaseTab_20Missions)->Unit(benchmark::kMicrosecond);

void BM_HubFrame_TeamTab_300Troops(benchmark::State& state) {
    Hub hub(true);
    hub.Show(eGameTab::eTeam);
    Frames(state, hub);
}
BENCHMARK(BM_HubFrame_TeamTab_300Troops)->Unit(benchmark::kMicrosecond);

void BM_HubFrame_TeamTab_300Troops_EveryRowAwake(benchmark::State& state) {
    Hub hub(true);
    auto* list = hub.engine->Find("Hub/Tabs/TeamTab/Roster")->GetComponent<KineticScrollView>();
    list->cullBeyondViewports = 0;
    hub.Show(eGameTab::eTeam);
    for (const auto& row : list->content->children()) row->SetActive(true);
    Frames(state, hub);
}
BENCHMARK(BM_HubFrame_TeamTab_300Troops_EveryRowAwake)->Unit(benchmark::kMicrosecond);

void BM_HubFrame_TeamTab_300Troops_Scrolling(benchmark::State& state) {
    Hub hub(true);
    hub.Show(eGameTab::eTeam);
    auto* list = hub.engine->Find("Hub/Tabs/TeamTab/Roster")->GetComponent<KineticScrollView>();
    float p = 0, step = 0.004f;
    for (auto _ : state) {
        p += step;
        if (p > 1 || p < 0) step = -step;
        list->SetNormalizedPosition({0, p});
        hub.engine->Frame(1.0 / 60.0);
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_HubFrame_TeamTab_300Troops_Scrolling)->Unit(benchmark::kMicrosecond);

void BM_Roster_Rebuild_300Troops(benchmark::State& state) {
    Hub hub(true);
    hub.Show(eGameTab::eTeam);
    for (auto _ : state) {
        hub.roster()->RebuildHub();
        hub.engine->Frame(1.0 / 60.0);
    }
    state.SetLabel("rebuild and its frame");
}
BENCHMARK(BM_Roster_Rebuild_300Troops)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
