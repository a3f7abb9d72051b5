// The combat calculator: whole fights (selection and resolution) per second, for one and
// for two machines, and the selection alone with re-decisions.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Utility.h"
#include "rules/MissionCombat.h"

namespace {

using namespace korvane;
using T = MissionCombat::Troop;
using M = MissionCombat::Machine;

std::vector<T> Team() {
    return {T{Utility::GetNewUID(), Suit::Tank, 3, -1}, T{Utility::GetNewUID(), Suit::Ranged, 2, 4},
            T{Utility::GetNewUID(), Suit::Melee, 7, -1}, T{Utility::GetNewUID(), Suit::Support, 11, 12},
            T{Utility::GetNewUID(), Suit::Melee, 0, -1}};
}

void BM_FightOneMachine(benchmark::State& state) {
    const auto troops = Team();
    const std::vector<M> machines = {M{Suit::Tank, 3}};
    for (auto _ : state) {
        MissionCombat c(troops, machines, 0);
        c.FinishIntro();
        for (int t = 0; t < 5; ++t) {
            c.ChooseCombatant(t);
            c.ChooseKorvane(0);
        }
        benchmark::DoNotOptimize(c.SelectCombat());
        benchmark::DoNotOptimize(c.events().size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("fights");
}
BENCHMARK(BM_FightOneMachine);

// Two machines, each fight with a different split of the team, so both phases run.
void BM_FightTwoMachines(benchmark::State& state) {
    const auto troops = Team();
    const std::vector<M> machines = {M{Suit::Melee, 0}, M{Suit::Support, 2}};
    int split = 0;
    for (auto _ : state) {
        MissionCombat c(troops, machines, 1);
        c.FinishIntro();
        for (int t = 0; t < 5; ++t) {
            c.ChooseCombatant(t);
            c.ChooseKorvane(((split >> t) & 1) ? 1 : 0);
        }
        split = (split + 1) % 32;
        if (!c.SelectCombat()) {
            // A split with no attacker on one machine: send the last troop there.
            c.ChooseCombatant(4);
            c.ChooseKorvane(c.FreeAttackSlot(0) == 0 ? 0 : 1);
            c.SelectCombat();
        }
        benchmark::DoNotOptimize(c.result());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("fights");
}
BENCHMARK(BM_FightTwoMachines);

void BM_SelectionRedecisions(benchmark::State& state) {
    const auto troops = Team();
    const std::vector<M> machines = {M{Suit::Melee, 0}, M{Suit::Support, 2}};
    MissionCombat c(troops, machines, 0, false, 8);
    c.FinishIntro();
    int i = 0;
    for (auto _ : state) {
        c.ChooseCombatant(i % 5);
        c.ChooseKorvane((i / 5) % 2);
        ++i;
        benchmark::DoNotOptimize(c.CountTotalAttackers());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("decisions");
}
BENCHMARK(BM_SelectionRedecisions);

} // namespace

BENCHMARK_MAIN();
