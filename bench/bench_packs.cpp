// Pack draws: one card from a deep tree of weighted pools, and whole packs assembled into
// the player's unrevealed cards. Reported as draws (or packs) per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/CardDB.h"
#include "content/CardPoolRule.h"
#include "content/JSON_Loader.h"
#include "content/NameDB.h"
#include "core/Random.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "state/UserDataManager.h"

using namespace korvane;

namespace {

// Times single draws from a weighted pool tree, and whole packs drawn from such a tree while a
// player's collections are live. Both benchmarks first rebuild the global card and name catalogues
// and seed the shared random generator, then build the tree whose leaves select from those cards.
// The setup stays outside the timed loops. The pack benchmark also needs a data manager and a
// registered root pool before it can assemble anything.
constexpr int kCardsPerType = 40;
constexpr int kBranching = 4;

// A catalogue of troops, machines and tools, and names for the troops.
void MakeCatalogue() {
    // The catalogues are global and the library may call a benchmark function several times, so
    // each call starts from empty ones.
    JSON_Loader::ResetAllCatalogues();
    NameDB::InitDB();
    CardDB::InitDB();
    for (const char* n : {"Ada", "Bea", "Cleo"}) NameDB::AddTroopFirstName(Gender::Female, n);
    for (const char* n : {"Carl", "Dirk", "Emil"}) NameDB::AddTroopFirstName(Gender::Male, n);
    for (const char* n : {"Stone", "Marsh", "Vale"}) NameDB::AddTroopLastName(n);
    NameDB::AddTroopMiddleInitial("Q");
    for (int i = 0; i < kCardsPerType; ++i) {
        std::string n = std::to_string(i);
        // Suit and gender are tied, as both follow i: suits 0 and 2 are all Female, 1 and 3 all
        // Male. The i % 7 flag is set on six troops: 0, 7, 14, 21, 28 and 35.
        CardDB::UpdateBaseCard(BaseCard::CreateBaseCard("troop_" + n, CardType::Troop, "", "troop_" + n, "",
                                                        i % 2 ? Gender::Male : Gender::Female, Suit(i % 4), 0, 12, 0,
                                                        0, "a", std::nullopt, i % 7 == 0, TimeSpan(), "", 0));
        CardDB::UpdateBaseCard(BaseCard::CreateBaseCard("tool_" + n, CardType::Tool, "Tool " + n, "tool_" + n, "",
                                                        Gender::Unisex, Suit::Melee, 2, 9, 0, 0, "a", std::nullopt,
                                                        false, TimeSpan(), "", 0));
        CardDB::UpdateBaseCard(BaseCard::CreateBaseCard("machine_" + n, CardType::Ashgrid, "Machine", "machine_" + n,
                                                        "", Gender::Unisex, Suit(i % 4), 3, 10, 0, 0, "a",
                                                        std::nullopt, false, TimeSpan(), "", 0));
    }
    CardDB::NotifyBaseCardsLoaded();
}

// A full tree of nodes `depth` levels deep; every leaf takes one card type and leaves out
// a few keys, so each draw computes a real card set.
std::shared_ptr<CardPool> MakeTree(int depth, int& serial) {
    // Leaf types follow the running serial, which nodes use up too. At depth 1 the root takes 0,
    // so its leaves get 1 to 4: Tool, Ashgrid, Troop, Tool.
    if (depth == 0) {
        CardType t = serial % 3 == 0 ? CardType::Troop : serial % 3 == 1 ? CardType::Tool : CardType::Ashgrid;
        std::string prefix = t == CardType::Troop ? "troop_" : t == CardType::Tool ? "tool_" : "machine_";
        ++serial;
        return CardPool::CreatePool(std::vector<std::shared_ptr<CardPoolRule>>{
            CardPoolRule_CardType_Include::CreateRule(t),
            CardPoolRule_Cards_Exclude::CreateRule(std::vector<std::string>{prefix + "1", prefix + "2"})});
    }
    auto node = CardPool::CreateNode("node_" + std::to_string(serial++));
    // Siblings weigh 1, 2, 3 and 4, a total of 10.
    for (int b = 0; b < kBranching; ++b) node->AddCardDrawPair(MakeTree(depth - 1, serial), float(b + 1));
    return node;
}

void BM_DrawFromDeepTree(benchmark::State& state) {
    MakeCatalogue();
    Random::Seed(1);
    int serial = 0;
    auto root = MakeTree(int(state.range(0)), serial);
    for (auto _ : state) {
        auto card = root->DrawCard();
        benchmark::DoNotOptimize(card);
    }
    state.SetItemsProcessed(state.iterations());
    // Each leaf and node raised serial once, so it is now the pool count: 5 at depth 1, 341 at
    // depth 4, 21845 at depth 7.
    state.counters["pools"] = serial;
}
BENCHMARK(BM_DrawFromDeepTree)->Arg(1)->Arg(4)->Arg(7);

void BM_AssemblePackIntoUnrevealed(benchmark::State& state) {
    MakeCatalogue();
    Random::Seed(2);
    auto dir = std::filesystem::temp_directory_path() / ("korvane_bench_packs_" + std::to_string(::getpid()));
    {
        // This scope destroys the manager before its directory is removed below.
        UserDataManager manager(dir.string());
        CardDB::InitPlayerCollections();
        int serial = 0;
        auto root = MakeTree(int(state.range(0)), serial);
        // The recipe refers to its pool by name, so this key must match the string given there,
        // and be set before the pool is registered.
        root->_key = "bench_root";
        CardDB::UpdateCardPool(root);
        auto recipe = CardPackConfiguration::CreatePackConfiguration(
            "bench_pack", std::vector<std::string>(5, std::string("bench_root")));
        int64_t packs = 0;
        for (auto _ : state) {
            auto pack = CardPack::AssembleCardPack(recipe);
            benchmark::DoNotOptimize(pack);
            if (++packs % 2000 == 0) {
                // Keep the collection at a player's size rather than letting it grow for ever.
                state.PauseTiming();
                CardDB::unrevealedCards()->Clear();
                state.ResumeTiming();
            }
        }
        state.SetItemsProcessed(packs);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AssemblePackIntoUnrevealed)->Arg(4);

} // namespace

BENCHMARK_MAIN();
