#pragma once

#include <vector>

#include "rundata/RunDataManager.h"
#include "rundata/RunDataRecords.h"

namespace qor {

// The piece-production strategies (editor table 2): which pieces can be dealt
// depends on the score and on the number of empty board cells.
class RDStrategy : public RDDelegate {
public:
    static constexpr int kTable = 2;

    bool init() override;

    // The first strategy whose ranges hold both arguments (upper bounds
    // exclusive); the first strategy when none does; null when there is none.
    const Strategy* getStrategy(int score, int emptyCells) const;
    // Three piece ids of that strategy: a module drawn with rand(), one id of
    // each of its lists drawn with rand(), then shuffled. A list without ids
    // gives no id, so the deal may be shorter; empty when no strategy or
    // module can be drawn.
    std::vector<int> getModuleBlockId(int score, int emptyCells) const;
    // The first list of the first strategy's first module: the pool short
    // deals are filled up from. Empty when the table has no module.
    const std::vector<int>& getBaseModuleBlockId() const;

    std::vector<Strategy> strategies;  // in row order of the table
};

}  // namespace qor
