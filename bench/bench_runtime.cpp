// The runtime core's per-frame costs: a frame of a scene whose nodes all run
// actions, and one touch dispatched through many listeners.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"

namespace {

// Measures whole frames and touch dispatch on a scene built anew for each run. freshScene resets
// the director, gives it a view, starts an empty scene and steps one frame, so the benchmarks add
// their nodes or listeners to a scene that is already running. Each then steps once more before
// its timed loop and resets the director at the end, since the director is shared by both.
engine::Scene* freshScene() {
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 720, 1280)));
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    engine::testing::step(1);
    return scene;
}

void BM_FrameWithNodesRunningActions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene* scene = freshScene();
    for (int i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 720), static_cast<float>(i % 1280));
        // Seven z values are interleaved, so the order of adding is not the drawing order.
        scene->addChild(node, i % 7);
        // The two moves cancel out, so a node is back at its start every second and never drifts
        // away however long the run lasts.
        node->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(0.5f, engine::Vec2(10, 0)),
                                      engine::MoveBy::create(0.5f, engine::Vec2(-10, 0))})));
        // A second action on the same node: 1000 nodes run 2000 endless actions.
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
    }
    // Keeps the first frame after the nodes and actions were added out of the timing.
    engine::testing::step(1);
    for (auto _ : state) engine::testing::step(1);
    state.SetItemsProcessed(state.iterations() * count);
    engine::Director::reset();
}
BENCHMARK(BM_FrameWithNodesRunningActions)->Arg(1000);

void BM_TouchThroughListeners(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene* scene = freshScene();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < count; ++i) {
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, i % 5);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Nobody claims, so every touch walks the whole list.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, layer);
    }
    engine::testing::step(1);
    for (auto _ : state) {
        engine::testing::touchDown(engine::Vec2(100, 100));
        engine::testing::touchUp(engine::Vec2(100, 100));
    }
    // One item is a whole touch, down and up, not one listener; divide by the count of 200 for the
    // cost per listener.
    state.SetItemsProcessed(state.iterations());
    engine::Director::reset();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(200);

}  // namespace
