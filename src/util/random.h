#pragma once
// The program's one pseudo-random generator, shared by every tool (noise,
// signal generators, random placement, root-search start points). It is
// seeded from the clock by Randomize; a test seeds it with SetRandomSeed to get
// a repeatable sequence.
#include <cstdint>
#include <random>

struct RandomGenerator {
    std::mt19937_64 engine;
    std::uint64_t seed = 0;  // the last seed set

    RandomGenerator();  // seeded with 0 until Randomize or SetRandomSeed
};

// The process-wide generator.
RandomGenerator& Rng();

// A uniform real in [0, 1).
double Random();
// A uniform integer in [0, n); 0 when n <= 0.
int Random(int n);
// A normally distributed real of mean 0 and standard deviation 1, by the polar
// method: u, v uniform in (-1, 1) drawn until s = u^2 + v^2 lies in (0, 1), then
// u sqrt(-2 ln s / s).
double NormalRandom();
// Seeds the generator from the clock.
void Randomize();
// Seeds the generator: the same seed gives the same sequence.
void SetRandomSeed(std::uint64_t seed);
