// One deal of the classic board's piece producer with every bounded loop at
// its cap, next to an ordinary deal as the floor. The worst case is a board
// where only short row lines still fit and the strategy rows offer only row
// lines: every re-roll is dull, and so is every form the death deal or the
// normal repair can give, so each runs its 10,000 passes of copying and
// sorting three ids. (The easy phase stops at a pass that replaces nothing,
// so it never passes twice.)
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "board/ProduceModeAI.h"
#include "engine/base/Random.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/SingletonT.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataManager.h"

namespace {

using Ids = std::vector<int>;

// Nearly full: two empty cells side by side somewhere.
constexpr int kEmptyCells = 2;
const Ids kFitRowLines = {2, 4};
const Ids kUnfitRowLines = {19, 21};

// A base list of every shape, as the sample pack has.
Ids everyShape() {
    Ids ids;
    for (int id = 0; id < 26; ++id) ids.push_back(id);
    return ids;
}

qor::BlockModule module(Ids first, Ids second, Ids third) {
    qor::BlockModule m;
    m.firstIds = std::move(first);
    m.secondIds = std::move(second);
    m.thirdIds = std::move(third);
    return m;
}

// Strategy table of one row for every score and board.
void useModules(std::vector<qor::BlockModule> modules) {
    qor::RunDataManager* runData = kx::SingletonT<qor::RunDataManager>::getInstance();
    runData->initDatas();
    qor::Strategy s;
    s.minScore = 0;
    s.maxScore = 1 << 30;
    s.minEmptyCells = 0;
    s.maxEmptyCells = 101;
    s.modules = std::move(modules);
    runData->getTable<qor::RDStrategy>()->strategies = {s};
}

void useRowLinesOnly() {
    const Ids rows = {2, 4, 19, 21};
    useModules({module(rows, rows, rows)});
}

enum class Deal { Death, Normal, Ordinary };

void runDeal(benchmark::State& state, Deal kind) {
    engine::testing::ScopedClock clock(1700000000000000LL);
    engine::seedRandom(1);
    const int score = 6000;  // hard phase, two unfit pieces in a death deal
    Ids fit = kFitRowLines, unfit = kUnfitRowLines;
    if (kind == Deal::Ordinary) {
        const Ids all = everyShape();
        useModules({module(all, all, all)});
        fit = all;
        unfit.clear();
    } else {
        useRowLinesOnly();
    }
    for (auto _ : state) {
        ProduceModeAI producer;
        producer.deathChance = kind == Deal::Death ? 100.0f : 0.0f;
        producer.deathMode.open = kind == Deal::Death;
        Ids deal = producer.createModeVec(score, kEmptyCells, fit, unfit);
        benchmark::DoNotOptimize(deal);
        if (kind == Deal::Death && producer.deathChance != 100.0f) {
            state.SkipWithError("the death deal did not run to its cap");
            break;
        }
    }
    kx::SingletonT<qor::RunDataManager>::getInstance()->clear();
}

void BM_DealDeathAtEveryCap(benchmark::State& state) { runDeal(state, Deal::Death); }
BENCHMARK(BM_DealDeathAtEveryCap)->Unit(benchmark::kMillisecond);

void BM_DealNormalAtEveryCap(benchmark::State& state) { runDeal(state, Deal::Normal); }
BENCHMARK(BM_DealNormalAtEveryCap)->Unit(benchmark::kMillisecond);

void BM_DealOrdinary(benchmark::State& state) { runDeal(state, Deal::Ordinary); }
BENCHMARK(BM_DealOrdinary)->Unit(benchmark::kMicrosecond);

}  // namespace
