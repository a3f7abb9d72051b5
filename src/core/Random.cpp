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

std::mt19937_64 DeviceSeeded() {
    std::mt19937_64 e;
    SeedFromDeviceEntropy(e);
    return e;
}

int IntIn(std::mt19937_64& engine, int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(engine);
}

double RealIn(std::mt19937_64& engine, double min, double max) {
    // A 32-bit draw scaled over the closed interval, so that both ends can come up.
    const uint32_t u = uint32_t(engine() >> 32);
    return min + (max - min) * (double(u) / double(UINT32_MAX));
}
} // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine = DeviceSeeded();
    return engine;
}

std::mt19937_64& Random::Presentation() {
    static std::mt19937_64 engine = DeviceSeeded();
    return engine;
}

void Random::Seed(uint64_t seed) {
    // The game's generator as before (a seed replays what it always replayed); the
    // presentation's from a sequence of its own, so the two never run in step.
    Engine().seed(seed);
    std::seed_seq seq{uint32_t(seed), uint32_t(seed >> 32), 0x70726573u};
    Presentation().seed(seq);
}

void Random::SeedFromDevice() {
    SeedFromDeviceEntropy(Engine());
    SeedFromDeviceEntropy(Presentation());
}

int Random::Range(int min, int maxExclusive) { return IntIn(Engine(), min, maxExclusive); }

double Random::RangeDouble(double min, double max) { return RealIn(Engine(), min, max); }

float Random::Range(float min, float max) { return float(RangeDouble(min, max)); }

int Random::PresentationRange(int min, int maxExclusive) { return IntIn(Presentation(), min, maxExclusive); }

float Random::PresentationRange(float min, float max) { return float(RealIn(Presentation(), min, max)); }

} // namespace korvane
