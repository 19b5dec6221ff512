#include "engine/runtime/Director.h"

#include <algorithm>
#include <atomic>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
const char* const kTag = "Director";

// Never destroyed at exit: nodes released by static destructors elsewhere
// still find their services (or null ones after a reset). Written on the main
// thread only; atomic so that other threads may look without building one.
std::atomic<Director*> gInstance{nullptr};

// Objects released while the pool drains may autorelease more; a few rounds
// empty it in practice, the bound keeps a pathological loop from hanging.
void drainPoolFully() {
    for (int i = 0; i < 16 && AutoreleasePool::instance().size() > 0; ++i)
        AutoreleasePool::instance().clear();
}
}  // namespace

Director* Director::getInstance() {
    Director* director = gInstance.load();
    if (!director) {
        director = new Director();
        gInstance.store(director);
    }
    return director;
}

Director* Director::getInstanceIfCreated() { return gInstance.load(); }

void Director::reset() {
    if (Director* old = gInstance.load()) {
        old->tearDown();
        delete old;
        gInstance.store(nullptr);
    }
    // Objects autoreleased before any director existed go too: a reset
    // leaves nothing of the previous test behind.
    drainPoolFully();
    gInstance.store(new Director());
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()) {}

Director::~Director() { tearDown(); }

// Scenes first, while every service is still there for the nodes' own
// teardown; then the services, each cleared from its slot before it goes so
// that nodes dying on the way skip it.
void Director::tearDown() {
    purgeScenes();
    _purgePending = false;
    drainPoolFully();
    if (_actionManager) _actionManager->removeAllActions();
    if (_scheduler) _scheduler->unscheduleAll();
    if (_eventDispatcher) _eventDispatcher->removeAllEventListeners();
    drainPoolFully();
    if (ActionManager* am = _actionManager) {
        _actionManager = nullptr;
        am->release();
    }
    if (EventDispatcher* ed = _eventDispatcher) {
        _eventDispatcher = nullptr;
        ed->release();
    }
    if (Scheduler* s = _scheduler) {
        _scheduler = nullptr;
        s->release();
    }
    if (GLView* v = _view) {
        _view = nullptr;
        v->release();
    }
    _renderer = nullptr;
    drainPoolFully();
}

// --- frame loop -----------------------------------------------------------

void Director::mainLoop(float dt) {
    if (_purgePending) {
        _purgePending = false;
        purgeScenes();
        _ended = true;
        _animating = false;
        AutoreleasePool::instance().clear();
        return;
    }
    if (_ended || !_animating) return;
    if (!(dt >= 0)) {
        ENGINE_LOGW(kTag, "frame delta %f is not a time; using 0", static_cast<double>(dt));
        dt = 0;
    }
    _deltaTime = dt;

    _scheduler->runQueuedFunctions();
    _scheduler->update(dt);
    _actionManager->update(dt * _scheduler->getTimeScale());
    if (_nextScene) setNextScene();
    drawScene();
    ++_totalFrames;
    AutoreleasePool::instance().clear();
}

void Director::end() { _purgePending = true; }

// With a renderer the frame is cleared, visited by every camera and drawn;
// without one (headless tests) the cameras still visit, so transforms and
// visit-time work happen the same way.
void Director::drawScene() {
    if (_renderer) {
        _renderer->drawScene(_runningScene);
    } else if (_runningScene) {
        Camera::visitWithCameras(_runningScene, nullptr);
    }
}

// --- scenes -----------------------------------------------------------------

void Director::setPendingScene(Scene* scene) {
    if (_nextScene == scene) return;
    if (scene) scene->retain();
    Scene* dropped = _nextScene;
    _nextScene = scene;
    if (!dropped) return;
    // A pending scene that is no longer wanted anywhere never ran; its
    // schedules (set up in its init) go with it. One still on the stack (pushed
    // under the new one) is kept as it is.
    bool onStack = std::find(_sceneStack.begin(), _sceneStack.end(), dropped) != _sceneStack.end();
    if (!onStack && dropped != _runningScene) {
        if (dropped->isRunning()) dropped->onExit();
        dropped->cleanup();
    }
    dropped->release();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOGE(kTag, "runWithScene with a null scene; ignored");
        return;
    }
    if (!_sceneStack.empty()) {
        ENGINE_LOGW(kTag, "runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOGE(kTag, "replaceScene with a null scene; ignored");
        return;
    }
    if (_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    _sendCleanupToScene = true;
    scene->retain();
    Scene* old = _sceneStack.back();
    _sceneStack.back() = scene;
    setPendingScene(scene);
    old->release();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOGE(kTag, "pushScene with a null scene; ignored");
        return;
    }
    _sendCleanupToScene = false;
    scene->retain();
    _sceneStack.push_back(scene);
    setPendingScene(scene);
}

void Director::popScene() {
    if (_sceneStack.empty()) {
        ENGINE_LOGW(kTag, "popScene with no scene; ignored");
        return;
    }
    Scene* top = _sceneStack.back();
    _sceneStack.pop_back();
    if (_sceneStack.empty()) {
        // Popping the last scene ends the director; the purge at the next
        // frame exits whatever still runs.
        top->release();
        end();
        return;
    }
    _sendCleanupToScene = true;
    setPendingScene(_sceneStack.back());
    top->release();
}

void Director::popToRootScene() {
    if (_sceneStack.size() <= 1) return;
    while (_sceneStack.size() > 1) {
        Scene* s = _sceneStack.back();
        _sceneStack.pop_back();
        // The running scene leaves through the normal switch; scenes pushed
        // over and not showing are dropped here.
        if (s != _runningScene && s != _nextScene) {
            if (s->isRunning()) s->onExit();
            s->cleanup();
        }
        s->release();
    }
    _sendCleanupToScene = true;
    setPendingScene(_sceneStack.back());
}

void Director::setNextScene() {
    Scene* next = _nextScene;  // the pending reference becomes the running one
    _nextScene = nullptr;
    if (next == _runningScene) {
        next->release();
        return;
    }
    // Fingers down on the outgoing scene end here: its claimants hear it
    // (cancelled) while still on stage, and nothing in the next scene gets a
    // move or an end of a touch it never saw begin.
    _eventDispatcher->cancelAllTouches();
    Scene* old = _runningScene;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    // A transition taking over exits the outgoing scene itself, when it ends.
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (_sendCleanupToScene) old->cleanup();
    }
    _runningScene = next;
    // The incoming scene of a transition entered when the transition began.
    const bool enteredByTransition =
        oldTransition && oldTransition->getInScene() == next && next->isRunning();
    if (!enteredByTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (old) old->release();
}

void Director::purgeScenes() {
    Scene* running = _runningScene;
    if (running) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    if (Scene* s = _nextScene) {
        _nextScene = nullptr;
        if (s != running) {
            if (s->isRunning()) s->onExit();
            s->cleanup();
        }
        s->release();
    }
    std::vector<Scene*> stack;
    stack.swap(_sceneStack);
    while (!stack.empty()) {
        Scene* s = stack.back();
        stack.pop_back();
        bool handled = s == running || std::find(stack.begin(), stack.end(), s) != stack.end();
        if (!handled) {
            if (s->isRunning()) s->onExit();
            s->cleanup();
        }
        s->release();
    }
    // Last: the running scene stays reachable while the others go.
    _runningScene = nullptr;
    if (running) running->release();
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(_runningScene) != nullptr; }

// --- view -------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    GLView* old = _view;
    _view = view;
    if (old) old->release();
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size::ZERO; }

// Content is laid out in design points at a content scale of 1.
Size Director::getWinSizeInPixels() const { return getWinSize(); }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

}  // namespace engine
