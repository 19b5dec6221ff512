/*
 * Combines actions into larger ones: one after another, side by side, repeated a set number of
 * times or without end, or at another speed. A parent retains its children and hands them its
 * target; the interval kinds then turn their own progress into seconds or rounds to work out what
 * each child gets. Starting a parent first stops children still running from an earlier run, and
 * stopping it stops them before itself. A child's update may run game code that stops the parent,
 * so the loops test _target again before going on to the next child or round.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Retains the non-null actions of `in` into `out`.
void keepActions(const std::vector<FiniteTimeAction*>& in, std::vector<FiniteTimeAction*>& out) {
    for (FiniteTimeAction* a : in) {
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
}

void releaseActions(std::vector<FiniteTimeAction*>& actions) {
    // The list is emptied before the first release, so code run by a child's destructor can't find
    // half-released children in it.
    std::vector<FiniteTimeAction*> held;
    held.swap(actions);
    for (FiniteTimeAction* a : held) a->release();
}

bool anyEndless(const std::vector<FiniteTimeAction*>& actions) {
    // False for an empty list, so a composite with no children is not endless.
    return std::any_of(actions.begin(), actions.end(),
                       [](const FiniteTimeAction* a) { return a->isEndless(); });
}

// Progress for an endless child `elapsed` seconds after its start: passes of
// its duration, or one pass per update for one of no duration.
float endlessProgress(const FiniteTimeAction* child, double elapsed) {
    const double duration = child->getDuration();
    // A 2 s child 5 s after its start gets 2.5: two passes done and half of the third.
    return duration > 0 ? static_cast<float>(elapsed / duration) : 1.0f;
}

// A child still holds a target between its start and its stop.
void stopIfRunning(Action* a) {
    if (a && a->getTarget()) a->stop();
}

}  // namespace

// --- Sequence ---------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    keepActions(actions, s->_actions);
    // Starts are running sums kept in double so that long lists lose little precision: children of
    // 1, 0 and 2 s start at 0, 1 and 1, for a total of 3.
    double at = 0;
    for (FiniteTimeAction* a : s->_actions) {
        s->_starts.push_back(at);
        at += a->getDuration();
    }
    s->initWithDuration(static_cast<float>(at));
    s->_endless = anyEndless(s->_actions);
    s->autorelease();
    return s;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence::~Sequence() { releaseActions(_actions); }

void Sequence::startWithTarget(Node* target) {
    for (FiniteTimeAction* a : _actions) stopIfRunning(a);
    ActionInterval::startWithTarget(target);
    // No child is started here. The first update starts child 0, and -1 marks that this is still
    // to come.
    _current = -1;
    _currentFired = false;
}

void Sequence::stop() {
    // At most one child runs at a time, since update stops each one before it starts the next.
    if (_current >= 0) stopIfRunning(_actions[_current]);
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_target || _actions.empty()) return;
    const int count = static_cast<int>(_actions.size());
    const double end = _starts.back() + _actions.back()->getDuration();
    // An endless sequence's progress goes past 1 while it stays on its endless child.
    const double now = t >= 1.0f && !_endless ? end : t * end;

    if (_current < 0) {
        _current = 0;
        _currentFired = false;
        _actions[0]->startWithTarget(_target);
    }
    // Each call below may run game code that stops this sequence (a call that
    // removes the target with cleanup): after it, a null target means stop here.
    for (;;) {
        // One update can cross several children. With 1, 0 and 2 s and t = 0.5, now is 1.5: the
        // first child gets 1 and stops, the instant one fires and stops, and the third starts and
        // gets 0.25.
        FiniteTimeAction* child = _actions[_current];
        const double start = _starts[_current];
        const double duration = child->getDuration();
        const bool last = _current + 1 == count;
        if (child->isEndless()) {
            // Never finishes: what comes after it never starts.
            child->update(endlessProgress(child, now - start));
            return;
        }
        // The epsilon keeps a rounding error from holding a finished child for one more frame. The
        // last child is left out: it stays current until stop().
        if (!last && now + kTimeEpsilon >= start + duration) {
            if (duration > 0 || !_currentFired) child->update(1.0f);
            if (!_target) return;
            child->stop();
            // _current moves on before the start call, so a stop() made during that call finds the
            // child that is being started.
            ++_current;
            _currentFired = false;
            _actions[_current]->startWithTarget(_target);
            continue;
        }
        // The flag matters for an instant child in last place, which stays current after it fires
        // and would otherwise fire on each later update. It is set before the call because the
        // call may run game code.
        if (duration <= 0) {
            if (!_currentFired && now + kTimeEpsilon >= start) {
                _currentFired = true;
                child->update(1.0f);
            }
        } else {
            // The end is given as exactly 1, not as a quotient that could round to just below it.
            // Before the child's start the value is negative: start 1, duration 2 and now 0.8 give
            // -0.1.
            const float local = (last && t >= 1.0f) ? 1.0f : static_cast<float>((now - start) / duration);
            child->update(local);
        }
        return;
    }
}

Sequence* Sequence::clone() const {
    // Children are copied too, because each keeps its own run state, such as its target, and two
    // sequences sharing one would disturb each other.
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // The check has to be made here: create() skips nulls and would return a shorter sequence
        // without a word.
        if (!r) {
            ENGINE_LOGW("actions", "Sequence has no reverse: a child has none");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

// --- Spawn ------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    keepActions(actions, s->_actions);
    float longest = 0;
    for (FiniteTimeAction* a : s->_actions) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    s->_endless = anyEndless(s->_actions);
    // Flags share their index with _actions, so the two must keep the same size.
    s->_finished.assign(s->_actions.size(), 0);
    s->autorelease();
    return s;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Spawn::~Spawn() { releaseActions(_actions); }

void Spawn::startWithTarget(Node* target) {
    for (FiniteTimeAction* a : _actions) stopIfRunning(a);
    ActionInterval::startWithTarget(target);
    // A parent may run this spawn again, and a flag left set would make update skip that child.
    std::fill(_finished.begin(), _finished.end(), 0);
    for (FiniteTimeAction* a : _actions) {
        // Starting a child may stop the spawn; the remaining children must then not be started, as
        // nothing would stop them.
        if (!_target) return;
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* a : _actions) stopIfRunning(a);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    const double now = static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* child = _actions[i];
        // A child as long as the spawn is never marked finished and stays started until stop(). In
        // an endless spawn t grows past 1, so even the longest finite child is measured in seconds
        // and finished at its own time.
        const float duration = child->getDuration();
        if (child->isEndless()) {
            child->update(endlessProgress(child, now));
        } else if (duration > 0 && duration >= _duration && !_endless) {
            // The longest child follows the spawn's own progress, overshoot included.
            child->update(t);
        } else if (duration <= 0 || now + kTimeEpsilon >= duration) {
            // Marked before the update, which may run game code, so the child can't get its last
            // update twice. An instant child comes here on the first update, whatever t is.
            _finished[i] = 1;
            child->update(1.0f);
            if (!_target) return;
            child->stop();
        } else {
            // In a 4 s spawn at t = 0.125, now is 0.5 and a 1 s child gets 0.5; from t = 0.25 it
            // is finished.
            child->update(static_cast<float>(now / duration));
        }
        if (!_target) return;
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) {
            ENGINE_LOGW("actions", "Spawn has no reverse: a child has none");
            return nullptr;
        }
        // In a 3 s spawn a 1 s child ran from 0 to 1, so its reverse waits 2 s and runs from 2 to
        // 3.
        if (r->getDuration() < _duration)
            r = Sequence::create(DelayTime::create(_duration - r->getDuration()), r);
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

// --- Repeat -----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ENGINE_LOGW("actions", "Repeat of a null action");
        return nullptr;
    }
    auto* r = new Repeat();
    r->_inner = action;
    action->retain();
    r->_times = times;
    r->initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    r->_endless = times > 0 && action->isEndless();  // its first round never ends
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    stopIfRunning(_inner);
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _lastFired = false;
    // With zero rounds the inner action is never started, and update returns before it reaches it.
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    stopIfRunning(_inner);
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target || _times == 0) return;
    const double innerDuration = _inner->getDuration();
    if (_endless) {
        // Progress 1 stands for all the rounds, so it is scaled to passes: 3 rounds at t = 0.5
        // make 1.5 passes.
        _inner->update(innerDuration > 0 ? t * static_cast<float>(_times) : 1.0f);
        return;
    }
    if (innerDuration <= 0) {
        // Rounds of an instant action all happen at the one moment it has.
        if (t < 1.0f || _lastFired) return;
        // The last round is fired after the loop, so no restart follows it: for 3 rounds the loop
        // fires two. _lastFired then holds off later updates.
        while (_completed + 1 < _times) {
            _inner->update(1.0f);
            if (!_target) return;
            _inner->stop();
            _inner->startWithTarget(_target);
            ++_completed;
        }
        _lastFired = true;
        _inner->update(1.0f);
        return;
    }
    const double rounds = t >= 1.0f ? _times : static_cast<double>(t) * _times;
    // The tolerance is in seconds while the loop compares rounds, hence the division.
    const double epsilon = kTimeEpsilon / innerDuration;
    // Each round crossed gets its full end value before the restart, even when one long frame
    // skips over several, so "By" actions add up whole. The last round is not restarted.
    while (_completed + 1 < _times && rounds + epsilon >= _completed + 1.0) {
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        _inner->startWithTarget(_target);
        ++_completed;
    }
    // With 3 rounds at t = 0.5, rounds is 1.5: one is completed and the second gets 0.5. If an
    // ease swings back to 0.9 rounds, the current one gets -0.1 and the finished one stays
    // finished.
    _inner->update(t >= 1.0f ? 1.0f : static_cast<float>(rounds - _completed));
}

Repeat* Repeat::clone() const { return Repeat::create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    if (!r) {
        ENGINE_LOGW("actions", "Repeat has no reverse: its action has none");
        return nullptr;
    }
    return Repeat::create(r, _times);
}

// --- RepeatForever ----------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENGINE_LOGW("actions", "RepeatForever of a null action");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->_inner = action;
    action->retain();
    // The duration is that of one round, which is why a parent's progress past 1 counts rounds.
    r->initWithDuration(action->getDuration());
    r->_endless = true;
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    stopIfRunning(_inner);
    ActionInterval::startWithTarget(target);
    _passes = 0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    stopIfRunning(_inner);
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    // This path serves an action stepped directly: the inner action keeps its own time and _passes
    // is not used. Under a parent, update does the work instead.
    _inner->step(dt);
    while (_target && _inner->isDone()) {
        // The time past the end of this round is the start of the next.
        const double carry = _inner->getElapsedSeconds() - _inner->getDuration();
        // The carry is taken before the restart, as it belongs to the round just ended: 1.25 s
        // into a 1 s round leaves 0.25 s. A carry longer than a round goes through the loop again.
        _inner->stop();
        _inner->startWithTarget(_target);
        // Without this return an action of no duration would be done again after each step and the
        // loop would not end.
        if (_inner->getDuration() <= 0) return;  // its next round is next frame's step
        _inner->step(static_cast<float>(carry));
    }
}

void RepeatForever::update(float t) {
    if (!_target) return;
    const double innerDuration = _inner->getDuration();
    if (innerDuration <= 0) {
        // An instant action: one pass per update, as one per frame when stepped.
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        _inner->startWithTarget(_target);
        return;
    }
    // `t` counts passes since the start; time only moves forward across them.
    const double epsilon = kTimeEpsilon / innerDuration;
    // At t = 2.25 with one pass done, the second is finished and restarted, and the third gets
    // 0.25.
    while (static_cast<double>(t) + epsilon >= _passes + 1.0) {
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        _inner->startWithTarget(_target);
        ++_passes;
    }
    // Progress that dips below the current pass is held at 0, unlike in Repeat, which lets it go
    // negative.
    _inner->update(static_cast<float>(std::max(0.0, static_cast<double>(t) - _passes)));
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        ENGINE_LOGW("actions", "RepeatForever has no reverse: its action has none");
        return nullptr;
    }
    return RepeatForever::create(r);
}

// --- Speed ------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        ENGINE_LOGW("actions", "Speed of a null action");
        return nullptr;
    }
    auto* s = new Speed();
    s->_inner = action;
    action->retain();
    // There is no duration to set: this is a plain Action, so it can't be a child of a Sequence or
    // Spawn.
    s->_speed = speed;
    s->autorelease();
    return s;
}

Speed::~Speed() {
    if (_inner) _inner->release();
}

bool Speed::isDone() const { return _inner->isDone(); }

void Speed::startWithTarget(Node* target) {
    stopIfRunning(_inner);
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    stopIfRunning(_inner);
    Action::stop();
}

void Speed::step(float dt) {
    if (!_target) return;
    // At speed 2 a frame of 0.5 s moves the inner action on by 1 s. The factor is read on each
    // step, so a change takes effect on the next one.
    _inner->step(dt * _speed);
}

Speed* Speed::clone() const { return Speed::create(_inner->clone(), _speed); }

Speed* Speed::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        ENGINE_LOGW("actions", "Speed has no reverse: its action has none");
        return nullptr;
    }
    return Speed::create(r, _speed);
}

}  // namespace engine
