/*
 * Turns finger reports, keys and custom events into listener calls, in an order worked out from
 * fixed priorities and the scene graph. Raw reports enter through handleTouches, which keeps a
 * table of fingers; cancelAllTouches draws on the same table, and both build a touch event on the
 * stack and pass it to dispatchEvent, which routes by event type. The dispatch routines take a
 * retained snapshot from a version-checked order cache and test a listener's availability right
 * before calling it. Registration changes bump a shared version that makes cached orders stale, so
 * the listener list must be changed through the register and unregister helpers. Fingers leave the
 * table only after the dispatch of their end or cancel has returned.
 */
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventCustom.h"
#include "engine/runtime/EventKeyboard.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/EventListenerCustom.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
const char* const kTag = "EventDispatcher";
}  // namespace

struct EventDispatcher::Impl {
    // A finger that is down. `ending` is set while its end or cancel is being
    // dispatched: it keeps its id until then but takes no further reports.
    struct Finger {
        // The platform may reuse this value while an older finger with the same value is still
        // ending, so it does not identify an entry by itself; the Touch object does.
        intptr_t pointerId;
        RefPtr<Touch> touch;
        bool ending = false;
    };

    // The dispatch order of one kind of listener, kept until a listener comes
    // or goes, the draw order of the scene graph changes or another scene
    // runs. Pause, enable and visibility are checked per event instead.
    struct OrderCache {
        // Needed besides the versions: a new entry's zero versions and null scene could match the
        // current state and pass for an order already computed.
        bool valid = false;
        uint64_t listenersVersion = 0;
        uint64_t drawOrderVersion = 0;
        const Node* runningScene = nullptr;
        std::vector<EventListener*> order;  // held by `listeners` while valid
    };

    bool enabled = true;
    std::vector<EventListener*> listeners;  // retained, registration order
    uint64_t listenersVersion = 0;          // bumped on every registration change
    // Breaks ties between equal priorities or equal draw places. The number is taken at
    // registration, so a listener that is removed and added again goes behind its equals.
    uint64_t nextArrival = 1;
    std::vector<Finger> fingers;
    std::map<std::pair<EventListener::Type, std::string>, OrderCache> orders;  // by type and id

    // --- registration -------------------------------------------------------
    bool canRegister(EventListener* listener) const {
        if (!listener) {
            ENGINE_LOGE(kTag, "cannot register a null listener");
            return false;
        }
        if (listener->_isRegistered) {
            ENGINE_LOGW(kTag, "listener %p is registered already; ignored", static_cast<void*>(listener));
            return false;
        }
        return true;
    }

    // The caller has already set the priority, node and life token. Pausing is cleared here, so a
    // listener reused after a paused registration starts out active.
    void registerListener(EventListener* listener) {
        listener->retain();
        listener->_isRegistered = true;
        listener->_isPaused = false;
        listener->_arrival = nextArrival++;
        listeners.push_back(listener);
        ++listenersVersion;
    }

    // The list, version and flags are settled before onUnregistered runs, so whatever it reaches
    // sees the listener as gone. The release comes last because it may drop the final reference
    // and destroy the listener.
    void unregisterAt(size_t index) {
        EventListener* listener = listeners[index];
        listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(index));
        ++listenersVersion;
        listener->_isRegistered = false;
        listener->_node = nullptr;
        listener->_nodeAlive.reset();
        listener->onUnregistered();
        listener->release();
    }

    template <class Pred>
    void unregisterIf(Pred pred) {
        // Walking backwards keeps the lower indices valid after an erase. The size is checked
        // again because releasing a listener can destroy objects that remove further listeners: if
        // five entries shrink to two while index 4 is handled, indices 3 and 2 are skipped and the
        // walk goes on at 1.
        for (size_t i = listeners.size(); i-- > 0;) {
            if (i < listeners.size() && pred(listeners[i])) unregisterAt(i);
        }
    }

    // The node is not retained by its listeners, so `_node` may point to a destroyed object. The
    // life token has to be asked before the pointer is followed.
    static bool nodeGone(const EventListener* l) { return l->_node && l->_nodeAlive.expired(); }

    // Asked per listener during a dispatch, because an earlier callback may have removed, disabled
    // or paused this one, or taken its node off stage. The token test stands before isRunning() so
    // that a destroyed node is not touched.
    static bool available(const EventListener* l) {
        if (!l->_isRegistered || !l->_isEnabled || l->_isPaused) return false;
        if (!l->_node) return true;  // fixed priority
        return !l->_nodeAlive.expired() && l->_node->isRunning();
    }

    // --- order ------------------------------------------------------------
    // The listeners of a kind in dispatch order, retained by the snapshot so
    // removals during the dispatch cannot free them under it.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type, const std::string* id) {
        // A node destroyed without cleanup leaves its listeners behind; they
        // can never fire again, so drop them here.
        unregisterIf(nodeGone);

        // Custom events get one entry per event name; the other kinds pass no id and have one
        // entry per type. The reference stays valid while the order is computed, as map entries do
        // not move.
        OrderCache& cache = orders[{type, id ? *id : std::string()}];
        const Node* scene = Director::getInstance()->getRunningScene();
        const uint64_t drawOrder = Node::drawOrderVersion();
        // After a removal the cached raw pointers may dangle. Comparing the versions first means
        // such an order is replaced without any of its pointers being followed.
        if (!cache.valid || cache.listenersVersion != listenersVersion ||
            cache.drawOrderVersion != drawOrder || cache.runningScene != scene) {
            cache.order = computeOrder(type, id);
            cache.valid = true;
            cache.listenersVersion = listenersVersion;
            cache.drawOrderVersion = drawOrder;
            cache.runningScene = scene;
        }
        return std::vector<RefPtr<EventListener>>(cache.order.begin(), cache.order.end());
    }

    std::vector<EventListener*> computeOrder(EventListener::Type type, const std::string* id) const {
        std::vector<EventListener*> below, graph, above;
        // A node decides membership in the middle band, not the number 0. The last branch
        // therefore holds positive priorities only, since registration refuses 0. Priorities 5,
        // -2, 1, -7 and one node listener come out as -7, -2, node, 1, 5.
        for (EventListener* l : listeners) {
            if (l->_type != type || (id && l->_listenerID != *id)) continue;
            if (l->_node)
                graph.push_back(l);
            else if (l->_fixedPriority < 0)
                below.push_back(l);
            else
                above.push_back(l);
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
            return a->_arrival < b->_arrival;
        };
        std::sort(below.begin(), below.end(), byPriority);
        std::sort(above.begin(), above.end(), byPriority);
        if (!graph.empty()) sortByDrawOrder(graph);

        std::vector<EventListener*> result;
        result.reserve(below.size() + graph.size() + above.size());
        result.insert(result.end(), below.begin(), below.end());
        result.insert(result.end(), graph.begin(), graph.end());
        result.insert(result.end(), above.begin(), above.end());
        return result;
    }

    struct DrawRank {
        int tree = 0;      // 1: the running scene's tree, 0: any other tree
        size_t visit = 0;  // position in visit order within its tree
    };

    // Numbers nodes in the order they are drawn; the counter also advances for nodes nobody
    // listens on. For a parent whose leaf children have local z -1, 0 and 2, counting from 0, the
    // ranks are child -1: 0, parent: 1, child 0: 2, child 2: 3. Dispatch reads them backwards, so
    // child 2 is offered the event first.
    static void visitTree(const Node* node, const std::unordered_set<const Node*>& wanted, int tree,
                          size_t& counter, std::unordered_map<const Node*, DrawRank>& ranks) {
        // Same order as drawing: children below 0 first, then the node, then the rest.
        const std::vector<Node*> children = node->getChildrenInDrawOrder();
        // This index is shared by both loops: the first stops at the first child with z 0 or more
        // and the second carries on from there. That relies on the children arriving sorted by
        // local z.
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visitTree(children[i], wanted, tree, counter, ranks);
        if (wanted.count(node)) ranks[node] = DrawRank{tree, counter};
        ++counter;
        for (; i < children.size(); ++i) visitTree(children[i], wanted, tree, counter, ranks);
    }

    // Expects nodes that are still alive, which ordered() ensures by dropping listeners of
    // destroyed nodes first; the parent walk and the z lookups follow the node pointers.
    static void sortByDrawOrder(std::vector<EventListener*>& graph) {
        std::unordered_set<const Node*> wanted;
        for (auto* l : graph) wanted.insert(l->_node);

        std::unordered_map<const Node*, DrawRank> ranks;
        size_t counter = 0;
        if (const Node* scene = Director::getInstance()->getRunningScene())
            visitTree(scene, wanted, 1, counter, ranks);
        std::unordered_set<const Node*> visitedRoots;
        // Nodes still without a rank lie outside the running scene's tree. Their topmost ancestor
        // is walked once, which ranks every listened-to node below it, so later listeners of that
        // tree are skipped by the first test.
        for (auto* l : graph) {
            if (ranks.count(l->_node)) continue;
            const Node* root = l->_node;
            while (root->getParent()) root = root->getParent();
            if (visitedRoots.insert(root).second) visitTree(root, wanted, 0, counter, ranks);
        }

        // The tree is compared before global z, so a high global z in another tree does not
        // overtake the running scene. Within a tree, global z 1 at visit 2 goes before global z 0
        // at visit 5; with equal z, visit 5 goes before visit 2. Listeners of one node tie on all
        // of these and fall back to arrival.
        std::stable_sort(graph.begin(), graph.end(),
                         [&ranks](const EventListener* a, const EventListener* b) {
                             const DrawRank& ra = ranks[a->_node];
                             const DrawRank& rb = ranks[b->_node];
                             if (ra.tree != rb.tree) return ra.tree > rb.tree;
                             float za = a->_node->getGlobalZOrder(), zb = b->_node->getGlobalZOrder();
                             if (za != zb) return za > zb;
                             if (ra.visit != rb.visit) return ra.visit > rb.visit;
                             return a->_arrival < b->_arrival;
                         });
    }

    // --- calls --------------------------------------------------------------
    template <class F>
    static void call(EventListener* l, Event* event, F&& f) {
        RefPtr<EventListener> keepListener(l);
        RefPtr<Node> keepNode(l->_node);
        Node* previous = event->getCurrentTarget();
        event->setCurrentTarget(l->_node);
        f();
        event->setCurrentTarget(previous);
    }

    bool isTracked(const Touch* touch) const {
        return std::any_of(fingers.begin(), fingers.end(),
                           [touch](const Finger& f) { return f.touch.get() == touch; });
    }

    // Goes over all registered one-by-one listeners, not just available ones, so a disabled or
    // paused listener does not keep a claim on a finger that has ended.
    void purgeClaims(const std::vector<Touch*>& touches) {
        for (EventListener* l : listeners) {
            if (l->_type != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
            auto* one = static_cast<EventListenerTouchOneByOne*>(l);
            for (Touch* t : touches) one->unclaim(t);
        }
    }

    // --- dispatch -----------------------------------------------------------
    void dispatchTouch(EventTouch* event) {
        using Code = EventTouch::EventCode;
        const Code code = event->getEventCode();
        const std::vector<Touch*> touches = event->getTouches();
        const size_t n = touches.size();

        // A finger cancelled by a callback (cancelAllTouches inside a handler)
        // is not offered to anyone after that.
        std::vector<bool> tracked(n);
        // Remembers which touches came from the finger table. A touch event passed straight to
        // dispatchEvent may carry touches that were never in it, and those must not count as
        // cancelled.
        for (size_t i = 0; i < n; ++i) tracked[i] = isTracked(touches[i]);
        auto gone = [&](size_t i) { return tracked[i] && !isTracked(touches[i]); };

        std::vector<bool> swallowed(n, false);
        auto oneByOne = ordered(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr);
        // The first touch goes through the listeners before the second one starts. A listener that
        // swallows the first therefore has no effect on who is offered the second.
        for (size_t i = 0; i < n && !event->isStopped(); ++i) {
            Touch* touch = touches[i];
            for (auto& ref : oneByOne) {
                if (event->isStopped() || gone(i)) break;
                auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
                if (code == Code::BEGAN) {
                    if (!available(l) || !l->onTouchBegan) continue;
                    // The callback is copied because it may replace or clear the listener's own
                    // member while it runs, which would destroy the function being executed. The
                    // other dispatch paths copy theirs for the same reason.
                    auto began = l->onTouchBegan;
                    bool claimed = false;
                    call(l, event, [&] { claimed = began(touch, event); });
                    // A true result counts only if the listener is still registered and the finger
                    // still down. If the handler itself called cancelAllTouches, the nested cancel
                    // has already purged the claims, and a claim recorded now would outlive the
                    // finger.
                    if (claimed && l->_isRegistered && !gone(i)) {
                        l->claim(touch);
                        if (l->_swallowTouches) {
                            swallowed[i] = true;
                            break;
                        }
                    }
                } else {
                    // Moves, ends and cancels go only to listeners that claimed the touch when it
                    // began.
                    if (!l->hasClaimed(touch)) continue;
                    // The claim is dropped before the availability test and the callback, so a
                    // paused listener loses it too, and a handler that dispatches further events
                    // no longer holds the finished touch.
                    if (code != Code::MOVED) l->unclaim(touch);
                    if (!available(l)) continue;
                    auto cb = code == Code::MOVED   ? l->onTouchMoved
                              : code == Code::ENDED ? l->onTouchEnded
                                                    : l->onTouchCancelled;
                    if (cb) call(l, event, [&] { cb(touch, event); });
                    // Swallowing does not depend on a callback being set for this phase: a
                    // claimant without onTouchMoved still keeps the move from later listeners. One
                    // that removed itself in its callback does not swallow.
                    if (l->_isRegistered && l->_swallowTouches) {
                        swallowed[i] = true;
                        break;
                    }
                }
            }
        }

        if (!event->isStopped()) {
            // What is left goes out as one list per call. With three touches of which the second
            // was swallowed, each all-at-once listener gets the first and third together; with
            // nothing left, none is called.
            std::vector<Touch*> rest;
            for (size_t i = 0; i < n; ++i)
                if (!swallowed[i] && !gone(i)) rest.push_back(touches[i]);
            if (!rest.empty()) {
                auto allAtOnce = ordered(EventListener::Type::TOUCH_ALL_AT_ONCE, nullptr);
                for (auto& ref : allAtOnce) {
                    if (event->isStopped()) break;
                    auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
                    if (!available(l)) continue;
                    auto cb = code == Code::BEGAN   ? l->onTouchesBegan
                              : code == Code::MOVED ? l->onTouchesMoved
                              : code == Code::ENDED ? l->onTouchesEnded
                                                    : l->onTouchesCancelled;
                    if (cb) call(l, event, [&] { cb(rest, event); });
                }
            }
        }

        // Whoever did not get to see the end (stopped, swallowed, paused)
        // loses the claim all the same: the finger is gone.
        if (code == Code::ENDED || code == Code::CANCELLED) purgeClaims(touches);
    }

    void dispatchKeyboard(EventKeyboard* event) {
        auto snapshot = ordered(EventListener::Type::KEYBOARD, nullptr);
        for (auto& ref : snapshot) {
            if (event->isStopped()) break;
            auto* l = static_cast<EventListenerKeyboard*>(ref.get());
            if (!available(l)) continue;
            auto cb = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
            if (cb) call(l, event, [&] { cb(event->getKeyCode(), event); });
        }
    }

    void dispatchCustom(EventCustom* event) {
        // Passing the event's name limits the snapshot to listeners registered under exactly that
        // name.
        auto snapshot = ordered(EventListener::Type::CUSTOM, &event->getEventName());
        for (auto& ref : snapshot) {
            if (event->isStopped()) break;
            auto* l = static_cast<EventListenerCustom*>(ref.get());
            if (!available(l)) continue;
            auto cb = l->onEvent;
            if (cb) call(l, event, [&] { cb(event); });
        }
    }

    // --- fingers ------------------------------------------------------------
    Finger* findFinger(intptr_t pointerId) {
        for (auto& f : fingers)
            if (f.pointerId == pointerId && !f.ending) return &f;
        return nullptr;
    }

    // Ending fingers still count as using their ids. With ids 0 and 2 in the table the result is
    // 1; with every id taken it is -1, and the caller drops the new pointer.
    int lowestFreeId() const {
        for (int id = 0; id < EventTouch::MAX_TOUCHES; ++id) {
            bool used = std::any_of(fingers.begin(), fingers.end(),
                                    [id](const Finger& f) { return f.touch->getId() == id; });
            if (!used) return id;
        }
        return -1;
    }

    // Matches by Touch object, since callbacks may have changed the table during the dispatch:
    // positions can have shifted and a pointer id can belong to a newer finger.
    void removeFingers(const std::vector<RefPtr<Touch>>& done) {
        fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                     [&done](const Finger& f) {
                                         return std::any_of(done.begin(), done.end(),
                                                            [&f](const RefPtr<Touch>& t) {
                                                                return t.get() == f.touch.get();
                                                            });
                                     }),
                      fingers.end());
    }
};

EventDispatcher::EventDispatcher() : _impl(new Impl) {}

// The listeners are unregistered while `_impl` still exists, because unregistering works on its
// list and gives back the reference taken on each of them.
EventDispatcher::~EventDispatcher() {
    _impl->unregisterIf([](EventListener*) { return true; });
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!_impl->canRegister(listener)) return;
    if (!node) {
        ENGINE_LOGE(kTag, "scene-graph listener without a node; ignored");
        return;
    }
    listener->_fixedPriority = 0;
    listener->_node = node;
    // The token is what later tells whether the node still exists; registering does not retain the
    // node.
    listener->_nodeAlive = node->lifeToken();
    _impl->registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!_impl->canRegister(listener)) return;
    if (fixedPriority == 0) {
        ENGINE_LOGE(kTag, "fixed priority 0 is the scene graph's; listener ignored");
        return;
    }
    listener->_fixedPriority = fixedPriority;
    listener->_node = nullptr;
    listener->_nodeAlive.reset();
    _impl->registerListener(listener);
}

EventListener* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                       const std::function<void(Event*)>& callback) {
    std::function<void(Event*)> cb = callback;
    auto* listener = EventListenerCustom::create(eventName, [cb](EventCustom* event) {
        if (cb) cb(event);
    });
    // Priority 1 places the listener after the scene-graph ones and after every negative priority.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    _impl->unregisterIf([listener](EventListener* l) { return l == listener; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    _impl->unregisterIf([&eventName](EventListener* l) {
        return l->_type == EventListener::Type::CUSTOM && l->_listenerID == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    _impl->unregisterIf([](EventListener*) { return true; });
}

namespace {
// Calls `f` on the target before its descendants, and does nothing for a null target.
void forTargets(Node* target, bool recursive, const std::function<void(Node*)>& f) {
    if (!target) return;
    f(target);
    if (!recursive) return;
    for (Node* child : target->getChildrenInDrawOrder()) forTargets(child, true, f);
}
}  // namespace

// Only flags change, so the version is not bumped and cached orders stay in use. The flag sits on
// the listeners present now; one added to the node later starts unpaused.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) {
        for (EventListener* l : _impl->listeners)
            if (l->_node == node) l->_isPaused = true;
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) {
        for (EventListener* l : _impl->listeners)
            if (l->_node == node) l->_isPaused = false;
    });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) {
        _impl->unregisterIf([node](EventListener* l) { return l->_node == node; });
    });
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (!_impl->enabled) {
        // The event is dropped, but an ended or cancelled finger must still lose its claims, since
        // no later event would clear them. Begins, moves, keys and custom events leave nothing to
        // tidy up.
        if (event->getType() == Event::Type::TOUCH) {
            auto* touch = static_cast<EventTouch*>(event);
            if (touch->getEventCode() == EventTouch::EventCode::ENDED ||
                touch->getEventCode() == EventTouch::EventCode::CANCELLED)
                _impl->purgeClaims(touch->getTouches());
        }
        return;
    }
    // Keep this dispatcher alive even if a callback resets the director.
    RefPtr<EventDispatcher> keep(this);
    switch (event->getType()) {
        case Event::Type::TOUCH:
            _impl->dispatchTouch(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            _impl->dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            _impl->dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on this stack frame and dispatch is synchronous, so listeners must not keep
    // the pointer to it after their callback returns.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::setEnabled(bool enabled) { _impl->enabled = enabled; }
bool EventDispatcher::isEnabled() const { return _impl->enabled; }

size_t EventDispatcher::getListenerCount() const { return _impl->listeners.size(); }

// Updates the finger table for all points first and then dispatches one event for those accepted,
// so callbacks already see every finger of the report in its new state.
void EventDispatcher::handleTouches(EventTouch::EventCode code, const std::vector<TouchPoint>& points) {
    using Code = EventTouch::EventCode;
    RefPtr<EventDispatcher> keep(this);
    std::vector<RefPtr<Touch>> reported;
    for (const TouchPoint& p : points) {
        Impl::Finger* finger = _impl->findFinger(p.pointerId);
        if (code == Code::BEGAN) {
            if (finger) {
                ENGINE_LOGW(kTag, "pointer %ld is down already; begin ignored",
                            static_cast<long>(p.pointerId));
                continue;
            }
            // A begin for a pointer whose old finger is still ending gets a different id: if the
            // old one holds 0 and is alone, the new finger gets 1.
            int id = _impl->lowestFreeId();
            if (id < 0) {
                ENGINE_LOGW(kTag, "more than %d fingers; pointer %ld ignored", EventTouch::MAX_TOUCHES,
                            static_cast<long>(p.pointerId));
                continue;
            }
            auto* touch = new Touch();
            touch->setTouchInfo(id, p.location, p.locationInView);
            _impl->fingers.push_back(Impl::Finger{p.pointerId, RefPtr<Touch>(touch)});
            touch->release();  // the finger's reference remains
            reported.emplace_back(touch);
            continue;
        }
        if (!finger) {
            ENGINE_LOGD(kTag, "pointer %ld is not down; ignored", static_cast<long>(p.pointerId));
            continue;
        }
        Touch* touch = finger->touch.get();
        // Matters for moves, where the finger is still found the second time. The first point
        // wins, because this skips the update below.
        if (std::any_of(reported.begin(), reported.end(),
                        [touch](const RefPtr<Touch>& t) { return t.get() == touch; }))
            continue;  // the same pointer twice in one report
        touch->setTouchInfo(touch->getId(), p.location, p.locationInView);
        // Set before the dispatch, so a cancelAllTouches call inside a handler passes this finger
        // over instead of sending it a second ending.
        if (code != Code::MOVED) finger->ending = true;
        reported.emplace_back(touch);
    }
    if (reported.empty()) return;

    std::vector<Touch*> raw;
    for (auto& t : reported) raw.push_back(t.get());
    EventTouch event(code, raw);
    dispatchEvent(&event);
    // Runs whether or not the dispatcher is enabled, which frees the ids in both cases. `reported`
    // holds references, so the Touch objects outlive the callbacks even if the table changes.
    if (code == Code::ENDED || code == Code::CANCELLED) _impl->removeFingers(reported);
}

// The fingers are all marked before anything is dispatched, so a nested call from a cancel handler
// finds none left and returns at once. The references are copied out because callbacks may add
// fingers and move the table's storage.
void EventDispatcher::cancelAllTouches() {
    RefPtr<EventDispatcher> keep(this);
    std::vector<RefPtr<Touch>> cancelled;
    for (auto& f : _impl->fingers) {
        if (f.ending) continue;
        f.ending = true;
        cancelled.push_back(f.touch);
    }
    if (cancelled.empty()) return;
    std::vector<Touch*> raw;
    for (auto& t : cancelled) raw.push_back(t.get());
    EventTouch event(EventTouch::EventCode::CANCELLED, raw);
    dispatchEvent(&event);
    _impl->removeFingers(cancelled);
}

// Fingers whose end or cancel is being dispatched are left out: with two fingers down, a handler
// for the end of one of them reads 1.
size_t EventDispatcher::getActiveTouchCount() const {
    return static_cast<size_t>(std::count_if(_impl->fingers.begin(), _impl->fingers.end(),
                                             [](const Impl::Finger& f) { return !f.ending; }));
}

}  // namespace engine
