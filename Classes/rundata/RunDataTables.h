#pragma once

#include <vector>

#include "rundata/RunDataManager.h"
#include "rundata/RunDataRecords.h"

namespace qor {

// The score awards (editor table 3): the boxes of the score-award bars.
class RDScoreAward : public RDDelegate {
public:
    static constexpr int kTable = 3;
    enum ScoreAwardIndex { First = 0, Second = 1, Third = 2 };

    bool init() override;
    // Row i for i = 0, 1, 2 when the table has it; null otherwise.
    const ScoreAwardInfo* getScoreAwardInfo(int i) const;

    std::vector<ScoreAwardInfo> scoreAwards;  // in row order
};

// The reward items (editor table 4); rows 0 and 1 are the rotating coin and
// the hammer.
class RDItem : public RDDelegate {
public:
    static constexpr int kTable = 4;

    bool init() override;

    std::vector<Item> items;  // in row order
};

// The guided games: the classic board's first game (editor table 6) and the
// daily challenge's (table 8). Each row is a stage; its links name its steps.
class RDGuideModel : public RDDelegate {
public:
    static constexpr int kGuideTable = 6;
    static constexpr int kChallengeGuideTable = 8;

    bool init() override;

    std::vector<GuideData> guideDatas;           // table 6, in row order
    std::vector<GuideData> challengeGuideDatas;  // table 8, in row order
};

// An animation id from a pair cell: (class, action) when the cell holds
// exactly two values, (-1, -1) otherwise.
kx::AnimationID animationIDFromPair(const std::vector<int>& pair);

}  // namespace qor
