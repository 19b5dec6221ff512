/*
 * Maps progress to eased progress through pure functions that share no mutable state, so they can
 * be called in whatever order. Most families follow one scheme: the "in" formula is the base,
 * "out" is the same shape turned around by shifting t, and "in-out" joins two half-size copies at
 * t = 0.5. apply() picks a curve by its type and pins both ends. reversed() and name() work on the
 * numeric value of the enum instead, so they depend on the order in which EaseType lists its
 * members.
 */
#include "engine/actions/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace ease {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The usual overshoot of the back curves (about 10 %); the in-out curve scales
// it so that each half overshoots as much as the single curves do.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

}  // namespace

// Runs backwards before it goes forwards: the bracket is negative until t is about 0.63. At t =
// 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

float backOut(float t) {
    // With t moved to [-1, 0] the formula equals 1 - backIn(1 - t), so the overshoot lands past 1:
    // about 1.088 at t = 0.5.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float backInOut(float t) {
    const float s = kBackInOutOvershoot;
    t *= 2;
    // Both branches give 0.5 where they meet. Here t = 1 leaves (s + 1) - s = 1, halved; below, t
    // = -1 leaves -1 + 2 = 1, halved.
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float bounceOut(float t) {
    // Four parabolas with the same steepness, 7.5625 = 2.75 * 2.75, so the first one reaches
    // exactly 1 at t = 1 / 2.75. The later ones are centred on their own low point, and the
    // constant added is that low point: 1 - 1/4, 1 - 1/16 and 1 - 1/64. These numbers belong
    // together; changing one alone opens a jump between arcs.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The out curve turned around in both time and value: bounceOut(0.5) is 0.765625, so bounceIn(0.5)
// is 0.234375.
float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float bounceInOut(float t) {
    // Each half plays a full curve at double speed and half height; at t = 0.5 the second half
    // starts from bounceOut(0) = 0, which gives 0.5.
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

// The clamp keeps the root real when rounding or a caller takes t slightly past 1; without it the
// result would be NaN. Example: t = 0.6 gives 1 - 0.8 = 0.2.
float circleIn(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }

float circleOut(float t) {
    t -= 1;
    return std::sqrt(std::max(0.0f, 1 - t * t));
}

float circleInOut(float t) {
    t *= 2;
    if (t < 1) return -0.5f * (std::sqrt(std::max(0.0f, 1 - t * t)) - 1);
    t -= 2;
    return 0.5f * (std::sqrt(std::max(0.0f, 1 - t * t)) + 1);
}

float cubicIn(float t) { return t * t * t; }

float cubicOut(float t) {
    t -= 1;
    return t * t * t + 1;
}

float cubicInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t;
    // Moves the second half to [-1, 0], where the cube climbs from -1 to 0. For t = 0.75: 1.5 - 2
    // = -0.5, then 0.5 * (-0.125 + 2) = 0.9375.
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

float elasticIn(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A period of 0 or less would divide by zero or flip the wave, so it falls back to the default
    // of the declaration.
    if (period <= 0) period = 0.3f;
    // A quarter period of shift puts the sine at -1 when the shifted t is 0, which makes the curve
    // arrive at 1 on a crest. The far end only fades to about a thousandth, hence the pinned ends
    // above.
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float elasticInOut(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f;
    const float s = period / 4;
    // Progress now spans [-1, 1], so one oscillation takes half as much of the original progress
    // as in the single curves: 0.15 for a period of 0.3.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return 0.5f * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// The pure exponential never reaches 0 (or 1); the ends are pinned so that an
// eased action starts and stops exactly where the plain one does.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }

// Only the end needs pinning: at t = 0 the power is exactly 1 and the result 0, while at t = 1 the
// formula would stop at about 0.999.
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float exponentialInOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float quadraticIn(float t) { return t * t; }

float quadraticOut(float t) { return -t * (t - 2); }

float quadraticInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    // The shift is 1 here, not 2 as in the other power curves, because the line below uses the t *
    // (t - 2) form of quadraticOut, which expects [0, 1].
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float quarticIn(float t) { return t * t * t * t; }

float quarticOut(float t) {
    t -= 1;
    // An even power loses the sign of the shifted t, so it is subtracted from 1, where the cubic
    // and quintic curves add theirs.
    return 1 - t * t * t * t;
}

float quarticInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t;
    t -= 2;
    return -0.5f * (t * t * t * t - 2);
}

float quinticIn(float t) { return t * t * t * t * t; }

float quinticOut(float t) {
    t -= 1;
    return t * t * t * t * t + 1;
}

float quinticInOut(float t) {
    t *= 2;
    if (t < 1) return 0.5f * t * t * t * t * t;
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }

float sineOut(float t) { return std::sin(t * kPi / 2); }

float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

float apply(EaseType type, float t, float period) {
    // Pinned ends: some curves compute 1 as a difference of rounded constants,
    // and an eased action must stop exactly where the plain one does.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    switch (type) {
        case EaseType::BackIn:
            return backIn(t);
        case EaseType::BackOut:
            return backOut(t);
        case EaseType::BackInOut:
            return backInOut(t);
        case EaseType::BounceIn:
            return bounceIn(t);
        case EaseType::BounceOut:
            return bounceOut(t);
        case EaseType::BounceInOut:
            return bounceInOut(t);
        case EaseType::CircleIn:
            return circleIn(t);
        case EaseType::CircleOut:
            return circleOut(t);
        case EaseType::CircleInOut:
            return circleInOut(t);
        case EaseType::CubicIn:
            return cubicIn(t);
        case EaseType::CubicOut:
            return cubicOut(t);
        case EaseType::CubicInOut:
            return cubicInOut(t);
        case EaseType::ElasticIn:
            return elasticIn(t, period);
        case EaseType::ElasticOut:
            return elasticOut(t, period);
        case EaseType::ElasticInOut:
            return elasticInOut(t, period);
        case EaseType::ExponentialIn:
            return exponentialIn(t);
        case EaseType::ExponentialOut:
            return exponentialOut(t);
        case EaseType::ExponentialInOut:
            return exponentialInOut(t);
        case EaseType::QuadraticIn:
            return quadraticIn(t);
        case EaseType::QuadraticOut:
            return quadraticOut(t);
        case EaseType::QuadraticInOut:
            return quadraticInOut(t);
        case EaseType::QuarticIn:
            return quarticIn(t);
        case EaseType::QuarticOut:
            return quarticOut(t);
        case EaseType::QuarticInOut:
            return quarticInOut(t);
        case EaseType::QuinticIn:
            return quinticIn(t);
        case EaseType::QuinticOut:
            return quinticOut(t);
        case EaseType::QuinticInOut:
            return quinticInOut(t);
        case EaseType::SineIn:
            return sineIn(t);
        case EaseType::SineOut:
            return sineOut(t);
        case EaseType::SineInOut:
            return sineInOut(t);
    }
    // Reached only by values outside the enum, for instance a number cast to EaseType.
    return t;
}

EaseType reversed(EaseType type) {
    const int index = static_cast<int>(type);
    // Must come before the modulo: an unknown value has no partner, and since apply() treats it as
    // linear, it is its own reverse.
    if (index < 0 || index >= kEaseTypeCount) return type;
    // Each family is (in, out, in-out) in that order.
    switch (index % 3) {
        // ElasticIn is 12, and 12 % 3 = 0, so it becomes 13, ElasticOut; case 1 takes 13 back to
        // 12.
        case 0:
            return static_cast<EaseType>(index + 1);
        case 1:
            return static_cast<EaseType>(index - 1);
        default:
            // In-out curves are symmetric about their midpoint, so running one backwards gives the
            // same curve.
            return type;
    }
}

const char* name(EaseType type) {
    // Must follow the order of EaseType. Too many names fail to compile, but too few would leave
    // null pointers at the end.
    static const char* const kNames[kEaseTypeCount] = {
        "backIn",         "backOut",        "backInOut",        "bounceIn",     "bounceOut",
        "bounceInOut",    "circleIn",       "circleOut",        "circleInOut",  "cubicIn",
        "cubicOut",       "cubicInOut",     "elasticIn",        "elasticOut",   "elasticInOut",
        "exponentialIn",  "exponentialOut", "exponentialInOut", "quadraticIn",  "quadraticOut",
        "quadraticInOut", "quarticIn",      "quarticOut",       "quarticInOut", "quinticIn",
        "quinticOut",     "quinticInOut",   "sineIn",           "sineOut",      "sineInOut",
    };
    const int index = static_cast<int>(type);
    return index >= 0 && index < kEaseTypeCount ? kNames[index] : "unknown";
}

}  // namespace ease
}  // namespace engine
