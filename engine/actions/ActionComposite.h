#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its actions one after another. Each child starts when the one before it
// has finished (so a "By" child starts from where the previous one left the
// target); an instant child fires once, on the frame the sequence reaches its
// moment; a finished child is stopped before the next one starts.
//
// Time only moves forward across children: an ease that swings the sequence
// back before the current child's start extrapolates that child instead of
// reopening a finished one, so instant children never fire twice.
//
// An endless child (a repeat-forever) never finishes: the sequence stays on
// it, is never done, and the children after it never start.
//
// Children are retained. Null children are skipped; a sequence left with no
// child takes no time and is done on its first step.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    // The reversed children in reverse order; null when a child has no reverse.
    Sequence* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    std::vector<FiniteTimeAction*> _actions;  // retained, no nulls
    std::vector<double> _starts;              // start time of each child, seconds
    int _current = -1;                        // running child; -1 before the first update
    bool _currentFired = false;               // the current instant child has fired
};

// Runs its actions together; it lasts as long as the longest. A shorter child
// is finished and stopped when its own time is up; instant children fire on the
// first step. With an endless child (a repeat-forever) the spawn is endless:
// that child runs for ever, the others finish at their own time.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    // Each child reversed, shorter ones delayed so that all end together as
    // they started together; null when a child has no reverse.
    Spawn* reverse() const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    std::vector<FiniteTimeAction*> _actions;  // retained, no nulls
    std::vector<char> _finished;              // per child: its last update has run
};

// Runs its action `times` times in a row; each round restarts the action on the
// target (so a "By" action adds up). Lasts times x the action's duration; over
// an endless action its first round never ends.
class Repeat : public ActionInterval {
public:
    // Null for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

private:
    FiniteTimeAction* _inner = nullptr;  // retained
    unsigned int _times = 0;
    unsigned int _completed = 0;  // rounds finished in this run
    bool _lastFired = false;      // an instant action's last round has fired
};

// Runs its action again and again; never done. The time beyond the end of a
// round carries into the next, so rounds do not drift. An action of no
// duration runs once per frame. Inside a sequence, spawn, repeat or ease it
// runs the same way from the progress its parent gives it (its duration is one
// round, progress past 1 counts rounds), and makes that parent endless.
class RepeatForever : public ActionInterval {
public:
    // Null for a null action.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;  // retained
    unsigned long _passes = 0;         // rounds finished when driven by a parent's update
};

// Steps its action with dt scaled by a factor that may change while it runs
// (0 holds it still).
class Speed : public Action {
public:
    // Null for a null action.
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    Speed* clone() const override;
    Speed* reverse() const override;

private:
    ActionInterval* _inner = nullptr;  // retained
    float _speed = 1;
};

}  // namespace engine
