// The combat screen's frame: two machines and five troops on the table, updated, laid out and
// drawn to the null renderer, over the hub as the game shows it. Measured while the player
// gives orders (the cards at rest) and while the fight plays out (gunfire bursts, count-downs,
// a gloat under heavy fire, deaths); the hub alone is the reference. Reported per frame.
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
#include "core/Random.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/ReplicatorDB.h"
#include "screens/MainApplicationScene.h"
#include "screens/mission/Modal_MissionCombat.h"
#include "shell/AppBootstrap.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardController.h"

using namespace korvane;

namespace {

class Table {
public:
    Table() {
        _dir = (std::filesystem::temp_directory_path() / ("korvane-bench-combat-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(_dir);
        Paths::SetPersistentDataDir(_dir);
        JSON_Loader::ResetAllCatalogues();
        ReplicatorDB::ResetForTests();
        Random::Seed(14);
        AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
        engine = std::make_unique<Engine>(Engine::Config{});
        AppBootstrap::CreateManagers(*engine);
        MainApplicationScene::Register(engine->scenes());
        engine->scenes().LoadScene(MainApplicationScene::kSceneName);
        engine->RunFrames(10);
        UserDataManager::UserDataInstance()->setFtue_needs_enterFirstCombat(false);
    }
    ~Table() {
        engine.reset();
        AudioPackageComponent::SetBackendFactory(nullptr);
        Paths::SetPersistentDataDir("");
        std::filesystem::remove_all(_dir);
    }

    Modal_MissionCombat* screen() const {
        return ModalManager::Instance()->ModalFor(eModals::eMissionCombat)->node()->GetComponent<Modal_MissionCombat>();
    }

    // A fresh mission with two machines, dealt and waiting for orders.
    void Deal() {
        ModalManager::Instance()->PopAllModals();
        engine->RunFrames(20);
        auto mission = MissionDB::FakeCreateAPossibleOfferedMission("5b");
        const char* cards[] = {"troop_tank_bastion", "troop_ranged_longshot", "troop_support_cook", "troop_melee_brawler",
                               "troop_tank_wall"};
        const int ranks[] = {10, 9, 0, 3, 6};
        for (int i = 0; i < 5; ++i) {
            auto troop = CardDB::GetBaseCard(cards[i])->CreateInstanceCard(ranks[i]);
            CardDB::AddToMyCards_alive(troop);
            mission->AssignTroopToMission(troop);
        }
        UserData* store = UserDataManager::UserDataInstance();
        store->setThePlayer_supplies(store->thePlayer_supplies() + mission->requiredSupplies());
        MissionDB::AcceptMission(mission);
        clock.clock().JumpWallClock(mission->fullAdjustedTravelTime() + TimeSpan::FromSeconds(1));
        ModalManager::Instance()->PushModalWithRecord(eModals::eMissionCombat, mission);
        engine->RunUntil([this] { return screen()->combat() && screen()->combat()->combatPhase() == eCombatPhases::eWaitingForSelections; });
    }

    // Orders that leave machine 1 standing after the first round (it gloats, its attacker
    // dies), and the fight started.
    void StartFight() {
        Modal_MissionCombat* s = screen();
        const int orders[][2] = {{0, 0}, {1, 0}, {4, 0}, {2, 1}, {3, 1}};
        for (auto& o : orders) {
            s->SelectedCombatantCard(s->troopViews()[size_t(o[0])].get());
            engine->RunFrames(2);
            s->SelectedKorvaneCard(s->korvaneViews()[size_t(o[1])].get());
            engine->RunFrames(30);
        }
        s->SelectCombat();
    }

    ScopedManualClock clock;
    std::unique_ptr<Engine> engine;

private:
    std::string _dir;
};

void BM_CombatFrame_HubAlone_Reference(benchmark::State& state) {
    Table table;
    for (auto _ : state) table.engine->Frame(1.0 / 60.0);
    state.SetLabel("per frame");
}
BENCHMARK(BM_CombatFrame_HubAlone_Reference)->Unit(benchmark::kMicrosecond);

void BM_CombatFrame_Orders_TwoMachinesFiveTroops(benchmark::State& state) {
    Table table;
    table.Deal();
    for (auto _ : state) table.engine->Frame(1.0 / 60.0);
    state.SetLabel("per frame");
}
BENCHMARK(BM_CombatFrame_Orders_TwoMachinesFiveTroops)->Unit(benchmark::kMicrosecond);

void BM_CombatFrame_OrdersGiven_TwoMachinesFiveTroops(benchmark::State& state) {
    // A troop picked up, sent to a machine, picked up again and kept back, and so on: the
    // cards on the move between the hand, the close-up and the attack rows.
    Table table;
    table.Deal();
    Modal_MissionCombat* s = table.screen();
    int64_t frame = 0;
    for (auto _ : state) {
        if (frame % 24 == 0) {
            int step = int(frame / 24) % 4;
            if (step == 0 || step == 2) s->SelectedCombatantCard(s->troopViews()[1].get());
            else if (step == 1) s->SelectedKorvaneCard(s->korvaneViews()[0].get());
            else s->SelectedHand();
        }
        table.engine->Frame(1.0 / 60.0);
        ++frame;
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_CombatFrame_OrdersGiven_TwoMachinesFiveTroops)->Unit(benchmark::kMicrosecond);

void BM_CombatFrame_Fight_TwoMachinesFiveTroops(benchmark::State& state) {
    Table table;
    table.Deal();
    table.StartFight();
    int64_t fights = 1, bursts = 0;
    auto rasters = [] {
        int n = 0;
        for (const char* name : {"gunfire_flash", "gunfire_core", "gunfire_trail", "gunfire_smoke", "gunfire_spark"})
            if (auto sp = Resources::LoadSprite(name)) n += sp->rasterCount();
        return n;
    };
    int r0 = rasters();
    uint64_t l0 = Label::RasterisationCount();
    for (auto _ : state) {
        table.engine->Frame(1.0 / 60.0);
        if (table.screen()->outcomeShown()) {
            // The next fight, dealt outside the measurement.
            state.PauseTiming();
            bursts += table.screen()->burstsFired();
            table.Deal();
            table.StartFight();
            ++fights;
            state.ResumeTiming();
        }
    }
    state.counters["fights"] = double(fights);
    state.counters["gunfireRasters"] = double(rasters() - r0);
    state.counters["labelRasters"] = double(Label::RasterisationCount() - l0);
    state.counters["bursts/fight"] = double(bursts) / double(std::max<int64_t>(1, fights - 1));
    state.SetLabel("per frame");
}
BENCHMARK(BM_CombatFrame_Fight_TwoMachinesFiveTroops)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
