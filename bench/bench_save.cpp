// A veteran's save (5,000 cards across the collections, 1,000 missions, 200 pending packs,
// 3 replicators, a long calendar): the main thread's share of the frame in which it is
// saved, a whole save, a load, and `openssl enc -aes-256-cbc` on the same plain bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Clock.h"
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

using namespace korvane;
namespace fs = std::filesystem;

namespace {

fs::path BenchDir() {
    static fs::path dir = fs::temp_directory_path() / "korvane-bench-save";
    return dir;
}

std::shared_ptr<InstanceCard> MakeCard(int i, bool demolished) {
    Json j = {{"key", Utility::GetNewUIDString()},
              {"baseCardKey", "troop_" + std::to_string(i % 40)},
              {"specificName", "Survivor Name " + std::to_string(i)},
              {"instanceRank", i % 13},
              {"isLeader", i % 9 == 0},
              {"occupied", i % 5 == 0},
              {"demolished", demolished}};
    return InstanceCard::FromJSON(j.dump());
}

std::shared_ptr<InstanceMission> MakeMission(int i) {
    Json j = Json::parse(InstanceMission().ToJSON());
    DateTime start = DateTime::FromCivil(2026, 1, 1) + TimeSpan::FromHours(i);
    j["key"] = Utility::GetNewUIDString();
    j["connectedBaseMission"] = std::to_string(i % 60 + 1);
    j["missionLaunchOrder"] = i;
    j["offerSpan"] = TimeRange(start, start + TimeSpan::FromHours(24)).ToJSON();
    j["travellingSpan"] = TimeRange(start, start + TimeSpan::FromMinutes(45)).ToJSON();
    j["troopsOnMission"] = Json::array();
    for (int t = 0; t < 5; ++t) j["troopsOnMission"].push_back(Utility::GetNewUIDString());
    j["toolsAssignedToTroops"] = Json::array({Utility::GetNewUIDString(), Utility::GetNewUIDString()});
    j["ashgridToEncounter"] = Json::array({Utility::GetNewUIDString(), Utility::GetNewUIDString()});
    j["missionTeamResult"] = "eWon";
    j["missionIndividualResults"] = Json::array({"eSurvived", "eSurvived", "eRetreated", "eKilled", "eSurvived"});
    j["missionAshgridResults"] = Json::array({0, 3});
    return InstanceMission::FromJSON(j.dump());
}

// Fills the registered manager's store as a long-time player's would be.
bool FillVeteranStore(UserData& store) {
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
        for (int i = 0; i < g.count; ++i) {
            auto c = MakeCard(n++, g.demolished);
            if (!c) return false;
            g.dict->Add(c->key(), c);
        }
    auto missions = std::make_shared<GuidDictionary<InstanceMission>>();
    for (int i = 0; i < 1000; ++i) {
        auto m = MakeMission(i);
        if (!m) return false;
        missions->Add(m->key(), m);
    }
    auto packs = std::make_shared<RecordList<CardPack>>();
    for (int i = 0; i < 200; ++i) {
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

struct Veteran {
    std::unique_ptr<UserDataManager> manager;
    std::string plain;
    size_t fileBytes = 0;
    bool ok = false;
};

Veteran& TheVeteran() {
    static Veteran v = [] {
        Veteran out;
        GlobalSettings::ResetToShipping();
        Random::Seed(1);
        CardRecordKinds::Register();
        RulesRecordKinds::Register();
        fs::remove_all(BenchDir());
        fs::create_directories(BenchDir());
        out.manager = std::make_unique<UserDataManager>(BenchDir().string());
        out.manager->LoadLocalSave();
        out.ok = FillVeteranStore(out.manager->theUserData());
        out.manager->SaveLocalSave();
        out.plain = out.manager->theUserData().SitDownUserData();
        out.fileBytes = fs::file_size(out.manager->secureFileName());
        std::ofstream(BenchDir() / "plain.txt", std::ios::binary) << out.plain;
        return out;
    }();
    return v;
}

bool Ready(benchmark::State& state) {
    if (!TheVeteran().ok) {
        state.SkipWithError("the veteran store could not be built");
        return false;
    }
    return true;
}

// The frame in which a save happens: what Update() spends on the main thread. The worker's
// encryption and write are waited for outside the timing.
void BM_SaveFrameMainThread(benchmark::State& state) {
    if (!Ready(state)) return;
    UserDataManager& m = *TheVeteran().manager;
    m.SetSaveOnWorker(true);
    for (auto _ : state) {
        m.theUserData().SetUserDataDirty();
        m.RequestLocalSave();
        m.Update();
        state.PauseTiming();
        m.WaitForPendingSave();
        state.ResumeTiming();
    }
    state.counters["plain_bytes"] = double(TheVeteran().plain.size());
}

// One whole save on the calling thread: text form, encryption, the decryption check, the
// flushed write and the rename.
void BM_SaveWhole(benchmark::State& state) {
    if (!Ready(state)) return;
    UserDataManager& m = *TheVeteran().manager;
    for (auto _ : state) {
        m.theUserData().SetUserDataDirty();
        m.SaveLocalSave();
    }
    state.counters["file_bytes"] = double(TheVeteran().fileBytes);
}

void BM_Load(benchmark::State& state) {
    if (!Ready(state)) return;
    UserDataManager& keeper = *TheVeteran().manager;
    keeper.WaitForPendingSave();
    const std::string secure = keeper.secureFileName();
    for (auto _ : state) {
        UserData store;
        std::string text, why;
        if (!UserDataManager::ReadSaveText(secure, true, text, why) || !store.StandUpUserData(text, &why)) {
            state.SkipWithError(("load failed: " + why).c_str());
            return;
        }
        benchmark::DoNotOptimize(store.size());
    }
}

// The reference: the openssl command encrypting the same plain bytes (process start included).
void BM_OpensslEnc(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::string command =
        "openssl enc -aes-256-cbc -K 1eadef35df19a4bd9a5b1ae94f911dcac16c1b58c59bed7e9ed00635f9ac827b "
        "-iv 000102030405060708090a0b0c0d0e0f -in '" +
        (BenchDir() / "plain.txt").string() + "' -out /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("openssl enc failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_SaveFrameMainThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpensslEnc)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
