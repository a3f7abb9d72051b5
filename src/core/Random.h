#pragma once
#include <cstdint>
#include <random>

namespace korvane {

// The generators behind every random draw in the game. Seeded from the device at start;
// tests and scripted runs seed them to replay a draw.
//
// The game's draws (names, ranks, deals, packs, identifiers) come from Engine(); the looks and
// sounds (a click's variation, a tip, where a burst of gunfire lands) from their own
// Presentation() generator, so that a sound that did or did not play, or a second more of
// gunfire, never changes the next deal.
class Random {
public:
    static std::mt19937_64& Engine();
    static std::mt19937_64& Presentation();
    // Both generators, each from its own sequence made from `seed`.
    static void Seed(uint64_t seed);
    static void SeedFromDevice();

    // An integer in [min, maxExclusive); min itself when the range is empty.
    static int Range(int min, int maxExclusive);
    // A real number in [min, max], both ends included.
    static float Range(float min, float max);
    static double RangeDouble(double min, double max);

    // The same, from the presentation's generator.
    static int PresentationRange(int min, int maxExclusive);
    static float PresentationRange(float min, float max);
};

} // namespace korvane
