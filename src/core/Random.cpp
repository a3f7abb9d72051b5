#include "core/Random.h"

namespace korvane {

namespace {
// A whole seed sequence from the device, not one 32-bit word: identifiers made with this
// generator (the backend's device identity among them) must not repeat across devices,
// and a single word allows only four billion different sequences.
void SeedFromDeviceEntropy(std::mt19937_64& engine) {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    engine.seed(seq);
}
} // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine = [] {
        std::mt19937_64 e;
        SeedFromDeviceEntropy(e);
        return e;
    }();
    return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

void Random::SeedFromDevice() { SeedFromDeviceEntropy(Engine()); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(Engine());
}

double Random::RangeDouble(double min, double max) {
    // A 32-bit draw scaled over the closed interval, so that both ends can come up.
    const uint32_t u = uint32_t(Engine()() >> 32);
    return min + (max - min) * (double(u) / double(UINT32_MAX));
}

float Random::Range(float min, float max) { return float(RangeDouble(min, max)); }

} // namespace korvane
