#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <random>

#include "tests/support/HexBytes.h"

namespace testsupport {

// Hands `visit` every strict prefix of `valid`, each its own heap copy of
// exactly that size, so a read past the end is caught by the sanitizers.
template <class Visit>
void forEachTruncation(const Bytes& valid, Visit&& visit) {
    for (size_t n = 0; n < valid.size(); ++n) {
        const Bytes cut(valid.begin(), valid.begin() + static_cast<long>(n));
        visit(cut);
    }
}

// Hands `visit` `rounds` copies of `valid` (not empty) with one to four bytes
// damaged: a bit flipped, or a value that often sits in count fields. The
// same seed gives the same copies; stops early once the test has failed fatally.
template <class Visit>
void forEachDamagedCopy(const Bytes& valid, unsigned seed, int rounds, Visit&& visit) {
    std::mt19937 random(seed);
    const unsigned char countLike[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    for (int round = 0; round < rounds; ++round) {
        Bytes copy = valid;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % copy.size();
            if (random() % 2)
                copy[at] ^= static_cast<unsigned char>(1u << (random() % 8));
            else
                copy[at] = countLike[random() % sizeof(countLike)];
        }
        visit(copy);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace testsupport
