#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// An action that takes no time: its effect happens in `update`, which its
// first step calls with progress 1; it is done after that step. Inside a
// sequence it fires at the moment the sequence reaches it, once.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

    bool _done = false;  // set by the first step after a start
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;  // another toggle
};

// Removes its target from the parent, with or without cleanup. With cleanup
// the target's actions stop, this one and the sequence holding it included;
// the target is kept alive until the step that removed it has returned.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // the same removal: it has no opposite

private:
    bool _cleanup = true;
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;
    // Null (logged): where the target was before is not known to the action.
    Place* reverse() const override;

private:
    Vec2 _position;
};

// Calls a function. A call has no opposite, so the reverse makes the same
// call at the mirrored moment of a reversed sequence.
class CallFunc : public ActionInstant {
public:
    // An empty function gives an action that does nothing.
    static CallFunc* create(std::function<void()> func);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> _function;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> func);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> _function;
};

}  // namespace engine
