#pragma once

#include <cstdint>
#include <memory>

// A seedable linear-congruential random source (nothing in the game uses it).
class RandomObject {
public:
    virtual ~RandomObject() = default;

    static std::shared_ptr<RandomObject> create() { return std::make_shared<RandomObject>(); }

    void randSeed(int s) { seed = static_cast<uint32_t>(s); }
    // 0..32767: seed := seed * 214013 + 2531011 (mod 2^32), then bits 16-30.
    int rand();
    // lo + one rand() modulo the span of [min(a, b), max(a, b)], counted in 64
    // bits so that any two ints work.
    int rand(int a, int b);

    uint32_t seed = 0;
};
