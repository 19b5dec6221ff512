#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Ease.h"

namespace engine {

// Runs an interval action through an easing curve: the inner action sees the
// curve of this action's progress (which may leave [0, 1] for back and elastic
// curves). Same duration as the inner action. Over an endless action (a
// repeat-forever) it is endless too and the curve shapes each pass.
class ActionEase : public ActionInterval {
public:
    // Null (logged) for a null action. `period` matters to the elastic curves only.
    static ActionEase* create(EaseType type, ActionInterval* action, float period = 0.3f);
    ~ActionEase() override;

    EaseType getType() const { return _type; }
    float getPeriod() const { return _period; }
    ActionInterval* getInnerAction() const { return _inner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    // The reversed inner action under the mirrored curve (in and out swap);
    // null when the inner action has no reverse.
    ActionEase* reverse() const override;

private:
    ActionInterval* _inner = nullptr;  // retained
    EaseType _type = EaseType::QuadraticIn;
    float _period = 0.3f;
};

// Named makers, so call sites read like the curve they want:
// EaseSineOut::create(action), EaseElasticIn::create(action, 0.45f).
template <EaseType kType>
struct EaseMaker {
    static ActionEase* create(ActionInterval* action) { return ActionEase::create(kType, action); }
};
template <EaseType kType>
struct ElasticEaseMaker {
    static ActionEase* create(ActionInterval* action, float period = 0.3f) {
        return ActionEase::create(kType, action, period);
    }
};

using EaseBackIn = EaseMaker<EaseType::BackIn>;
using EaseBackOut = EaseMaker<EaseType::BackOut>;
using EaseBackInOut = EaseMaker<EaseType::BackInOut>;
using EaseBounceIn = EaseMaker<EaseType::BounceIn>;
using EaseBounceOut = EaseMaker<EaseType::BounceOut>;
using EaseBounceInOut = EaseMaker<EaseType::BounceInOut>;
using EaseCircleIn = EaseMaker<EaseType::CircleIn>;
using EaseCircleOut = EaseMaker<EaseType::CircleOut>;
using EaseCircleInOut = EaseMaker<EaseType::CircleInOut>;
using EaseCubicIn = EaseMaker<EaseType::CubicIn>;
using EaseCubicOut = EaseMaker<EaseType::CubicOut>;
using EaseCubicInOut = EaseMaker<EaseType::CubicInOut>;
using EaseElasticIn = ElasticEaseMaker<EaseType::ElasticIn>;
using EaseElasticOut = ElasticEaseMaker<EaseType::ElasticOut>;
using EaseElasticInOut = ElasticEaseMaker<EaseType::ElasticInOut>;
using EaseExponentialIn = EaseMaker<EaseType::ExponentialIn>;
using EaseExponentialOut = EaseMaker<EaseType::ExponentialOut>;
using EaseExponentialInOut = EaseMaker<EaseType::ExponentialInOut>;
using EaseQuadraticIn = EaseMaker<EaseType::QuadraticIn>;
using EaseQuadraticOut = EaseMaker<EaseType::QuadraticOut>;
using EaseQuadraticInOut = EaseMaker<EaseType::QuadraticInOut>;
using EaseQuarticIn = EaseMaker<EaseType::QuarticIn>;
using EaseQuarticOut = EaseMaker<EaseType::QuarticOut>;
using EaseQuarticInOut = EaseMaker<EaseType::QuarticInOut>;
using EaseQuinticIn = EaseMaker<EaseType::QuinticIn>;
using EaseQuinticOut = EaseMaker<EaseType::QuinticOut>;
using EaseQuinticInOut = EaseMaker<EaseType::QuinticInOut>;
using EaseSineIn = EaseMaker<EaseType::SineIn>;
using EaseSineOut = EaseMaker<EaseType::SineOut>;
using EaseSineInOut = EaseMaker<EaseType::SineInOut>;

}  // namespace engine
