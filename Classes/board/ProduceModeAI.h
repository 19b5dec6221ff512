#pragma once

#include <cstdint>
#include <vector>

#include "bridge/RemoteConfig.h"

// The classic board's piece producer: chooses the three shape ids of each
// deal from the strategy rows, re-rolls dull deals, keeps an easy phase of
// pieces that fit, and mixes in death deals and forced long lines later in a
// game. One per board layer; a new game starts with a fresh one.
class ProduceModeAI {
public:
    ProduceModeAI();

    // The next deal of three shape ids, given the score, the number of empty
    // cells and the base pieces split by whether they fit somewhere at
    // rotation 0.
    std::vector<int> createModeVec(int score, int emptyCells, const std::vector<int>& fitList,
                                   const std::vector<int>& unfitList);

    bool isSimilar(const std::vector<int>& deal) const;
    bool isSameWithModeVec(const std::vector<int>& deal) const;
    static bool isAllSameInModeVec(const std::vector<int>& deal);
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
    std::vector<int> lastDeal;  // the deal of the previous call
    int32_t dealsSinceLongLine = 0;
    int32_t policyLevel = 0;  // "AllGameCounter" at layer set-up
    RemoteConfig::ModePolicyConfig modePolicy;
    RemoteConfig::DeathModeConfig deathMode;
};
