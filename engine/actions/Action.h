#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of every action. An action is started on a target node by the action
// manager, stepped once per frame, and removed once done (or stopped).
//
// `stop()` ends it for good: after a stop no further update or call of any
// kind runs, even for instant actions still waiting inside a sequence.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The action that undoes this one; null when none exists.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Called once per frame by the manager with the frame's delta.
    virtual void step(float dt) = 0;
    // `t` is the progress in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* t) { _target = t; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int f) { _flags = f; }

protected:
    Action() = default;
    Node* _originalTarget = nullptr;  // not retained
    Node* _target = nullptr;          // not retained; null once stopped
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};

// An action that takes a duration; sequences, spawns, repeats and eases
// compose these.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    // Never done: a repeat-forever, or a composition that holds one (a
    // sequence that reaches it stays on it). The duration is then that of one
    // pass, and progress beyond 1 goes on counting passes.
    bool isEndless() const { return _endless; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float _duration = 0;
    bool _endless = false;  // fixed when the action is made
};

}  // namespace engine
