/*
 * Supplies the defaults: done at once, target held until stop, update without effect.
 */
#include "engine/actions/Action.h"

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) { _originalTarget = _target = target; }

void Action::stop() { _target = nullptr; }

void Action::update(float) {}

}  // namespace engine
