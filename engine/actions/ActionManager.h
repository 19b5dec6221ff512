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
//
// Order: targets in the order they first got an action (a target that lost
// all its actions goes last when it gets a new one); a target's actions in the
// order they were added.
//
// An action is started (startWithTarget) when it is added. One added while the
// manager is updating (from a call inside another action) gets its first step
// in the next frame's update, whichever target it is on: a frame never steps
// an action it did not hold when its update began.
//
// Removing (by pointer, tag, target, or all) is safe at any time, also from
// inside a step, the stepping action included: a removed action is stopped at
// once (so it runs no further call, and a blink puts the visibility back) and
// never stepped again. An action that finishes is stopped and dropped in the
// frame of its last step.
//
// Pausing applies to targets that have actions; pausing a target that has
// none changes nothing, and `addAction`'s `paused` flag only sets the state of a
// target new to the manager.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Null actions or targets, and an action already running here, are logged
    // and ignored.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of the target (in order of adding) with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
