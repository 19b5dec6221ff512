#pragma once

#include <cstdint>
#include <vector>

#include "bridge/RemoteConfig.h"

namespace qor {
class RDStrategy;
}

// The classic board's piece producer: chooses the three shape ids of each
// deal from the strategy rows, re-rolls dull deals, keeps an easy phase of
// pieces that fit, and mixes in death deals and forced long lines later in a
// game. One per board layer; a new game starts with a fresh one.
//
// Two random sources: every pick from a list is rand() modulo the list's
// length (seeded with engine::seedRandom), and the final order of the deal
// comes from ShuffleRandom seeded from engine::Clock.
class ProduceModeAI {
public:
    // Every repeating step of a deal stops after this many passes, so no
    // table or board can make a deal spin.
    static constexpr int kMaxPasses = 10000;

    // The minimal standard generator (x = x * 48271 mod 2^31 - 1) with its own
    // uniform draw: library distributions differ between standard libraries,
    // and a seeded game has to deal alike on every one.
    class ShuffleRandom {
    public:
        static constexpr uint32_t kModulus = 2147483647u;

        // A seed of 0 (mod the modulus) would stick at 0: it becomes 1.
        explicit ShuffleRandom(uint32_t seed);
        // The seed a deal uses: the low 32 bits of the clock's microseconds.
        static uint32_t seedFromMicroseconds(int64_t micros);

        uint32_t next();  // 1 to kModulus - 1
        // Uniform in 0 to n - 1 (0 when n < 2), by rejection of the top
        // values that would favour small results.
        uint32_t below(uint32_t n);
        // For i from 0 to size - 2: swap i with i + below(size - i).
        void shuffle(std::vector<int>& ids);

    private:
        uint32_t _state;
    };

    ProduceModeAI();

    // The next deal of three shape ids, given the score, the number of empty
    // cells and the base pieces split by whether they fit somewhere at
    // rotation 0. Shorter (even empty, logged) only when the strategy table
    // gives a short deal and there is no base piece to fill it up with.
    std::vector<int> createModeVec(int score, int emptyCells, const std::vector<int>& fitList,
                                   const std::vector<int>& unfitList);

    // Against the last deal; an empty deal is similar.
    bool isSimilar(const std::vector<int>& deal) const;
    // The same ids as the last deal, counted with repetition, in any order.
    bool isSameWithModeVec(const std::vector<int>& deal) const;
    static bool isAllSameInModeVec(const std::vector<int>& deal);  // true when empty
    static bool isAllRowLine(const std::vector<int>& deal);
    static bool isAllColLine(const std::vector<int>& deal);
    static bool isCannotFillToMap(int shapeId, const std::vector<int>& unfitList);
    static bool isAllCannotFillToMap(const std::vector<int>& deal, const std::vector<int>& unfitList);

    // Adds the death-chance step of a normal hard-phase deal.
    void updateData();
    // Death chance back to 0.
    void reset();

    static const std::vector<int> _longLineVec;  // 19, 21, 18, 20

    // State the board layer sets and reads.
    float deathChance = 0.0f;   // percent
    bool highStep = false;      // the score has passed the best score this game
    std::vector<int> lastDeal;  // the deal of the previous call, before its repairs
    int32_t dealsSinceLongLine = 0;
    int32_t policyLevel = 0;  // "AllGameCounter" at layer set-up
    RemoteConfig::ModePolicyConfig modePolicy;
    RemoteConfig::DeathModeConfig deathMode;

private:
    // The score from which the hard phase applies.
    int64_t easyLimit() const;
    // Strategy ids for the arguments, filled up to three from the base list.
    static std::vector<int> drawDeal(const qor::RDStrategy& table, int score, int emptyCells,
                                     const std::vector<int>& base);
    void easyPhase(std::vector<int>& deal, const std::vector<int>& fitList,
                   const std::vector<int>& unfitList) const;
    void deathDeal(std::vector<int>& deal, size_t unfitCount, const std::vector<int>& fitList,
                   const std::vector<int>& unfitList);
    void normalDeal(std::vector<int>& deal, const std::vector<int>& fitList,
                    const std::vector<int>& unfitList);
};
