/*
 * Steps one 32-bit seed per draw, so equal seeds replay equal sequences.
 */
#include "bridge/RandomObject.h"

#include <algorithm>

int RandomObject::rand() {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

int RandomObject::rand(int a, int b) {
    const int64_t d = rand();
    const int64_t lo = std::min(a, b);
    const int64_t span = static_cast<int64_t>(std::max(a, b)) - lo + 1;
    // From seed 0 the first draw is 38, so rand(6, 1) gives 1 + 38 % 6 = 3.
    return static_cast<int>(lo + d % span);
}
