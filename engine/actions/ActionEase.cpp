/*
 * Wraps an interval action and bends its progress through a curve before passing it on. The
 * wrapper takes its duration and endlessness from the inner action, retains it, and starts and
 * stops it together with itself. Only update differs by kind: a finite action gets the curve of
 * the whole run, an endless one the curve of each pass.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

ActionEase* ActionEase::create(EaseType type, ActionInterval* action, float period) {
    if (!action) {
        ENGINE_LOGW("actions", "ease %s of a null action", ease::name(type));
        return nullptr;
    }
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kEaseTypeCount) {
        ENGINE_LOGW("actions", "unknown ease type %d taken as linear", index);
    }
    auto* e = new ActionEase();
    e->_inner = action;
    action->retain();
    e->_type = type;
    e->_period = period;
    e->initWithDuration(action->getDuration());
    e->_endless = action->isEndless();
    e->autorelease();
    return e;
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    // An inner action still running from an earlier start is stopped before it gets the new
    // target.
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!_target) return;
    if (_endless) {
        // The curve shapes each pass of an endless action.
        const float pass = std::floor(t);
        // At t = 2.25 the curve is applied to 0.25 and the 2 finished passes are added back, so
        // the inner action can still count them.
        _inner->update(pass + ease::apply(_type, t - pass, _period));
        return;
    }
    _inner->update(ease::apply(_type, t, _period));
}

ActionEase* ActionEase::clone() const { return ActionEase::create(_type, _inner->clone(), _period); }

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        ENGINE_LOGW("actions", "ease %s has no reverse: its action has none", ease::name(_type));
        return nullptr;
    }
    return ActionEase::create(ease::reversed(_type), r, _period);
}

}  // namespace engine
