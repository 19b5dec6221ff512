#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qorCore/animation/AnimationID.h"

// What a reward item is; selects the player-data counter it raises.
enum ItemType : int { ItemTypeRotatingCoin = 0, ItemTypeHammer = 1, ItemTypeBomb = 2, ItemTypeBox = 3 };

namespace qor {

// One piece module of a strategy: three lists of piece ids, one per dealt piece.
struct BlockModule {
    std::vector<int> firstIds;
    std::vector<int> secondIds;
    std::vector<int> thirdIds;
};

// A piece-production strategy: applies while minScore <= score < maxScore and
// minEmptyCells <= empty cells < maxEmptyCells.
struct Strategy {
    int minScore = 0;
    int maxScore = 0;
    int minEmptyCells = 0;
    int maxEmptyCells = 0;
    std::vector<BlockModule> modules;
};

struct ScoreAwardInfo {
    int score = 0;
    kx::AnimationID boxAni;     // the closed box on the bar, and the box that flies
    kx::AnimationID secondAni;  // the opened box, looping
    kx::AnimationID thirdAni;   // the opening, played once
    std::string text;           // not filled from the tables
};

struct Item {
    int type = 0;  // an ItemType
    kx::AnimationID icon;
    std::string name;
};

// One step of a guided game.
struct GuideStep {
    int holderIndex = 0;                           // the holder whose piece the step is about
    std::vector<std::pair<int, int>> targetCells;  // (row, column): the only anchors allowed
    std::string tipText;
    std::string doneText;
    std::string hintText;
    bool showTip = true;
    std::vector<int> modeIds;  // when not empty, replaces the guided game's hand
    std::vector<std::string> maskControls;
    std::string fingerControl;
    std::vector<std::string> maskImages;  // picture stem per mask control, same order
    int onTop = 0;                        // 1: the overlay goes above the pop-ups
    std::string buttonName;
    int touchEnabled = 0;  // non-zero: the board takes touches during the step
};

// One stage of a guided game.
struct GuideData {
    int stage = 0;                          // consecutive stages of one value continue one board
    std::vector<std::pair<int, int>> grid;  // pre-filled cells (row, column)
    std::vector<int> modeIds;               // the hand of piece ids
    std::vector<GuideStep> steps;
};

}  // namespace qor
