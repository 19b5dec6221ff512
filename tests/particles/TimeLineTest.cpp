/*
 * Checks how a timeline of (percent, value) points is read at a moment of its run, how its points
 * are sorted and how checkers are bound to timelines. The reading tests build a timeline through
 * the line helper, bind a checker to it and ask for the value at an elapsed time within a total
 * length, so elapsed / length * 100 is the percent looked up. The tests share no state; each one
 * builds its own data and checkers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qorCore/particle/ExtendParticleData.h"

namespace {

using Data = kx::ExtendParticleData;
using Points = std::vector<std::pair<float, float>>;

// Stores the points in the order given, without sorting them, so the cases list them by rising
// percent. The sorting test passes them out of order on purpose.
Data::TimeLine line(Points points) {
    Data::TimeLine t;
    t.points = std::move(points);
    return t;
}

TEST(TimeLineTest, ValuesAreReadLinearlyBetweenPointsAndAlongTheLastSegmentBeyond) {
    struct Case {
        const char* name;
        Points points;
        float elapsed, length, expected;
    };
    // "second segment" reads 1.5 of 2, which is 75 %: halfway from (50, 10) to (100, 0), so 5.
    // Past the end the last slope goes on, so 1.1 of 1 is 110 % and gives 11 instead of stopping
    // at 10.
    const Case cases[] = {
        {"flat", {{0, 5}, {100, 5}}, 0.7f, 1, 5},
        {"flat beyond the end", {{0, 5}, {100, 5}}, 3, 1, 5},
        {"a quarter", {{0, 0}, {100, 10}}, 0.25f, 1, 2.5f},
        {"beyond the last point", {{0, 0}, {100, 10}}, 1.1f, 1, 11},
        {"at zero", {{0, 4}, {100, 10}}, 0, 1, 4},
        {"second segment", {{0, 0}, {50, 10}, {100, 0}}, 1.5f, 2, 5},
        {"on a middle point", {{0, 0}, {50, 10}, {100, 0}}, 0.5f, 1, 10},
        {"length scales the clock", {{0, 0}, {100, 100}}, 1, 4, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Data::TimeLine t = line(c.points);
        Data::TimeLineChecker checker;
        checker.bind(&t);
        EXPECT_NEAR(checker.getTimeLineValue(c.elapsed, c.length), c.expected, 1e-4f);
    }
}

TEST(TimeLineTest, TheCachedSegmentFollowsTheClockBothWays) {
    const Data::TimeLine t = line({{0, 0}, {25, 100}, {50, 0}, {75, 100}, {100, 0}});
    Data::TimeLineChecker checker;
    checker.bind(&t);
    // The steps cross segment borders, so a segment kept from the previous call must move on. At
    // 0.3 the clock is 5 of 25 percent into the fall from 100 to 0, which gives 80.
    const float forward[] = {0, 0.1f, 0.3f, 0.6f, 0.9f, 1.0f};
    const float expectedForward[] = {0, 40, 80, 40, 40, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(checker.getTimeLineValue(forward[i], 1), expectedForward[i], 1e-3f);
    // Going back (a reset or a new particle on a shared checker) searches again.
    EXPECT_NEAR(checker.getTimeLineValue(0.125f, 1), 50, 1e-3f);
    // Jumps forward over two segments and then back to the first, so the search can't rely on
    // moving to a neighbour only.
    EXPECT_NEAR(checker.getTimeLineValue(0.625f, 1), 50, 1e-3f);
    EXPECT_NEAR(checker.getTimeLineValue(0.05f, 1), 20, 1e-3f);
}

TEST(TimeLineTest, ShortOrOddTimelinesGiveSafeValues) {
    struct Case {
        const char* name;
        Points points;
        float elapsed, length, expected;
    };
    // Before its first point a timeline holds that point's value: 10 % gives 3, where the slope
    // drawn backwards would give 2. Where two points share a percent the later one counts, and a
    // zero-width last segment must not cause a division by zero. A length of zero or less reads
    // the first value.
    const Case cases[] = {
        {"no points", {}, 0.5f, 1, 0},
        {"one point", {{30, 7}}, 0.5f, 1, 7},
        {"one point, before it", {{30, 7}}, 0.1f, 1, 7},
        {"first point above 0, before it", {{20, 3}, {100, 11}}, 0.1f, 1, 3},
        {"first point above 0, after it", {{20, 3}, {100, 11}}, 0.6f, 1, 7},
        {"two points at one percent step", {{0, 1}, {50, 1}, {50, 9}, {100, 9}}, 0.5f, 1, 9},
        {"two last points at one percent", {{0, 1}, {100, 1}, {100, 9}}, 1.5f, 1, 9},
        {"zero length", {{0, 2}, {100, 6}}, 5, 0, 2},
        {"negative length", {{0, 2}, {100, 6}}, 5, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Data::TimeLine t = line(c.points);
        Data::TimeLineChecker checker;
        checker.bind(&t);
        EXPECT_NEAR(checker.getTimeLineValue(c.elapsed, c.length), c.expected, 1e-4f);
    }
    Data::TimeLineChecker unbound;
    EXPECT_FALSE(unbound.exists());
    EXPECT_EQ(unbound.getTimeLineValue(0.5f, 1), 0.0f);
}

TEST(TimeLineTest, SortingPutsPointsAndEventsInOrderKeepingTies) {
    Data d;
    d.timeLines[Data::TL_Life] = line({{100, 3}, {0, 1}, {50, 2}});
    // Each sound name is the insertion index, so the two events at 10 % can be told apart: a sort
    // that keeps ties must give 1, 2, 0.
    for (float percent : {80.0f, 10.0f, 10.0f}) {
        kx::EventData e;
        e.percent = percent;
        e.soundName = std::to_string(d.particleEvents.size());
        d.particleEvents.push_back(e);
    }
    d.sortByPercent();
    EXPECT_EQ(d.timeLines[Data::TL_Life].points, (Points{{0, 1}, {50, 2}, {100, 3}}));
    ASSERT_EQ(d.particleEvents.size(), 3u);
    EXPECT_EQ(d.particleEvents[0].soundName, "1");
    EXPECT_EQ(d.particleEvents[1].soundName, "2");
    EXPECT_EQ(d.particleEvents[2].soundName, "0");
}

TEST(TimeLineTest, CheckersAreBoundByLookingEachTypeUp) {
    Data d;
    d.timeLines[Data::TL_ParticleCount] = line({{0, 1}, {100, 1}});
    d.timeLines[Data::TL_BurstInterval] = line({{0, 2}, {100, 2}});
    // The keys -1 and 66 match no timeline type with a checker. The loop below expects just the
    // checkers 0 and 65 to be bound, so these entries must be passed over and not written outside
    // the array.
    d.timeLines[static_cast<Data::TimeLineType>(-1)] = line({{0, 3}, {100, 3}});
    d.timeLines[static_cast<Data::TimeLineType>(66)] = line({{0, 4}, {100, 4}});
    Data::TimeLineCheckers checkers;
    d.bindTimeLineCheckers(checkers);
    for (int t = 0; t < Data::kTimeLineTypeCount; ++t)
        EXPECT_EQ(checkers[static_cast<size_t>(t)].exists(), t == 0 || t == 65) << t;
    EXPECT_EQ(checkers[65].getTimeLineValue(0.5f, 1), 2.0f);
}

}  // namespace
