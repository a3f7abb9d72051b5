#pragma once
// The statics the game keeps for a whole run, put back as a fresh run has them, so that no
// test sees what another one left.
#include <cstdint>

#include "content/CardDB.h"
#include "content/ContentImages.h"
#include "content/JSON_Loader.h"
#include "core/GlobalSettings.h"
#include "core/Random.h"
#include "core/Utility_Platform.h"
#include "rules/InstanceMission.h"
#include "rules/ReplicatorDB.h"

namespace korvane::test_support {

// The seed of tests that draw but do not care which numbers come.
constexpr uint64_t kTestSeed = 20261223;

// The build switches at their shipping values, empty catalogues (with no validation mode, image
// lookup or art folder of a test's own), the replicators and the mission launch order as at
// start, no cached platform answers, and the generator seeded with `seed`.
inline void ResetGameGlobals(uint64_t seed) {
    GlobalSettings::ResetToShipping();
    JSON_Loader::ResetAllCatalogues();
    CardDB::bValidateData = false;
    CardDB::imageExists = nullptr;
    ContentImages::SetArtDir("");
    ReplicatorDB::ResetForTests();
    InstanceMission::ResetNextMissionLaunchOrder();
    Utility_Platform::ResetCaches();
    Random::Seed(seed);
}

// ResetGameGlobals when made and again when it goes: a test that changes a switch or loads a
// catalogue leaves nothing behind, also when a failed assertion ends it early.
class ScopedGameGlobals {
public:
    explicit ScopedGameGlobals(uint64_t seed = kTestSeed) : _seed(seed) { ResetGameGlobals(seed); }
    ~ScopedGameGlobals() { ResetGameGlobals(_seed); }
    ScopedGameGlobals(const ScopedGameGlobals&) = delete;
    ScopedGameGlobals& operator=(const ScopedGameGlobals&) = delete;

private:
    uint64_t _seed;
};

} // namespace korvane::test_support
