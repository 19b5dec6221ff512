// Colour layers drawn, and the layer's own touch handling.

#include <string>
#include <vector>

#include "SpritesFixture.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"

using namespace engine;
using namespace sprites_test;

namespace {

class LayerColorGL : public GLSpritesTest {};

TEST_F(LayerColorGL, FillsItsSizeWithTheCascadedColourAndScalesAboutItsCentre) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    Node* parent = Node::create();
    // Both cascade flags are needed, because without them the parent's opacity and colour would
    // stop at the parent.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The displayed values are products: red 255 * 255 / 255 = 255, green 255 * 0 = 0, blue 0 *
    // 255 = 0, and alpha 255 * 128 / 255 = 128.
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 255));
    // 32 x 32 from (16, 16); scaled by half about its centre: 24..40.
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 0, 255), 32, 32);
    // The position is the layer's lower left corner, since a colour layer ignores its anchor point
    // for placement. Scaling still works about the centre, here (32, 32).
    layer->setPosition(16, 16);
    layer->setScale(0.5f);
    parent->addChild(layer);
    scene->addChild(parent);
    drawFrame(scene);

    // Displayed (255, 0, 0) at 128 over black.
    EXPECT_COLOR_NEAR(pixel(32, 32), Color4B(128, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(25, 25), Color4B(128, 0, 0, 255));
    // (20, 20) and (42, 32) lie inside the unscaled square 16..48 but outside 24..40. Scaling
    // about the corner would give 16..32 and cover the first of them.
    EXPECT_COLOR_NEAR(pixel(20, 20), Color4B(0, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(42, 32), Color4B(0, 0, 0, 255));

    layer->changeWidthAndHeight(4, 4);
    // The content size is the size before scaling, so it reads 4 x 4 although the layer is scaled
    // by half.
    EXPECT_EQ(layer->getContentSize(), Size(4, 4));
}

TEST(LayerColorSize, DefaultsToTheWindowAndTransparentBlack) {
    Director::reset();
    // The window has to exist before the layer, whose default size comes from it.
    Director::getInstance()->setOpenGLView(GLView::createWithRect("t", Rect(0, 0, 100, 50)));
    LayerColor* l = LayerColor::create();
    EXPECT_EQ(l->getContentSize(), Size(100, 50));
    EXPECT_EQ(l->getOpacity(), 0);
    EXPECT_TRUE(l->isIgnoreAnchorPointForPosition());
    // There is no fixture here, so the test cleans up by itself: first the Director, then the
    // pooled objects.
    Director::reset();
    AutoreleasePool::instance().clear();
}

// A layer that writes what it receives into a shared log.
class RecordingLayer : public Layer {
public:
    // The log is borrowed and must outlive the layer. `claims` is the answer onTouchBegan will
    // give.
    static RecordingLayer* create(const std::string& name, std::vector<std::string>* log,
                                  bool claims = true) {
        auto* l = new RecordingLayer();
        l->init();
        l->_name = name;
        l->_log = log;
        l->_claims = claims;
        l->autorelease();
        return l;
    }
    // The answer decides what follows: a claimed touch brings the later phases to this layer, a
    // refused one brings no more calls and goes on to the layer below.
    bool onTouchBegan(Touch*, Event*) override {
        _log->push_back(_name + ":began");
        return _claims;
    }
    void onTouchMoved(Touch*, Event*) override { _log->push_back(_name + ":moved"); }
    void onTouchEnded(Touch*, Event*) override { _log->push_back(_name + ":ended"); }
    void onTouchCancelled(Touch*, Event*) override { _log->push_back(_name + ":cancelled"); }
    // Logs the number of touches in the call, so a test can see that a phase arrives as one call.
    // The all-at-once moved and cancelled calls are not overridden and leave no line.
    void onTouchesBegan(const std::vector<Touch*>& t, Event*) override {
        _log->push_back(_name + ":all-began:" + std::to_string(t.size()));
    }
    void onTouchesEnded(const std::vector<Touch*>& t, Event*) override {
        _log->push_back(_name + ":all-ended:" + std::to_string(t.size()));
    }

private:
    std::string _name;
    std::vector<std::string>* _log = nullptr;
    bool _claims = true;
};

class LayerTouch : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance()->setOpenGLView(GLView::createWithRect("t", Rect(0, 0, 720, 1280)));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // One frame puts the scene on stage, so layers added by the tests enter at once and can
        // receive touches.
        engine::testing::step(1);
    }
    void TearDown() override {
        // The Director lets go of the scene before the pool is emptied. Both happen while `log`
        // still exists, because members are destroyed after TearDown.
        Director::reset();
        AutoreleasePool::instance().clear();
    }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LayerTouch, OneByOneTheTopLayerClaimsAndSwallowsSoTheOneBelowHearsNothing) {
    RecordingLayer* below = RecordingLayer::create("below", &log);
    RecordingLayer* top = RecordingLayer::create("top", &log);
    scene->addChild(below, 0);
    // The higher z order puts this layer on top, and touches are offered to it first.
    scene->addChild(top, 1);
    for (RecordingLayer* l : {below, top}) {
        // The mode is chosen before touches are enabled, so the listener is created with the right
        // type from the start.
        l->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
        l->setTouchEnabled(true);
    }
    EXPECT_TRUE(top->isSwallowsTouches());
    // A drag of one step gives exactly one moved call between began and ended.
    engine::testing::drag(Vec2(100, 100), Vec2(120, 100), 1);
    EXPECT_EQ(log, (Lines{"top:began", "top:moved", "top:ended"}));

    log.clear();
    // Takes effect on the live listener, without enabling touches again. Both layers now claim the
    // touch, and each phase visits top and then below before the next phase starts.
    top->setSwallowsTouches(false);
    engine::testing::tap(Vec2(100, 100));
    EXPECT_EQ(log, (Lines{"top:began", "below:began", "top:ended", "below:ended"}));
}

TEST_F(LayerTouch, AClaimRefusedLetsTheTouchThroughAndUnclaimedTouchesGetNoMoreCalls) {
    RecordingLayer* below = RecordingLayer::create("below", &log);
    RecordingLayer* top = RecordingLayer::create("top", &log, false);
    scene->addChild(below, 0);
    scene->addChild(top, 1);
    for (RecordingLayer* l : {below, top}) {
        l->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
        l->setTouchEnabled(true);
    }
    engine::testing::tap(Vec2(10, 10));
    // Swallowing is still at its default of on, but it applies to claimed touches, so the refusal
    // lets the layer below have this one. There is no "top:ended" because top did not claim it.
    EXPECT_EQ(log, (Lines{"top:began", "below:began", "below:ended"}));
}

TEST_F(LayerTouch, AllAtOnceIsTheDefaultModeAndGetsEveryFingerOfAPhase) {
    RecordingLayer* layer = RecordingLayer::create("l", &log);
    scene->addChild(layer);
    EXPECT_EQ(layer->getTouchMode(), Layer::TouchMode::ALL_AT_ONCE);
    EXPECT_FALSE(layer->isTouchEnabled());
    engine::testing::tap(Vec2(10, 10));
    // Touches are off by default, so the layer is on stage and still hears nothing.
    EXPECT_TRUE(log.empty());

    layer->setTouchEnabled(true);
    ASSERT_NE(layer->getTouchListener(), nullptr);
    EXPECT_EQ(layer->getTouchListener()->getType(), EventListener::Type::TOUCH_ALL_AT_ONCE);
    engine::testing::tap(Vec2(10, 10));
    EXPECT_EQ(log, (Lines{"l:all-began:1", "l:all-ended:1"}));

    // Switching the mode while enabled swaps the listener.
    log.clear();
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    // The listener is fetched again because the switch replaced it; a pointer kept from before
    // would refer to the old one.
    EXPECT_EQ(layer->getTouchListener()->getType(), EventListener::Type::TOUCH_ONE_BY_ONE);
    engine::testing::tap(Vec2(10, 10));
    EXPECT_EQ(log, (Lines{"l:began", "l:ended"}));
}

TEST_F(LayerTouch, DisablingRemovesTheListenerAndAReEnteredLayerTakesTouchesAgain) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Counts are compared with this starting value, so listeners that already exist do not matter.
    size_t before = dispatcher->getListenerCount();
    RecordingLayer* layer = RecordingLayer::create("l", &log);
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // Touches were enabled before the layer entered, and together the two steps add one listener,
    // not two.
    EXPECT_EQ(dispatcher->getListenerCount(), before + 1);
    layer->setTouchEnabled(false);
    EXPECT_EQ(dispatcher->getListenerCount(), before);
    EXPECT_EQ(layer->getTouchListener(), nullptr);

    layer->setTouchEnabled(true);
    // Removed with cleanup (the listener goes), then added again.
    layer->retain();
    // The extra reference taken above keeps the layer usable once its parent has let go. It is
    // given back after the second addChild, when the scene holds the layer again.
    layer->removeFromParent();
    EXPECT_EQ(dispatcher->getListenerCount(), before);
    scene->addChild(layer);
    layer->release();
    // The enabled setting outlives the removal, so entering again restores the listener with no
    // call to setTouchEnabled. The single began and ended below show that it was not registered
    // twice.
    EXPECT_EQ(dispatcher->getListenerCount(), before + 1);
    engine::testing::tap(Vec2(10, 10));
    EXPECT_EQ(log, (Lines{"l:began", "l:ended"}));
}

TEST_F(LayerTouch, ALayerOffStageHearsNothingUntilItEnters) {
    RecordingLayer* layer = RecordingLayer::create("l", &log);
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    engine::testing::tap(Vec2(10, 10));
    EXPECT_TRUE(log.empty());
    // Entering the stage is enough: the mode and the enabled setting made earlier now apply. The
    // log holds one tap, so the earlier one was dropped and not delivered late.
    scene->addChild(layer);
    engine::testing::tap(Vec2(10, 10));
    EXPECT_EQ(log, (Lines{"l:began", "l:ended"}));
}

}  // namespace
