// How long the start-up content load takes, and the pieces of it that run during play.
#include <benchmark/benchmark.h>

#include <string>

#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "content/NameDB.h"
#include "content/TroopDamage.h"
#include "core/Random.h"

using namespace korvane;

namespace {
const std::string kContent = std::string(KORVANE_SOURCE_DIR) + "/assets/content";
}

// The whole sequence on the shipped content: names, cards, packs (finalised), missions.
static void BM_LoadShippedContent(benchmark::State& state) {
    for (auto _ : state) {
        JSON_Loader::ResetAllCatalogues();
        auto report = JSON_Loader(kContent).Load();
        benchmark::DoNotOptimize(report.loaded);
    }
    JSON_Loader::ResetAllCatalogues();
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

// A leaf's card set is made afresh at every draw; the widest one covers every troop.
static void BM_AnyTroopCardSet(benchmark::State& state) {
    JSON_Loader::ResetAllCatalogues();
    JSON_Loader(kContent).Load();
    const CardPool_Leaf* leaf = CardDB::GetCardPool("anyTroop")->AsLeaf();
    for (auto _ : state) benchmark::DoNotOptimize(leaf->PickCard());
    JSON_Loader::ResetAllCatalogues();
}
BENCHMARK(BM_AnyTroopCardSet);

static void BM_TroopName(benchmark::State& state) {
    JSON_Loader::ResetAllCatalogues();
    JSON_Loader(kContent).Load();
    Random::Seed(7);
    for (auto _ : state) benchmark::DoNotOptimize(NameDB::GetRandomTroopName(Gender::Female));
    JSON_Loader::ResetAllCatalogues();
}
BENCHMARK(BM_TroopName);

static void BM_Damage(benchmark::State& state) {
    int r = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TroopDamage::DamageAgainstSuit(r % 13, Suit::Ranged, Suit::Tank, r % 7 - 1));
        ++r;
    }
}
BENCHMARK(BM_Damage);

BENCHMARK_MAIN();
