#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

// Owns the running scene and the frame loop.
//
// One frame (`mainLoop(dt)`), in this order:
//   1. the main-thread queue: what was queued before the frame began;
//   2. the scheduler: per-frame updates by priority, then keyed timers;
//   3. the action manager;
//   4. the pending scene switch (run/replace/push/pop take effect here, so a
//      switch asked for before this step of frame N, in queue work, updates,
//      timers or actions, shows from frame N's draw on; one asked for later
//      (in a visit or draw) or between frames takes effect in frame N + 1;
//      the last request before the step wins);
//   5. visit and draw of the running scene;
//   6. the autorelease pool is drained.
// Input arrives between frames and is dispatched as it arrives.
//
// A switch first cancels every finger that is down (claimants get
// onTouchCancelled), then exits the outgoing scene (onExitTransitionDidStart, onExit, then
// cleanup when it is replaced or popped, not when pushed over) before the
// incoming one enters (onEnter, onEnterTransitionDidFinish). A transition
// (Transition.h) delays the outgoing scene's onExit and the incoming scene's
// onEnterTransitionDidFinish to its end.
//
// While the frame loop is stopped (`stopAnimation`), `mainLoop` does nothing:
// no queue work, no schedule, no action advances, no frame is counted, the
// pool is not drained. `end()` releases the scenes at the next frame and stops
// the loop for good (startAnimation no longer restarts it); popping the last
// scene ends the same way.
class Director {
public:
    static Director* getInstance();
    // The director if one was built, else null; never builds one. The one
    // director read allowed off the main thread (JNI natives use it to reach
    // the main-thread queue); what it returns lives until the main thread
    // resets the director.
    static Director* getInstanceIfCreated();
    // Tears everything down and builds a fresh director (tests between cases).
    static void reset();

    // --- frame loop -----------------------------------------------------
    void mainLoop(float dt);
    // One frame of the configured animation interval.
    void mainLoop() { mainLoop(static_cast<float>(_animationInterval)); }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void end();
    bool isEnded() const { return _ended; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // --- scenes ---------------------------------------------------------
    // The first scene; takes effect in the next frame like a replacement.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that takes over at the next frame, or null.
    Scene* getNextScene() const { return _nextScene; }
    size_t getSceneCount() const { return _sceneStack.size(); }
    // Whether the running scene is a transition (input is blocked while so).
    bool isInTransition() const;
    // Whether the scene switch under way drops the outgoing scene (replace,
    // pop) rather than keeping it below (push); transitions read it.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // --- view -----------------------------------------------------------
    void setOpenGLView(GLView* view);  // retained
    GLView* getOpenGLView() const { return _view; }
    // The design size (the frame size while no design resolution is set;
    // 0 x 0 without a view).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- services -------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }  // not owned

private:
    Director();
    ~Director();
    void setNextScene();
    void drawScene();
    void setPendingScene(Scene* scene);
    void purgeScenes();
    void tearDown();

    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _ended = false;
    bool _purgePending = false;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0;

    Scene* _runningScene = nullptr;  // retained (also by the stack while it is on it)
    Scene* _nextScene = nullptr;     // retained while pending
    bool _sendCleanupToScene = false;
    std::vector<Scene*> _sceneStack;  // retained

    GLView* _view = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Renderer* _renderer = nullptr;
};

}  // namespace engine
