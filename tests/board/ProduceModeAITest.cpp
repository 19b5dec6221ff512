// The classic board's piece producer over a small strategy table: the phases
// by score and game count, death deals, forced long lines, re-rolls, the
// bounded repairs, short tables and the seeded shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/ProduceModeAI.h"
#include "engine/base/Random.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/SingletonT.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataManager.h"
#include "tests/support/LogCapture.h"

namespace {

using Ids = std::vector<int>;
using testsupport::LogCapture;

// Base pieces of the usual fixture, split as a board would split them.
const Ids kFit = {5, 6, 7, 8, 9};
const Ids kUnfit = {10, 11, 12};

// A score in the hard phase of a first game (limit 500) and below the stage
// score, and one above it.
constexpr int kHard = 600;
constexpr int kAboveStage = 6000;

qor::BlockModule module(Ids first, Ids second = {}, Ids third = {}) {
    qor::BlockModule m;
    m.firstIds = std::move(first);
    m.secondIds = std::move(second);
    m.thirdIds = std::move(third);
    return m;
}

// A strategy for every score and every board unless given ranges.
qor::Strategy strategy(std::vector<qor::BlockModule> modules, int minScore = 0,
                       int maxScore = std::numeric_limits<int>::max()) {
    qor::Strategy s;
    s.minScore = minScore;
    s.maxScore = maxScore;
    s.minEmptyCells = 0;
    s.maxEmptyCells = 101;
    s.modules = std::move(modules);
    return s;
}

Ids sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

int countIn(const Ids& deal, const Ids& list) {
    return static_cast<int>(std::count_if(deal.begin(), deal.end(), [&list](int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }));
}

bool allIn(const Ids& deal, const Ids& list) { return countIn(deal, list) == static_cast<int>(deal.size()); }

class ProducerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runData()->initDatas();  // empty editor data: an empty strategy table
        engine::seedRandom(20260610);
    }
    void TearDown() override { runData()->clear(); }

    static qor::RunDataManager* runData() { return kx::SingletonT<qor::RunDataManager>::getInstance(); }
    static void useStrategies(std::vector<qor::Strategy> strategies) {
        runData()->getTable<qor::RDStrategy>()->strategies = std::move(strategies);
    }
    // One strategy for everything; its first module's first list is the base.
    static void useModules(std::vector<qor::BlockModule> modules) {
        useStrategies({strategy(std::move(modules))});
    }
    // Deals one id of the base pieces from each list.
    static void useUsualTable() { useModules({module(kFit, kFit, kFit)}); }

    engine::testing::ScopedClock clock{1700000000000000LL};
};

TEST_F(ProducerTest, SimilarDealsAreRepeatsEmptyAllEqualOrAllRowOrAllColumnLines) {
    struct Case {
        Ids deal;
        Ids last;
        bool similar;
    };
    const Case cases[] = {
        {{}, {5, 6, 7}, true},         {{5, 5, 5}, {}, true},        {{8}, {}, true},  // one id is all-equal
        {{2, 4, 19}, {}, true},        {{21, 19, 2}, {}, true},      {{1, 3, 18}, {}, true},
        {{20, 1, 3}, {}, true},        {{2, 1, 4}, {}, false},        // row and column lines mixed
        {{18, 19, 20}, {}, false},     {{5, 6, 7}, {7, 5, 6}, true},  // the same ids in another order
        {{5, 6, 6}, {5, 5, 6}, false}, {{5, 6, 7}, {5, 6}, false},   {{5, 6, 7}, {}, false},
    };
    for (const Case& c : cases) {
        ProduceModeAI producer;
        producer.lastDeal = c.last;
        EXPECT_EQ(producer.isSimilar(c.deal), c.similar)
            << ::testing::PrintToString(c.deal) << " after " << ::testing::PrintToString(c.last);
    }
}

TEST_F(ProducerTest, TheHardPhaseStartsAtStartPlusStepPerCountedGameButNeverAboveEnd) {
    useUsualTable();
    struct Case {
        int32_t policyLevel;
        int score;
        bool hard;
    };
    const Case cases[] = {
        {0, 499, false},
        {0, 500, true},  // exactly the limit
        {1, 699, false},
        {1, 700, true},
        {30, 4999, false},
        {30, 5000, true},  // 500 + 30 x 200 = 6500 is capped at 5000
        {30, 6499, true},
        {std::numeric_limits<int32_t>::max(), 4999, false},  // a damaged counter does not wrap
        {std::numeric_limits<int32_t>::max(), 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "policy " << c.policyLevel << " score " << c.score);
        ProduceModeAI producer;
        producer.policyLevel = c.policyLevel;
        const Ids deal = producer.createModeVec(c.score, 50, kFit, kUnfit);
        EXPECT_EQ(deal.size(), 3u);
        // Only a hard-phase normal deal adds the death-chance step.
        EXPECT_EQ(producer.deathChance, c.hard ? 1.0f : 0.0f);
    }
}

TEST_F(ProducerTest, ANormalHardDealAddsLowOrOnceAboveTheBestHighAndNothingWhenClosed) {
    useUsualTable();
    struct Case {
        bool open;
        bool highStep;
        int32_t low, high;
        float after;
    };
    const Case cases[] = {
        {true, false, 1, 3, 1.0f}, {true, true, 1, 3, 3.0f},  {false, false, 1, 3, 0.0f},
        {false, true, 1, 3, 0.0f}, {true, false, 4, 9, 4.0f}, {true, true, 4, 9, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "open " << c.open << " high step " << c.highStep);
        ProduceModeAI producer;
        producer.deathMode.open = c.open;
        producer.deathMode.low = c.low;
        producer.deathMode.high = c.high;
        producer.highStep = c.highStep;
        producer.createModeVec(kHard, 50, kFit, kUnfit);  // chance 0: never a death deal
        EXPECT_EQ(producer.deathChance, c.after);
    }
}

TEST_F(ProducerTest, OverAGameTheChanceClimbsByOneThenByThreeUntilADeathDealStartsItAfresh) {
    useUsualTable();
    ProduceModeAI producer;
    int deaths = 0;
    for (int n = 0; n < 200; ++n) {
        if (n == 100) producer.highStep = true;  // the score passed the best score
        const float before = producer.deathChance;
        const Ids deal = producer.createModeVec(kHard, 50, kFit, kUnfit);
        ASSERT_EQ(deal.size(), 3u);
        if (n == 0) {
            EXPECT_EQ(producer.deathChance, 1.0f) << "the first hard deal has chance 0";
        }
        if (before > 0.0f && producer.deathChance == 0.0f) {
            ++deaths;
            EXPECT_EQ(countIn(deal, kUnfit), 1) << "deal " << n;
        } else {
            EXPECT_EQ(producer.deathChance, before + (producer.highStep ? 3.0f : 1.0f)) << "deal " << n;
            EXPECT_LT(countIn(deal, kUnfit), 3) << "deal " << n;
        }
    }
    EXPECT_GE(deaths, 5);

    ProduceModeAI closed;
    closed.deathMode.open = false;
    for (int n = 0; n < 100; ++n) {
        if (n == 50) closed.highStep = true;
        closed.createModeVec(kHard, 50, kFit, kUnfit);
        ASSERT_EQ(closed.deathChance, 0.0f) << "deal " << n;
    }
}

TEST_F(ProducerTest, TheDeathChanceIsThePercentOfHardDealsThatAreDeathDeals) {
    useUsualTable();
    struct Case {
        float chance;
        int fewest, most;  // death deals of 2,000
    };
    const Case cases[] = {
        {0.0f, 0, 0}, {1.0f, 5, 40}, {2.0f, 20, 65}, {50.0f, 900, 1100}, {100.0f, 2000, 2000}};
    for (const Case& c : cases) {
        int deaths = 0;
        for (int n = 0; n < 2000; ++n) {
            ProduceModeAI producer;
            producer.deathChance = c.chance;
            producer.createModeVec(kHard, 50, kFit, kUnfit);
            deaths += producer.deathChance == 0.0f ? 1 : 0;  // a normal deal adds 1
        }
        EXPECT_GE(deaths, c.fewest) << "chance " << c.chance;
        EXPECT_LE(deaths, c.most) << "chance " << c.chance;
    }
}

TEST_F(ProducerTest, ADeathDealHoldsOnePieceThatFitsNowhereAndTwoAboveTheStageScore) {
    useUsualTable();
    struct Case {
        int score;
        int32_t stageScore;
        int unfit;
    };
    const Case cases[] = {
        {kHard, 5000, 1}, {5000, 5000, 1}, {5001, 5000, 2}, {100000, 5000, 2}, {2001, 2000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score << " stage " << c.stageScore);
        ProduceModeAI producer;
        producer.deathMode.stageScore = c.stageScore;
        producer.deathChance = 100.0f;  // above every draw
        const Ids deal = producer.createModeVec(c.score, 50, kFit, kUnfit);
        ASSERT_EQ(deal.size(), 3u);
        EXPECT_EQ(countIn(deal, kUnfit), c.unfit);
        EXPECT_EQ(countIn(deal, kFit), 3 - c.unfit);
        EXPECT_EQ(producer.deathChance, 0.0f);
    }
}

TEST_F(ProducerTest, ADeathDealThatCannotBeDealtLeavesTheDealAndTheChance) {
    struct Case {
        const char* name;
        qor::BlockModule row;
        Ids fit, unfit;
    };
    const Case cases[] = {
        {"nothing that fits nowhere", module(kFit, kFit, kFit), kFit, {}},
        {"nothing that fits", module(kUnfit, kUnfit, kUnfit), {}, kUnfit},
        // Every form it can take is three row lines: it runs out of passes.
        {"only row lines", module({2}, {4}, {19}), {4}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useModules({c.row});
        ProduceModeAI producer;
        producer.deathChance = 100.0f;
        const Ids deal = producer.createModeVec(kHard, 50, c.fit, c.unfit);
        EXPECT_EQ(deal.size(), 3u);
        EXPECT_EQ(producer.deathChance, 100.0f);
        if (c.unfit.empty() || c.fit.empty()) {
            EXPECT_EQ(sorted(deal), sorted(producer.lastDeal));
        }
    }
}

TEST_F(ProducerTest, ALongLineIsForcedOnHalfOfTheFifthDealsAndOnEverySixthOrLater) {
    useUsualTable();  // no long line among the pieces
    struct Case {
        int32_t before;  // deals counted before this one
        int score;
        int fewest, most;  // forced of 400
    };
    const Case cases[] = {
        {3, kHard, 0, 0},                      // the fourth deal
        {4, kHard, 150, 250},                  // the fifth
        {5, kHard, 400, 400},                  // the sixth
        {40, kHard, 400, 400}, {10, 0, 0, 0},  // the easy phase never forces one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "after " << c.before << " deals, score " << c.score);
        int forced = 0;
        for (int n = 0; n < 400; ++n) {
            ProduceModeAI producer;
            producer.dealsSinceLongLine = c.before;
            const Ids deal = producer.createModeVec(c.score, 50, kFit, {});
            const int longLines = countIn(deal, ProduceModeAI::_longLineVec);
            if (producer.dealsSinceLongLine == 0) {
                ++forced;
                ASSERT_EQ(longLines, 1);
            } else {
                ASSERT_EQ(producer.dealsSinceLongLine, c.before + 1);
                ASSERT_EQ(longLines, 0);
            }
        }
        EXPECT_GE(forced, c.fewest);
        EXPECT_LE(forced, c.most);
    }
}

TEST_F(ProducerTest, DrawnDealsNeverRepeatTheLastOneOrLookDull) {
    // Besides two lively modules, three that give only dull deals.
    useModules({module({1}, {1}, {1}), module({2}, {4}, {19}), module({1}, {3}, {18}), module({5}, {6}, {7}),
                module({8}, {9}, {10})});
    const Ids all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 19};
    ProduceModeAI producer;
    Ids previous;
    for (int n = 0; n < 60; ++n) {
        // The easy phase with every piece fitting leaves the drawn deal as it is.
        const Ids deal = sorted(producer.createModeVec(0, 50, all, {}));
        EXPECT_TRUE(deal == (Ids{5, 6, 7}) || deal == (Ids{8, 9, 10})) << ::testing::PrintToString(deal);
        EXPECT_NE(deal, previous) << "deal " << n;
        previous = deal;
    }
}

TEST_F(ProducerTest, WhenEveryRerollIsDullTheLastOneStands) {
    for (const Ids& dull : {Ids{1, 1, 1}, Ids{2, 4, 19}, Ids{1, 3, 18}}) {
        useModules({module({dull[0]}, {dull[1]}, {dull[2]})});
        ProduceModeAI producer;
        EXPECT_EQ(sorted(producer.createModeVec(0, 50, {1, 2, 3, 4, 18, 19}, {})), sorted(dull));
    }
}

TEST_F(ProducerTest, TheEasyPhaseDealsOnlyPiecesThatFitWheneverOneFits) {
    struct Case {
        const char* name;
        qor::BlockModule row;
        Ids fit, unfit;
        Ids expected;  // sorted; empty: any ids of the fit list
    };
    const Case cases[] = {
        {"unfit pieces replaced", module({10}, {11}, {5}), {5, 6, 7}, kUnfit, {}},
        {"all unfit", module(kUnfit, kUnfit, kUnfit), {5, 6, 7}, kUnfit, {}},
        // After the first pass the deal is all-equal but holds nothing to
        // replace: it stops there.
        {"one fitting piece", module({10}, {11}, {12}), {5}, kUnfit, {5, 5, 5}},
        {"nothing fits", module({10}, {11}, {12}), {}, kUnfit, {10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useModules({c.row});
        ProduceModeAI producer;
        for (int n = 0; n < 50; ++n) {
            const Ids deal = producer.createModeVec(499, 50, c.fit, c.unfit);
            ASSERT_EQ(deal.size(), 3u);
            if (c.expected.empty())
                ASSERT_TRUE(allIn(deal, c.fit)) << ::testing::PrintToString(deal);
            else
                ASSERT_EQ(sorted(deal), c.expected);
        }
        EXPECT_EQ(producer.deathChance, 0.0f);
    }
}

TEST_F(ProducerTest, TheNormalRepairEndsOnEveryBoard) {
    struct Case {
        const char* name;
        qor::BlockModule row;
        Ids fit, unfit;
        std::function<bool(const Ids&)> holds;
    };
    const Case cases[] = {
        // Piece 0 itself fits nowhere: without a bound this would never end.
        {"nothing fits",
         module({3}, {3}, {3}),
         {},
         {0, 3, 5, 7},
         [](const Ids& d) {
             return sorted(d) == Ids{0, 3, 3};
         }},
        {"the fit list gives back the first id",
         module({3}, {3}, {3}),
         {3},
         {},
         [](const Ids& d) {
             return d == Ids{3, 3, 3};
         }},
        {"picks keep row lines",
         module({2}, {4}, {19}),
         {2},
         {},
         [](const Ids& d) { return ProduceModeAI::isAllRowLine(d) && countIn(d, {2}) >= 1; }},
        {"picks keep column lines",
         module({1}, {3}, {18}),
         {20},
         {},
         [](const Ids& d) { return ProduceModeAI::isAllColLine(d) && countIn(d, {20}) == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useModules({c.row});
        ProduceModeAI producer;
        producer.deathMode.open = false;  // always a normal deal
        const Ids deal = producer.createModeVec(kHard, 50, c.fit, c.unfit);
        ASSERT_EQ(deal.size(), 3u);
        EXPECT_TRUE(c.holds(deal)) << ::testing::PrintToString(deal);
    }
}

TEST_F(ProducerTest, TheNormalRepairGivesADealWithAFittingPieceThatIsNotTheLastOne) {
    useModules({module({10}, {11}, {12}), module({5}, {11}, {12})});
    ProduceModeAI producer;
    producer.deathMode.open = false;
    for (int n = 0; n < 50; ++n) {
        producer.dealsSinceLongLine = 0;  // as after a clearing drop: no long line
        const Ids deal = producer.createModeVec(kHard, 50, kFit, kUnfit);
        ASSERT_EQ(deal.size(), 3u);
        EXPECT_GE(countIn(deal, kFit), 1);
        EXPECT_NE(sorted(deal), sorted(producer.lastDeal));
    }
}

TEST_F(ProducerTest, MissingOrEmptyTablesDealNothingAndSayWhy) {
    struct Case {
        const char* name;
        bool table;
        int score;
        const char* line;
    };
    const Case cases[] = {
        {"no table, easy", false, 0, "no strategy table"},
        {"no table, death deal", false, kAboveStage, "no strategy table"},
        {"no rows, easy", true, 0, "a deal of 0 ids"},
        {"no rows, normal deal", true, kHard, "a deal of 0 ids"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.table) runData()->clear();
        LogCapture log;
        ProduceModeAI producer;
        producer.dealsSinceLongLine = 10;
        if (c.score == kAboveStage) producer.deathChance = 100.0f;
        EXPECT_TRUE(producer.createModeVec(c.score, 50, kFit, kUnfit).empty());
        EXPECT_EQ(log.count(engine::LogLevel::Warn, c.line), 1);
        EXPECT_EQ(producer.dealsSinceLongLine, 11);
        EXPECT_TRUE(producer.lastDeal.empty());
        runData()->initDatas();
    }
}

TEST_F(ProducerTest, ShortStrategyRowsAreFilledFromTheBaseListOrStayShort) {
    struct Case {
        const char* name;
        Ids base;              // the first strategy's first list (it never applies)
        qor::BlockModule row;  // of the strategy that applies
        int score;
        float chance;
        size_t size;
        int unfit;  // ids of the deal that fit nowhere
    };
    const Case cases[] = {
        {"one list, filled up", {5, 6, 7}, module({9}), 0, 0.0f, 3, 0},
        {"three lists, two empty, filled up", {5, 6, 7}, module({}, {}, {9}), 0, 0.0f, 3, 0},
        {"no base: two ids, easy", {}, module({}, {10}, {9}), 0, 0.0f, 2, 0},
        {"no base: two ids, death deal of two", {}, module({}, {5}, {9}), kAboveStage, 100.0f, 2, 2},
        {"no base: one id, death deal of two", {}, module({5}), kAboveStage, 100.0f, 1, 1},
        {"no base: one id, normal deal", {}, module({10}), kHard, 0.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useStrategies({strategy({module(c.base)}, 0, 0), strategy({c.row})});
        LogCapture log;
        ProduceModeAI producer;
        producer.deathChance = c.chance;
        const Ids deal = producer.createModeVec(c.score, 50, {5, 6, 7, 9}, {10, 11, 12});
        ASSERT_EQ(deal.size(), c.size);
        EXPECT_EQ(countIn(deal, {10, 11, 12}), c.unfit);
        if (!c.base.empty()) {
            EXPECT_EQ(countIn(deal, {9}), 1);
            EXPECT_EQ(countIn(deal, c.base), 2);
        }
        EXPECT_EQ(log.count(engine::LogLevel::Warn, "a deal of"), c.size < 3 ? 1 : 0);
    }
}

TEST_F(ProducerTest, TheShuffleGeneratorIsTheMinimalStandardOne) {
    // The standard library's minstd_rand is the same recurrence, and the
    // standard fixes its 10,000th value from seed 1.
    ProduceModeAI::ShuffleRandom ours(1);
    std::minstd_rand reference(1);
    uint32_t last = 0;
    for (int n = 0; n < 10000; ++n) {
        last = ours.next();
        ASSERT_EQ(last, reference()) << "draw " << n;
    }
    EXPECT_EQ(last, 399268537u);

    // Seeds are taken modulo 2^31 - 1, and 0 would stick: it is 1.
    for (uint32_t seed : {0u, 2147483647u}) EXPECT_EQ(ProduceModeAI::ShuffleRandom(seed).next(), 48271u);
    EXPECT_EQ(ProduceModeAI::ShuffleRandom(2147483647u + 2).next(), 96542u);
}

TEST_F(ProducerTest, TheShuffleDrawIsUniformByRejectionNotAModulo) {
    // Seed 31075 first gives 31075 x 48271 = 1,500,021,325: its 1,500,021,324
    // lies in the top 647,483,646 values that a modulo by 1.5e9 would fold
    // onto 0 to 647,483,645 (giving 21,324), so it is drawn again:
    // 1,500,021,325 x 48271 mod 2^31 - 1 = 823,253,176, less one.
    ProduceModeAI::ShuffleRandom draw(31075);
    EXPECT_EQ(draw.below(1500000000u), 823253175u);

    // Spans of 0 and 1 have one answer and draw nothing.
    ProduceModeAI::ShuffleRandom quiet(1);
    EXPECT_EQ(quiet.below(0), 0u);
    EXPECT_EQ(quiet.below(1), 0u);
    EXPECT_EQ(quiet.next(), 48271u);

    // 3 and 2 divide 2^31 - 2, so the deal's draws never reject: from seed 1,
    // (48271 - 1) mod 3 = 0 and (182605794 - 1) mod 2 = 1.
    ProduceModeAI::ShuffleRandom small(1);
    EXPECT_EQ(small.below(3), 0u);
    EXPECT_EQ(small.below(2), 1u);
}

TEST_F(ProducerTest, TheShuffleSeedIsTheClocksLow32BitsOfMicroseconds) {
    struct Case {
        int64_t micros;
        uint32_t seed;
    };
    const Case cases[] = {
        {0, 1},
        {5, 5},
        {(int64_t{1} << 32) + 5, 5},
        {2147483646, 2147483646u},
        {2147483647, 1},  // 0 after the modulo
        {2147483648LL, 1},
        {4294967294LL, 1},
        {4294967295LL, 1},
        {1700000000000000LL, static_cast<uint32_t>(1700000000000000LL % 4294967296LL % 2147483647LL)},
        {-1, 1},  // low 32 bits all set
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProduceModeAI::ShuffleRandom::seedFromMicroseconds(c.micros), c.seed) << c.micros;
}

TEST_F(ProducerTest, TheDealsOrderFollowsTheClock) {
    // The applying row gives 9 alone and the base list fills up the rest, so
    // the order before the shuffle is 9 then two base ids; the easy phase
    // with everything fitting keeps it. Permutations by hand from the
    // generator's first two draws (see above): seed 1 draws 0 then 1, seed 2
    // draws 1 then 1, seed 3 draws 2 then 1.
    useStrategies({strategy({module({5, 6, 7})}, 0, 0), strategy({module({9})})});
    struct Case {
        int64_t micros;
        std::vector<size_t> order;  // deal[k] = the drawn deal's [order[k]]
    };
    const Case cases[] = {
        {1, {0, 2, 1}},
        {2, {1, 2, 0}},
        {3, {2, 0, 1}},
        {0, {0, 2, 1}},
        {(int64_t{1} << 32) + 2, {1, 2, 0}},
        {2147483647, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.micros);
        clock.set(c.micros);
        ProduceModeAI producer;
        const Ids deal = producer.createModeVec(0, 50, {5, 6, 7, 9}, {});
        const Ids& drawn = producer.lastDeal;
        ASSERT_EQ(drawn.size(), 3u);
        ASSERT_EQ(drawn[0], 9);
        EXPECT_EQ(deal, (Ids{drawn[c.order[0]], drawn[c.order[1]], drawn[c.order[2]]}));
    }
}

TEST_F(ProducerTest, OneSeedAndOneClockDealAGameAlike) {
    useModules({module(kFit, kFit, kFit), module({10, 18}, {5, 19}, {11, 2})});
    auto game = [] {
        engine::seedRandom(99);
        ProduceModeAI producer;
        std::vector<Ids> deals;
        for (int n = 0; n < 40; ++n) {
            if (n == 30) producer.highStep = true;
            deals.push_back(producer.createModeVec(n * 200, 100 - n, kFit, kUnfit));
        }
        return deals;
    };
    const std::vector<Ids> first = game();
    EXPECT_EQ(game(), first);
    clock.set(1700000000000001LL);
    EXPECT_NE(game(), first) << "another instant orders the deals otherwise";
}

}  // namespace
