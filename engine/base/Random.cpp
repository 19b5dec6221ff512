/*
 * Keeps one function-local Mersenne Twister that the range helpers draw from, so each draw
 * advances the same sequence.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {

std::mt19937& randomEngine() {
    static std::mt19937 engine{5489u};
    return engine;
}

void seedRandom(unsigned int seed) {
    randomEngine().seed(seed);
    std::srand(seed);
}

int randomInt(int min, int max) {
    // The distribution needs min <= max, so reversed bounds are swapped: (5, 2) draws from 2 to 5.
    if (max < min) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(randomEngine());
}

float random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(randomEngine()); }

float randomMinus1To1() { return random01() * 2.0f - 1.0f; }

}  // namespace engine
