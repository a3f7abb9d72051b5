// The balance simulator: whole simulated runs (14 days, one seed) per second for each player
// style, in one process. `korvane-tool simulate` spreads 500 seeds of every style over worker
// processes; its wall time is about the slowest style's 500 runs over the workers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "sim/BalancePolicy.h"
#include "sim/BalanceSimulator.h"

namespace {

using namespace korvane;

BalanceSimulator& Simulator() {
    static BalanceSimulator simulator(std::string(KORVANE_SOURCE_DIR) + "/assets/content");
    return simulator;
}

void BM_BalanceRun(benchmark::State& state, const std::string& style) {
    BalanceSimulator& simulator = Simulator();
    if (!simulator.ready()) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(simulator.RunOne(style, seed++, 14, 15.0)[eRunCount::eLaunches]);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("runs of 14 days");
}

const bool kRegistered = [] {
    for (const std::string& style : BalancePolicy::StyleNames())
        benchmark::RegisterBenchmark(("BM_BalanceRun/" + style).c_str(),
                                     [style](benchmark::State& s) { BM_BalanceRun(s, style); })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
