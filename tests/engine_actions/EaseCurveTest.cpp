/*
 * Checks the ease curves as plain functions of t, with no node or scene involved. A table with one
 * row per curve, in the order of the enum, gives the expected values at five points and also
 * serves to check that order. Further tests cover the elastic period and the rule that ties a
 * curve to its reversed one.
 */
#include <gtest/gtest.h>

#include "engine/actions/Ease.h"

namespace actions_test {

using engine::EaseType;

struct CurveCase {
    EaseType type;
    // In and Out rows mirror each other: QuadraticIn is 0.0625 at t = 0.25, and QuadraticOut is 1
    // - 0.0625 = 0.9375 at t = 0.75.
    float at[5];  // values at t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out from the textbook definitions (period 0.3 for the elastic
// curves, overshoot 1.70158 for the back curves), independently of the code.
const CurveCase kCurves[] = {
    {EaseType::BackIn, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {EaseType::BackOut, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {EaseType::BackInOut, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {EaseType::BounceIn, {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {EaseType::BounceOut, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {EaseType::BounceInOut, {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
    {EaseType::CircleIn, {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
    {EaseType::CircleOut, {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
    {EaseType::CircleInOut, {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
    {EaseType::CubicIn, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {EaseType::CubicOut, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {EaseType::CubicInOut, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {EaseType::ElasticIn, {0.000000f, -0.005524f, -0.015625f, 0.088388f, 1.000000f}},
    {EaseType::ElasticOut, {0.000000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
    {EaseType::ElasticInOut, {0.000000f, -0.007813f, 0.500000f, 1.007812f, 1.000000f}},
    {EaseType::ExponentialIn, {0.000000f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},
    {EaseType::ExponentialOut, {0.000000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
    {EaseType::ExponentialInOut, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {EaseType::QuadraticIn, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {EaseType::QuadraticOut, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {EaseType::QuadraticInOut, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {EaseType::QuarticIn, {0.000000f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
    {EaseType::QuarticOut, {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
    {EaseType::QuarticInOut, {0.000000f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},
    {EaseType::QuinticIn, {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
    {EaseType::QuinticOut, {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
    {EaseType::QuinticInOut, {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
    {EaseType::SineIn, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {EaseType::SineOut, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {EaseType::SineInOut, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
};

// The tolerance leaves room for the six decimals in the table and for float rounding. One value by
// hand: CubicInOut at t = 0.25 is 4 * 0.25^3 = 0.0625.
TEST(EaseCurves, MatchTextbookValuesAtSamplePoints) {
    // Must stay in step with the five columns of CurveCase, since both are read with the same
    // index.
    const float samples[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const CurveCase& c : kCurves) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(engine::ease::apply(c.type, samples[i]), c.at[i], 2e-5)
                << engine::ease::name(c.type) << " at t = " << samples[i];
        }
    }
}

// Callers store an ease as its index in this list, so the order is part of
// the interface.
TEST(EaseCurves, TypesAreIndexedInTheListOrder) {
    // Fatal on purpose: the loop below indexes the table up to kEaseTypeCount and would read past
    // its end if a type had no row.
    ASSERT_EQ(sizeof(kCurves) / sizeof(kCurves[0]), static_cast<size_t>(engine::kEaseTypeCount));
    for (int i = 0; i < engine::kEaseTypeCount; ++i) EXPECT_EQ(static_cast<int>(kCurves[i].type), i);
    // The literal indices catch what the loop cannot. If enum and table were reordered together,
    // the loop would still pass, but stored indices would then mean other curves.
    EXPECT_STREQ(engine::ease::name(static_cast<EaseType>(14)), "elasticInOut");
    EXPECT_STREQ(engine::ease::name(static_cast<EaseType>(29)), "sineInOut");
}

TEST(EaseCurves, ElasticPeriodChangesTheOscillation) {
    // Period 0.5 at t = 0.5 (worked out): -(2^-5) * sin((-0.5 - 0.125) * 4 pi) = 1/32.
    EXPECT_NEAR(engine::ease::elasticIn(0.5f, 0.5f), 0.03125f, 2e-5);
    // Shows that the period argument has an effect: the same point gives 1/32 with period 0.5 and
    // -1/64 with 0.3.
    EXPECT_NE(engine::ease::elasticIn(0.5f, 0.5f), engine::ease::elasticIn(0.5f, 0.3f));
}

// After a few fixed pairs, the loop checks the defining rule for every type, reversed(f)(t) = 1 -
// f(1 - t). For QuadraticIn at t = 0.1 that is 1 - 0.81 = 0.19, the value of QuadraticOut. InOut
// curves reverse to themselves, so for them the rule demands symmetry around the midpoint.
TEST(EaseCurves, ReversedSwapsInAndOutAndKeepsInOut) {
    using engine::ease::reversed;
    EXPECT_EQ(reversed(EaseType::BackIn), EaseType::BackOut);
    EXPECT_EQ(reversed(EaseType::BounceOut), EaseType::BounceIn);
    EXPECT_EQ(reversed(EaseType::ElasticInOut), EaseType::ElasticInOut);
    EXPECT_EQ(reversed(EaseType::SineIn), EaseType::SineOut);
    // Running a curve backwards in time gives its reversed curve.
    for (int i = 0; i < engine::kEaseTypeCount; ++i) {
        const auto type = static_cast<EaseType>(i);
        // Apart from t = 0 and 1, which are left out, these points also differ from the table's,
        // so the curves are tested between its samples.
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
            EXPECT_NEAR(1 - engine::ease::apply(type, 1 - t), engine::ease::apply(reversed(type), t), 2e-5)
                << engine::ease::name(type) << " at " << t;
        }
    }
}

}  // namespace actions_test
