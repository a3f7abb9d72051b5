#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/Clock.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "core/Utility_Timers.h"

using namespace korvane;

// The hub reads the state and the remaining time of every mission and replicator each frame.
static void BM_TimeRangeStateAndRemaining(benchmark::State& state) {
    ScopedManualClock clock;
    TimeRange range;
    range.StartNow(TimeSpan::FromMinutes(30));
    clock->AdvanceSeconds(60);
    for (auto _ : state) {
        benchmark::DoNotOptimize(range.progressState());
        benchmark::DoNotOptimize(range.remaining());
    }
}
BENCHMARK(BM_TimeRangeStateAndRemaining);

// Every stored mission and replicator carries a range as nested JSON text.
static void BM_TimeRangeJsonRoundTrip(benchmark::State& state) {
    ScopedManualClock clock;
    TimeRange range;
    range.StartNow(TimeSpan::FromHours(2));
    for (auto _ : state) {
        std::string text = range.ToJSON();
        benchmark::DoNotOptimize(TimeRange::FromJSON(text));
    }
}
BENCHMARK(BM_TimeRangeJsonRoundTrip);

// A card entry reads a dozen keyed fields.
static void BM_KeyedReaders(benchmark::State& state) {
    Json card = Json::parse(R"({"key":"troop_ash","type":"Troop","suit":"Tank","rank":"11","leader":"true",
        "travel":1.25,"gender":"DM","uid":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
    for (auto _ : state) {
        bool valid = false;
        benchmark::DoNotOptimize(Utility_JSON::ParseObjectToString(card, "key", valid, "bench"));
        benchmark::DoNotOptimize(Utility_JSON::ParseObjectToEnum<CardType>(card, "type", valid, "bench"));
        benchmark::DoNotOptimize(Utility_JSON::ParseObjectToEnum<Suit>(card, "suit", valid, "bench"));
        benchmark::DoNotOptimize(Utility_JSON::ParseObjectToInt(card, "rank", valid, "bench"));
        benchmark::DoNotOptimize(Utility_JSON::ParseObjectToBool(card, "leader", valid, "bench"));
        benchmark::DoNotOptimize(Utility_JSON::ParseObjectToFloat(card, "travel", valid, "bench"));
        benchmark::DoNotOptimize(ParseObjectToGender(card["gender"], valid));
        benchmark::DoNotOptimize(Utility_JSON::ParseObjectToGuid(card, "uid", valid, "bench"));
    }
}
BENCHMARK(BM_KeyedReaders);

static void BM_RandomListEntries(benchmark::State& state) {
    Random::Seed(1);
    std::vector<Guid> ids;
    for (int i = 0; i < int(state.range(0)); ++i) ids.push_back(Utility::GetNewUID());
    std::vector<Guid> exclude(ids.begin(), ids.begin() + ids.size() / 4);
    for (auto _ : state) benchmark::DoNotOptimize(Utility::RandomListEntries(ids, 8, &exclude));
}
BENCHMARK(BM_RandomListEntries)->Arg(16)->Arg(256)->Arg(3200);

// Team selection over a large roster: every entry of the list drawn, a tenth excluded.
static void BM_RandomListEntriesAll(benchmark::State& state) {
    Random::Seed(1);
    std::vector<Guid> ids;
    for (int i = 0; i < int(state.range(0)); ++i) ids.push_back(Utility::GetNewUID());
    std::vector<Guid> exclude(ids.begin(), ids.begin() + ids.size() / 10);
    for (auto _ : state) benchmark::DoNotOptimize(Utility::RandomListEntries(ids, int(ids.size()), &exclude));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RandomListEntriesAll)->Arg(200)->Arg(800)->Arg(3200)->Complexity();

// The reference: a copy of the same list shuffled by the same generator, the least any
// draw of every entry must cost.
static void BM_RandomListEntriesReference_Shuffle(benchmark::State& state) {
    Random::Seed(1);
    std::vector<Guid> ids;
    for (int i = 0; i < int(state.range(0)); ++i) ids.push_back(Utility::GetNewUID());
    for (auto _ : state) {
        std::vector<Guid> copy = ids;
        std::shuffle(copy.begin(), copy.end(), Random::Engine());
        benchmark::DoNotOptimize(copy);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RandomListEntriesReference_Shuffle)->Arg(200)->Arg(800)->Arg(3200)->Complexity();

BENCHMARK_MAIN();
