/*
 * Plays the hand-over between two scenes as a scene of its own. Init retains both scenes, onEnter
 * starts the incoming one, and update turns elapsed time into progress for onProgress until finish
 * asks the director for the switch. The _finished flag set there tells onExit and cleanup whether
 * the incoming scene plays on or is taken down with the transition. Neither scene is added as a
 * child, so draw, onExit and cleanup pass their calls on by hand.
 */
#include "engine/runtime/Transition.h"

#include <algorithm>

#include "engine/base/FrameTime.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {
const char* const kTag = "Transition";
}  // namespace

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    // A failed init leaves an object that was never autoreleased, so it is deleted directly; the
    // destructor then releases whatever scenes init had already retained.
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        ENGINE_LOGE(kTag, "transition without an incoming scene");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (scene == running) {
        ENGINE_LOGE(kTag, "transition into the scene that is already running");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = duration > 0 ? duration : 0;
    _inScene = scene;
    _inScene->retain();
    _outScene = running;
    if (_outScene) _outScene->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    _cleanupOutScene = Director::getInstance()->isSendCleanupToScene();
    if (EventDispatcher* ed = getEventDispatcher()) ed->setEnabled(false);
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    onProgress(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    // A duration of 0 is done on the first update, so the division below never has a zero divisor.
    // The epsilon keeps rounding in the summed dt from costing an extra frame.
    bool done = _elapsed + kTimeEpsilon >= _duration;
    onProgress(done ? 1.0f : static_cast<float>(_elapsed / _duration));
    if (done) finish();
}

void TransitionScene::finish() {
    // Must be set before the director is asked, because onExit() and cleanup() branch on it.
    _finished = true;
    unscheduleUpdate();
    // onProgress may have hidden either scene, as the fade does, and the outgoing one can return
    // to the stage after a pushed transition.
    _inScene->setVisible(true);
    if (_outScene) _outScene->setVisible(true);
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (EventDispatcher* ed = getEventDispatcher()) ed->setEnabled(true);
    if (_outScene) _outScene->onExit();
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
    } else {
        // Replaced before it ended: the incoming scene never showed, so it
        // leaves the stage again.
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene && _cleanupOutScene) _outScene->cleanup();
    if (!_finished) _inScene->cleanup();
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_outScene) _outScene->visit(renderer, transform, flags);
    _inScene->visit(renderer, transform, flags);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene, color)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _layer = LayerColor::create(Color4B(color, 0));
    if (!_layer) return false;
    addChild(_layer, 1);
    return true;
}

// Opacity rises to full at half time while the outgoing scene shows, then
// falls back to nothing over the incoming scene.
void TransitionFade::onProgress(float t) {
    const bool firstHalf = t < 0.5f;
    if (_outScene) _outScene->setVisible(firstHalf);
    _inScene->setVisible(!firstHalf);
    // At t 0.25 the level is 0.5 and the opacity 128; at 0.5 the scenes swap under opacity 255; at
    // 0.75 it is 128 again.
    float level = firstHalf ? t * 2.0f : (1.0f - t) * 2.0f;
    level = std::min(1.0f, std::max(0.0f, level));
    _layer->setOpacity(static_cast<uint8_t>(level * 255.0f + 0.5f));
}

}  // namespace engine
