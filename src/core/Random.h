#pragma once
#include <cstdint>
#include <random>

namespace korvane {

// The one generator behind every random draw in the game. Seeded from the device at
// start; tests seed it to replay a draw.
class Random {
public:
    static std::mt19937_64& Engine();
    static void Seed(uint64_t seed);
    static void SeedFromDevice();

    // An integer in [min, maxExclusive); min itself when the range is empty.
    static int Range(int min, int maxExclusive);
    // A real number in [min, max], both ends included.
    static float Range(float min, float max);
    static double RangeDouble(double min, double max);
};

} // namespace korvane
