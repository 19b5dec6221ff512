#pragma once

namespace engine {

// The easing curves, in the order callers index them by (a stored ease type is
// an index into this list).
enum class EaseType : int {
    BackIn = 0,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    CircleIn,
    CircleOut,
    CircleInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    QuinticIn,
    QuinticOut,
    QuinticInOut,
    SineIn,
    SineOut,
    SineInOut,
};
constexpr int kEaseTypeCount = 30;

namespace ease {

// The textbook curves: each maps progress t in [0, 1] to eased progress, with
// f(0) = 0 and f(1) = 1. Back and elastic curves leave [0, 1] on the way.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
// `period` is the length of one oscillation in units of progress.
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
float quarticIn(float t);
float quarticOut(float t);
float quarticInOut(float t);
float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// The curve of `type`, exactly 0 at t = 0 and 1 at t = 1; `period` is used by
// the elastic curves only. An unknown type is linear.
float apply(EaseType type, float t, float period = 0.3f);
// The curve that runs `type` backwards in time: in and out swap, in-out stays.
EaseType reversed(EaseType type);
const char* name(EaseType type);

}  // namespace ease
}  // namespace engine
