// The screen tap effect on a booted game: every touch start adds the "click"
// effect at the touch, the touch goes on to the listeners below, and each
// effect leaves once its animation is over.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommonTools.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/PackBoot.h"

namespace {

// A node under the effect layer claiming every touch, noting where it began.
struct Below {
    engine::Node* node = nullptr;
    std::vector<engine::Vec2> began;
    int ended = 0;

    explicit Below(engine::Node* parent) {
        node = engine::Node::create();
        parent->addChild(node, 1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            began.push_back(t->getLocation());
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++ended; };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
};

class ScreenTapEffect : public testsupport::PackBootTest {};

TEST_F(ScreenTapEffect, EachTouchStartAddsClickThatLeavesAfterSpot) {
    bootNineSteps();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    Below below(scene);
    engine::Layer* layer = CommonTools::addScreenTouchSpineEffect(scene, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(layer->getLocalZOrder(), 2147483647);
    engine::testing::step(1);

    const engine::Vec2 first(120, 90), second(300, 200);
    engine::testing::touchDown(first);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* effect = dynamic_cast<kx::Spine*>(layer->getChildren().front());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getPosition(), first);
    ASSERT_EQ(below.began.size(), 1u) << "the touch is not swallowed";
    EXPECT_EQ(below.began[0], first);
    engine::testing::touchUp(first);
    EXPECT_EQ(below.ended, 1);

    // "spot" lasts 0.3 s: played from before frame 1 it completes in frame 18;
    // its effect leaves at the start of frame 19.
    engine::testing::step(5);
    engine::testing::tap(second);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_EQ(layer->getChildren().back()->getPosition(), second);
    EXPECT_EQ(below.began.size(), 2u);
    engine::testing::step(13);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    engine::testing::step(1);
    ASSERT_EQ(layer->getChildrenCount(), 1u) << "the first effect left in its 19th frame";
    EXPECT_EQ(layer->getChildren().front()->getPosition(), second);
    engine::testing::step(4);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    engine::testing::step(1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    expectNoProblems();
}

// Without the "click" skeleton a touch adds nothing, and still goes on.
TEST(ScreenTapEffectWithoutSkeleton, AddsNothing) {
    ASSERT_TRUE(testsupport::startDirector(engine::RenderBackend::Kind::Null, "tap", 64, 64));
    engine::testing::TempAssetRoot empty;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> roots = files->getSearchPaths();
    files->setSearchPaths({empty.path()});
    kx::SingletonT<kx::EditorDataManager>::getInstance()->clearAnimationCaches();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    Below below(scene);
    engine::Layer* layer = CommonTools::addScreenTouchSpineEffect(scene, nullptr);
    engine::testing::step(1);
    engine::testing::tap(engine::Vec2(10, 10));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(below.began.size(), 1u);
    EXPECT_EQ(CommonTools::addScreenTouchSpineEffect(nullptr, nullptr), nullptr);
    engine::Director::reset();
    files->setSearchPaths(roots);
}

}  // namespace
