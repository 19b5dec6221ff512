/*
 * Actions that do their work in a single update: visibility, removal, placing and calls to game
 * code. When run on its own, an action fires through step, which lets update through once per
 * start. A composite calls update directly and has to keep count itself. Each update ignores its
 * progress value and does nothing without a target.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start so that the same action can fire again in a later run.
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    // Set before update, which may run game code: a nested step then can't fire the action again.
    _done = true;
    update(1.0f);
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
Show* Show::clone() const { return Show::create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }
// A toggle undoes itself, so the reverse is simply another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->_cleanup = cleanup;
    return autoreleased(a);
}
void RemoveSelf::update(float) {
    // Removal may stop this very action, so nothing here is read after the call.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_cleanup); }
// The reverse removes the node as well; it doesn't put it back.
RemoveSelf* RemoveSelf::reverse() const { return RemoveSelf::create(_cleanup); }

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->_position = position;
    return autoreleased(a);
}
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}
Place* Place::clone() const { return Place::create(_position); }
Place* Place::reverse() const {
    // The old position is overwritten without being kept, so there is nothing to go back to.
    ENGINE_LOGW("actions", "Place has no reverse");
    return nullptr;
}

CallFunc* CallFunc::create(std::function<void()> func) {
    auto* a = new CallFunc();
    a->_function = std::move(func);
    return autoreleased(a);
}
void CallFunc::update(float) {
    if (!_target || !_function) return;
    // A copy: the call may stop and release the very action that holds it.
    auto fn = _function;
    fn();
}
CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }
// A call can't be undone, so the reverse makes the same call; this lets a sequence that holds one
// be reversed.
CallFunc* CallFunc::reverse() const { return CallFunc::create(_function); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    auto* a = new CallFuncN();
    a->_function = std::move(func);
    return autoreleased(a);
}
void CallFuncN::update(float) {
    if (!_target || !_function) return;
    // Copied for the same reason as in CallFunc; the target is read before the call begins.
    auto fn = _function;
    fn(_target);
}
CallFuncN* CallFuncN::clone() const { return CallFuncN::create(_function); }
CallFuncN* CallFuncN::reverse() const { return CallFuncN::create(_function); }

}  // namespace engine
