#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"

namespace core_test {

using Log = std::vector<std::string>;

// Every case starts with a fresh director and a 720 x 1280 view, and leaves
// nothing behind for the next.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto* view = engine::GLView::createWithRect("core", engine::Rect(0, 0, 720, 1280));
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
    }
    void TearDown() override {
        engine::Director::reset();
        engine::Clock::useSystem();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Outlives the scenes: TearDown's reset still makes them write here.
    Log log;
};

// A plain Ref that says when it dies.
class Probe : public engine::Ref {
public:
    explicit Probe(bool* destroyed, Log* log = nullptr, std::string name = "probe")
        : _destroyed(destroyed), _log(log), _name(std::move(name)) {}
    ~Probe() override {
        if (_destroyed) *_destroyed = true;
        if (_log) _log->push_back(_name + ".destroyed");
    }

private:
    bool* _destroyed;
    Log* _log;
    std::string _name;
};

// A node (or scene) that writes its life-cycle calls, visits and draws into a
// shared log as "name.call", and flags its destruction.
template <class Base>
class Logged : public Base {
public:
    static Logged* create(const std::string& name, Log* log, bool* destroyed = nullptr) {
        auto* n = new Logged();
        n->Base::init();
        n->setName(name);
        n->_log = log;
        n->_destroyed = destroyed;
        n->autorelease();
        return n;
    }
    ~Logged() override {
        if (_destroyed) *_destroyed = true;
    }

    void onEnter() override {
        record("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        record("exit");
        Base::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Base::cleanup();
    }
    void visit(engine::Renderer* r, const engine::Mat4& t, uint32_t f) override {
        if (logVisits) record("visit");
        if (onVisit) onVisit();
        Base::visit(r, t, f);
    }
    void draw(engine::Renderer* r, const engine::Mat4& t, uint32_t f) override {
        if (logDraws) record("draw");
        Base::draw(r, t, f);
    }
    void update(float dt) override {
        if (onUpdate) onUpdate(dt);
    }

    bool logVisits = false;
    bool logDraws = false;
    std::function<void()> onVisit;
    std::function<void(float)> onUpdate;

private:
    Logged() = default;
    void record(const char* what) {
        if (_log) _log->push_back(this->getName() + "." + what);
    }
    Log* _log = nullptr;
    bool* _destroyed = nullptr;
};

using LoggedNode = Logged<engine::Node>;
using LoggedScene = Logged<engine::Scene>;

// An action that never ends and calls back on every step.
class StepAction : public engine::Action {
public:
    static StepAction* create(std::function<void()> onStep) {
        auto* a = new StepAction();
        a->_onStep = std::move(onStep);
        a->autorelease();
        return a;
    }
    engine::Action* clone() const override { return create(_onStep); }
    engine::Action* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    void step(float) override {
        if (_onStep) _onStep();
    }

private:
    StepAction() = default;
    std::function<void()> _onStep;
};

// Puts `scene` on stage: run it and step the frame in which it takes over.
inline void runAndEnter(engine::Scene* scene) {
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::step();
}

}  // namespace core_test
