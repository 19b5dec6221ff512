#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

struct Slot {
    Action* action;  // retained; null once removed (the slot is dropped when the manager is not updating)
    bool fresh;      // added during the current update: first stepped in the next one
};

struct Element {
    Node* target = nullptr;  // retained while the element exists
    std::vector<Slot> slots;
    size_t live = 0;  // slots whose action is not null
    bool paused = false;
};

// Releases what a change let go of, after the manager's own structures are
// consistent again: a release may destroy a node whose teardown calls back in.
void releaseAll(std::vector<Ref*>& refs) {
    for (Ref* r : refs) r->release();
    refs.clear();
}

}  // namespace

struct ActionManager::Impl {
    std::vector<Element*> order;  // targets in the order they got their first action
    std::unordered_map<const Node*, Element*> byTarget;
    bool updating = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Takes slot `index` out: the action is stopped now and queued for release.
    void takeOut(Element* e, size_t index, std::vector<Ref*>& garbage) {
        Action* a = e->slots[index].action;
        if (!a) return;
        e->slots[index].action = nullptr;
        --e->live;
        if (a->getTarget()) a->stop();
        garbage.push_back(a);
    }

    // Drops removed slots and empty elements; only while not updating.
    void compact(std::vector<Ref*>& garbage) {
        if (updating) return;
        auto keep = order.begin();
        for (Element* e : order) {
            e->slots.erase(std::remove_if(e->slots.begin(), e->slots.end(),
                                          [](const Slot& s) { return s.action == nullptr; }),
                           e->slots.end());
            for (Slot& s : e->slots) s.fresh = false;
            if (e->slots.empty()) {
                byTarget.erase(e->target);
                garbage.push_back(e->target);
                delete e;
            } else {
                *keep++ = e;
            }
        }
        order.erase(keep, order.end());
    }
};

ActionManager::ActionManager() : _impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENGINE_LOGE("actions", "addAction with a null %s ignored", action ? "target" : "action");
        return;
    }
    Element* e = _impl->find(target);
    if (e) {
        for (const Slot& s : e->slots) {
            if (s.action == action) {
                ENGINE_LOGE("actions", "action already running on this target; ignored");
                return;
            }
        }
    }
    if (action->getTarget()) {
        ENGINE_LOGE("actions", "action already running on another target; ignored");
        return;
    }
    if (!e) {
        e = new Element();
        e->target = target;
        e->paused = paused;
        target->retain();
        _impl->order.push_back(e);
        _impl->byTarget[target] = e;
    }
    action->retain();
    e->slots.push_back(Slot{action, _impl->updating});
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<Ref*> garbage;
    // Index loop: stopping cannot add elements, but be safe against growth.
    for (size_t i = 0; i < _impl->order.size(); ++i) {
        Element* e = _impl->order[i];
        for (size_t j = 0; j < e->slots.size(); ++j) _impl->takeOut(e, j, garbage);
    }
    _impl->compact(garbage);
    releaseAll(garbage);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = _impl->find(target);
    if (!e) return;
    std::vector<Ref*> garbage;
    for (size_t j = 0; j < e->slots.size(); ++j) _impl->takeOut(e, j, garbage);
    _impl->compact(garbage);
    releaseAll(garbage);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto removeFrom = [&](Element* e) {
        for (size_t j = 0; j < e->slots.size(); ++j) {
            if (e->slots[j].action != action) continue;
            std::vector<Ref*> garbage;
            _impl->takeOut(e, j, garbage);
            _impl->compact(garbage);
            releaseAll(garbage);
            return true;
        }
        return false;
    };
    if (Element* e = _impl->find(action->getOriginalTarget())) {
        if (removeFrom(e)) return;
    }
    for (size_t i = 0; i < _impl->order.size(); ++i) {
        if (removeFrom(_impl->order[i])) return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = _impl->find(target);
    if (!e) return;
    for (size_t j = 0; j < e->slots.size(); ++j) {
        Action* a = e->slots[j].action;
        if (!a || a->getTag() != tag) continue;
        std::vector<Ref*> garbage;
        _impl->takeOut(e, j, garbage);
        _impl->compact(garbage);
        releaseAll(garbage);
        return;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = _impl->find(target);
    if (!e) return;
    std::vector<Ref*> garbage;
    for (size_t j = 0; j < e->slots.size(); ++j) {
        Action* a = e->slots[j].action;
        if (a && a->getTag() == tag) _impl->takeOut(e, j, garbage);
    }
    _impl->compact(garbage);
    releaseAll(garbage);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = _impl->find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots) {
        if (s.action && s.action->getTag() == tag) return s.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = _impl->find(target);
    return e ? e->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const Element* e : _impl->order) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = _impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = _impl->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* e = _impl->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    if (_impl->updating) {
        ENGINE_LOGE("actions", "ActionManager::update called from inside an action; ignored");
        return;
    }
    _impl->updating = true;
    std::vector<Ref*> garbage;
    // Indexes, not iterators: a step may add targets and actions (appended,
    // marked fresh) and remove any (their slots are nulled, not erased).
    for (size_t i = 0; i < _impl->order.size(); ++i) {
        Element* e = _impl->order[i];
        if (e->paused || e->live == 0) continue;
        // The element holds the target until the update ends, but keep our own
        // reference across the steps so nothing here depends on that.
        Node* target = e->target;
        target->retain();
        for (size_t j = 0; j < e->slots.size() && !e->paused; ++j) {
            const Slot slot = e->slots[j];
            if (!slot.action || slot.fresh) continue;
            Action* a = slot.action;
            a->retain();
            a->step(dt);
            if (e->slots[j].action == a && a->isDone()) _impl->takeOut(e, j, garbage);
            a->release();
        }
        target->release();
    }
    _impl->updating = false;
    _impl->compact(garbage);
    releaseAll(garbage);
}

}  // namespace engine
