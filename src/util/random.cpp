#include "util/random.h"

#include <chrono>
#include <cmath>

RandomGenerator::RandomGenerator() : engine(0) {}

RandomGenerator& Rng() {
    static RandomGenerator generator;
    return generator;
}

void SetRandomSeed(std::uint64_t seed) {
    Rng().seed = seed;
    Rng().engine.seed(seed);
}

void Randomize() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    SetRandomSeed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

double Random() {
    // The top 53 bits make a double in [0, 1) with every value equally likely.
    return static_cast<double>(Rng().engine() >> 11) * 0x1.0p-53;
}

int Random(int n) {
    if (n <= 0) return 0;
    // Multiply-and-shift with rejection of the short final stretch, so that
    // every integer below n is exactly equally likely.
    const auto range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = (0 - range) % range;  // 2^64 mod range
    for (;;) {
        const unsigned __int128 product = static_cast<unsigned __int128>(Rng().engine()) * range;
        if (static_cast<std::uint64_t>(product) >= limit) return static_cast<int>(product >> 64);
    }
}

double NormalRandom() {
    for (;;) {
        const double u = 2 * Random() - 1, v = 2 * Random() - 1;
        const double s = u * u + v * v;
        if (s > 0 && s < 1) return u * std::sqrt(-2 * std::log(s) / s);
    }
}
