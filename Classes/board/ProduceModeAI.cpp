#include "board/ProduceModeAI.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "qorCore/base/SingletonT.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataManager.h"

namespace {

constexpr const char* kTag = "ProduceModeAI";

// A deal holds three pieces; strategy rows give up to three ids.
constexpr size_t kDealSize = 3;

const int kRowLines[] = {2, 4, 19, 21};
const int kColLines[] = {1, 3, 18, 20};

// A random element: rand() modulo the length. The list is never empty here.
int pick(const std::vector<int>& ids) { return ids[static_cast<size_t>(std::rand()) % ids.size()]; }

template <size_t N>
bool allIn(const std::vector<int>& deal, const int (&ids)[N]) {
    return std::all_of(deal.begin(), deal.end(), [&ids](int id) {
        return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
    });
}

}  // namespace

const std::vector<int> ProduceModeAI::_longLineVec = {19, 21, 18, 20};

// --- the shuffle's generator -----------------------------------------------

ProduceModeAI::ShuffleRandom::ShuffleRandom(uint32_t seed) : _state(seed % kModulus) {
    if (_state == 0) _state = 1;
}

uint32_t ProduceModeAI::ShuffleRandom::seedFromMicroseconds(int64_t micros) {
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(micros));
    const uint32_t seed = low % kModulus;
    return seed == 0 ? 1u : seed;
}

uint32_t ProduceModeAI::ShuffleRandom::next() {
    _state = static_cast<uint32_t>(static_cast<uint64_t>(_state) * 48271u % kModulus);
    return _state;
}

uint32_t ProduceModeAI::ShuffleRandom::below(uint32_t n) {
    if (n < 2) return 0;
    // next() - 1 takes kModulus - 1 values; the top (span % n) of them would
    // make the small results one draw likelier, so they are drawn again.
    const uint32_t span = kModulus - 1;
    if (n > span) n = span;
    const uint32_t limit = span - span % n;
    uint32_t value = next() - 1;
    while (value >= limit) value = next() - 1;
    return value % n;
}

void ProduceModeAI::ShuffleRandom::shuffle(std::vector<int>& ids) {
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        const size_t j = below(static_cast<uint32_t>(ids.size() - i));
        std::swap(ids[i], ids[i + j]);
    }
}

// --- the deal ----------------------------------------------------------------

ProduceModeAI::ProduceModeAI() = default;

int64_t ProduceModeAI::easyLimit() const {
    // 64-bit so that a large game counter cannot wrap the limit round.
    const int64_t grown = static_cast<int64_t>(modePolicy.start) +
                          static_cast<int64_t>(modePolicy.step) * static_cast<int64_t>(policyLevel);
    return std::min(grown, static_cast<int64_t>(modePolicy.end));
}

std::vector<int> ProduceModeAI::drawDeal(const qor::RDStrategy& table, int score, int emptyCells,
                                         const std::vector<int>& base) {
    std::vector<int> deal = table.getModuleBlockId(score, emptyCells);
    while (deal.size() < kDealSize && !base.empty()) deal.push_back(pick(base));
    return deal;
}

std::vector<int> ProduceModeAI::createModeVec(int score, int emptyCells, const std::vector<int>& fitList,
                                              const std::vector<int>& unfitList) {
    std::vector<int> deal;
    const qor::RDStrategy* table =
        kx::SingletonT<qor::RunDataManager>::getInstance()->getTable<qor::RDStrategy>();
    if (!table) {
        ENGINE_LOGW(kTag, "no strategy table: nothing to deal");
    } else {
        const std::vector<int>& base = table->getBaseModuleBlockId();
        deal = drawDeal(*table, score, emptyCells, base);
        // Re-roll deals that repeat the last one or look dull; after the
        // last re-roll the deal stands whatever it is.
        for (int roll = 0; roll < kMaxPasses && isSimilar(deal); ++roll)
            deal = drawDeal(*table, score, emptyCells, base);
        if (deal.size() < kDealSize)
            ENGINE_LOGW(kTag, "a deal of %zu ids: the strategy row is short and the base piece list empty",
                        deal.size());
    }

    if (dealsSinceLongLine < std::numeric_limits<int32_t>::max()) ++dealsSinceLongLine;
    lastDeal = deal;

    if (score < easyLimit()) {
        easyPhase(deal, fitList, unfitList);
    } else {
        const size_t unfitCount = score > deathMode.stageScore ? 2 : 1;
        const int roll = std::rand() % 100;
        if (deathChance > static_cast<float>(roll))
            deathDeal(deal, unfitCount, fitList, unfitList);
        else
            normalDeal(deal, fitList, unfitList);
    }

    ShuffleRandom(ShuffleRandom::seedFromMicroseconds(engine::Clock::nowMicroseconds())).shuffle(deal);
    return deal;
}

void ProduceModeAI::easyPhase(std::vector<int>& deal, const std::vector<int>& fitList,
                              const std::vector<int>& unfitList) const {
    for (int pass = 0; pass < kMaxPasses && !fitList.empty() && isSimilar(deal); ++pass) {
        bool replaced = false;
        for (int& id : deal) {
            if (!isCannotFillToMap(id, unfitList)) continue;
            id = pick(fitList);
            replaced = true;
        }
        // A pass that replaces nothing draws nothing and changes nothing, so
        // every later pass would be the same.
        if (!replaced) break;
    }
}

void ProduceModeAI::deathDeal(std::vector<int>& deal, size_t unfitCount, const std::vector<int>& fitList,
                              const std::vector<int>& unfitList) {
    const size_t unfit = std::min(unfitCount, deal.size());
    int passes = 0;
    while (passes < kMaxPasses && !deal.empty() && !unfitList.empty() && !fitList.empty() &&
           isSimilar(deal)) {
        for (size_t i = 0; i < unfit; ++i) deal[i] = pick(unfitList);
        for (size_t i = deal.size(); i > unfit; --i) deal[i - 1] = pick(fitList);
        ++passes;
    }
    // Only a death deal that was dealt and found a dealable form starts the
    // chance afresh; one that ran out of passes leaves the chance standing.
    if (passes >= 1 && passes < kMaxPasses) reset();
}

void ProduceModeAI::normalDeal(std::vector<int>& deal, const std::vector<int>& fitList,
                               const std::vector<int>& unfitList) {
    updateData();
    if (deal.empty()) return;

    if (dealsSinceLongLine >= 5 && std::rand() % 100 < 50 * static_cast<int64_t>(dealsSinceLongLine) - 200) {
        deal[0] = pick(_longLineVec);
        dealsSinceLongLine = 0;
    }

    // Swap the first piece until the deal holds one that fits and is no
    // longer dull. Bounded: a fit list that only gives back the first id, or
    // picks that keep the deal all-equal or all lines, would never end it.
    for (int pass = 0; pass < kMaxPasses && (isAllCannotFillToMap(deal, unfitList) || isSimilar(deal));
         ++pass) {
        if (fitList.empty()) {
            // Nothing fits: piece 0 stands in, and no pass could do better.
            deal[0] = 0;
            break;
        }
        deal[0] = pick(fitList);
    }
}

bool ProduceModeAI::isSimilar(const std::vector<int>& deal) const {
    return isSameWithModeVec(deal) || deal.empty() || isAllSameInModeVec(deal) || isAllRowLine(deal) ||
           isAllColLine(deal);
}

bool ProduceModeAI::isSameWithModeVec(const std::vector<int>& deal) const {
    if (deal.size() != lastDeal.size()) return false;
    std::vector<int> a = deal, b = lastDeal;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool ProduceModeAI::isAllSameInModeVec(const std::vector<int>& deal) {
    return std::all_of(deal.begin(), deal.end(), [&deal](int id) { return id == deal.front(); });
}

bool ProduceModeAI::isAllRowLine(const std::vector<int>& deal) { return allIn(deal, kRowLines); }

bool ProduceModeAI::isAllColLine(const std::vector<int>& deal) { return allIn(deal, kColLines); }

bool ProduceModeAI::isCannotFillToMap(int shapeId, const std::vector<int>& unfitList) {
    return std::find(unfitList.begin(), unfitList.end(), shapeId) != unfitList.end();
}

bool ProduceModeAI::isAllCannotFillToMap(const std::vector<int>& deal, const std::vector<int>& unfitList) {
    return std::all_of(deal.begin(), deal.end(),
                       [&unfitList](int id) { return isCannotFillToMap(id, unfitList); });
}

void ProduceModeAI::updateData() {
    if (!deathMode.open) return;
    deathChance += static_cast<float>(highStep ? deathMode.high : deathMode.low);
}

void ProduceModeAI::reset() { deathChance = 0.0f; }
