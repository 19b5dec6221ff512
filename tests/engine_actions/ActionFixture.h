#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"

namespace actions_test {

using namespace engine;

// A running scene with one node on it, in a known start state that differs
// from the defaults in every property an action can touch.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        engine::testing::step(1);
        node = Node::create();
        applyStartState(node);
        scene->addChild(node);
    }
    void TearDown() override {
        setLogSink(nullptr);
        Director::reset();
    }

    static void applyStartState(Node* n) {
        n->setPosition3D(Vec3(10, 20, 0));
        n->setScaleX(2);
        n->setScaleY(2);
        n->setScaleZ(2);
        n->setRotation3D(Vec3(0, 0, 350));
        n->setSkewX(5);
        n->setSkewY(0);
        n->setOpacity(200);
        n->setColor(Color3B(100, 150, 200));
        n->setVisible(true);
    }

    // Steps frames one by one until the node has no running action; returns
    // how many it took (limit + 1 when it never got there).
    int framesUntilIdle(Node* n, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine::testing::step(1);
            if (n->getNumberOfRunningActions() == 0) return frame;
        }
        return limit + 1;
    }

    ActionManager* manager() const { return Director::getInstance()->getActionManager(); }

    Scene* scene = nullptr;  // owned by the director
    Node* node = nullptr;    // owned by the scene
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        setLogSink([this](LogLevel, const std::string&, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(nullptr); }
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

}  // namespace actions_test
