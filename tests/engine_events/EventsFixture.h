/*
 * Gives event tests a fresh director with a running scene, and touch listeners whose calls end up
 * as text lines in one log. SetUp() has to step a frame, because a scene asked for with
 * runWithScene() only starts running in the next one. Tests then add nodes, attach listeners with
 * onNode() or fixed() and compare the log, which keeps the order of the calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"

namespace events_test {

namespace et = engine::testing;

// A running scene on a fresh director with the default 720 x 1280 view, so
// design points equal screen points with y flipped.
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops what an earlier test may have left in the shared director before a new one is
        // fetched.
        engine::Director::reset();
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, 720, 1280)));
        scene = engine::Scene::create();
        director->runWithScene(scene);
        et::step(1);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override { engine::Director::reset(); }

    engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    // A node on stage under `parent` (the scene by default).
    engine::Node* addNode(engine::Node* parent = nullptr, int z = 0) {
        auto* node = engine::Node::create();
        (parent ? parent : scene)->addChild(node, z);
        return node;
    }

    // A one-by-one listener that writes "<name>:<phase>" lines into `log` and
    // claims when `claims` is set.
    engine::EventListenerTouchOneByOne* recorder(const std::string& name, bool claims,
                                                 bool swallows = false) {
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // `name` and `claims` are copied, as recorder() has returned long before a touch comes in.
        // `this` is not, so the listener must not be called once the fixture is gone.
        l->onTouchBegan = [this, name, claims](engine::Touch*, engine::Event*) {
            // Written before the claim is answered, so a listener that declines still shows up as
            // "a:began".
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":cancelled");
        };
        return l;
    }
    engine::EventListenerTouchOneByOne* onNode(engine::Node* node, const std::string& name, bool claims,
                                               bool swallows = false) {
        auto* l = recorder(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    engine::EventListenerTouchOneByOne* fixed(int priority, const std::string& name, bool claims,
                                              bool swallows = false) {
        auto* l = recorder(name, claims, swallows);
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }

    // Not owned here: the director keeps the running scene, so the pointer is no longer good after
    // reset().
    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace events_test
