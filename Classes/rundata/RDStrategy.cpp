/*
 * Loads the piece strategies from the editor data and deals piece ids from them. A deal picks a
 * strategy by score and empty cells, draws a module and one id per list with rand(), then shuffles
 * the ids with a separate generator. init has to run before the lookups, and running it again
 * invalidates strategy pointers and id-list references obtained earlier, since they point into
 * `strategies`.
 */
#include "rundata/RDStrategy.h"

#include <cstdlib>
#include <random>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/Tools.h"
#include "rundata/Tools.h"

namespace qor {

namespace {

constexpr const char* kTag = "rundata";

// "min,max" into two numbers; a missing number reads as 0.
void readRange(const std::string& text, int row, int& min, int& max) {
    std::vector<std::string> parts = kx::Tools::split(text, ",");
    if (parts.size() < 2)
        ENGINE_LOGW(kTag,
                    "strategy row %d: range \"%s\" holds fewer than two numbers; the missing ones are 0", row,
                    text.c_str());
    // A single part "10" gives min 10 and max 0. With the upper bound exclusive, such a range
    // matches no value.
    min = parts.size() > 0 ? kx::Tools::toInt(parts[0]) : 0;
    max = parts.size() > 1 ? kx::Tools::toInt(parts[1]) : 0;
}

// `ids` must not be empty, or the modulo divides by zero; the caller checks this.
int drawFrom(const std::vector<int>& ids) { return ids[static_cast<size_t>(std::rand()) % ids.size()]; }

}  // namespace

bool RDStrategy::init() {
    strategies.clear();
    const kx::EditorDataManager* data = kx::SingletonT<kx::EditorDataManager>::getInstance();
    const int rows = data->getDataCountByType(kTable);
    for (int row = 0; row < rows; ++row) {
        Strategy strategy;
        readRange(data->getString(kTable, row, 0), row, strategy.minScore, strategy.maxScore);
        readRange(data->getString(kTable, row, 1), row, strategy.minEmptyCells, strategy.maxEmptyCells);
        const int links = data->getLinkDataCount(kTable, row);
        for (int i = 0; i < links; ++i) {
            // The link names both the table and the row, so a module is read from whichever table
            // the link points to.
            const int type = data->getLinkDataType(kTable, row, i);
            const int index = data->getLinkDataIndex(kTable, row, i);
            BlockModule module;
            Tools::praseString(data->getString(type, index, 0), module.firstIds);
            Tools::praseString(data->getString(type, index, 1), module.secondIds);
            Tools::praseString(data->getString(type, index, 2), module.thirdIds);
            strategy.modules.push_back(std::move(module));
        }
        if (strategy.modules.empty()) ENGINE_LOGW(kTag, "strategy row %d has no piece module", row);
        strategies.push_back(std::move(strategy));
    }
    return !strategies.empty();
}

const Strategy* RDStrategy::getStrategy(int score, int emptyCells) const {
    if (strategies.empty()) return nullptr;
    // Row order decides between overlapping ranges. With ranges 0,100 and 100,200 a value of 100
    // falls in the second.
    for (const Strategy& s : strategies)
        if (s.minScore <= score && score < s.maxScore && s.minEmptyCells <= emptyCells &&
            emptyCells < s.maxEmptyCells)
            return &s;
    return &strategies.front();
}

std::vector<int> RDStrategy::getModuleBlockId(int score, int emptyCells) const {
    std::vector<int> ids;
    const Strategy* strategy = getStrategy(score, emptyCells);
    if (!strategy || strategy->modules.empty()) return ids;
    const BlockModule& module =
        strategy->modules[static_cast<size_t>(std::rand()) % strategy->modules.size()];
    for (const std::vector<int>* list : {&module.firstIds, &module.secondIds, &module.thirdIds})
        if (!list->empty()) ids.push_back(drawFrom(*list));

    // The shuffle has its own minimal-standard generator seeded from the
    // engine clock (so a test that fixes the clock fixes the order).
    const uint64_t micros = static_cast<uint64_t>(engine::Clock::nowMicroseconds());
    // 2147483647 is the modulus of minstd_rand. A remainder of 0 is replaced by 1, because a zero
    // state would yield only zeros.
    uint32_t seed = static_cast<uint32_t>(static_cast<uint32_t>(micros) % 2147483647u);
    std::minstd_rand generator(seed == 0 ? 1u : seed);
    // Position p swaps with itself or a later one: for three ids, the offset runs 0 to 2, then 0
    // to 1. Writing p + 1 keeps an empty list from wrapping below zero.
    for (size_t p = 0; p + 1 < ids.size(); ++p) {
        std::uniform_int_distribution<size_t> pick(0, ids.size() - 1 - p);
        const size_t j = pick(generator);
        if (j != 0) std::swap(ids[p], ids[p + j]);
    }
    return ids;
}

const std::vector<int>& RDStrategy::getBaseModuleBlockId() const {
    // Static, so the returned reference stays valid when there is no module.
    static const std::vector<int> none;
    if (strategies.empty() || strategies.front().modules.empty()) return none;
    return strategies.front().modules.front().firstIds;
}

}  // namespace qor
