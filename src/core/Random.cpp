#include "core/Random.h"

namespace korvane {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

void Random::SeedFromDevice() {
    std::random_device rd;
    Engine().seed((uint64_t(rd()) << 32) ^ rd());
}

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
