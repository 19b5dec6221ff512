#pragma once

#include <random>

namespace engine {

// The engine's shared generator. Everything in the engine that draws a random
// number uses this one, so one seed makes a run repeatable.
std::mt19937& randomEngine();

// Seeds the shared generator and the C library's rand() together.
void seedRandom(unsigned int seed);

// Uniform in [min, max] (both inclusive).
int randomInt(int min, int max);
// Uniform in [0, 1).
float random01();
// Uniform in [-1, 1).
float randomMinus1To1();

}  // namespace engine
