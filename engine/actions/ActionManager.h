#pragma once

#include <cstddef>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs actions on their targets. Stepped once per frame by the director (after
// the scheduler). Actions of a paused target do not advance. The manager
// retains every running action and its target while the action runs; an
// action whose target is removed or cleaned up during its own step is finished
// safely.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
