// The slider widget: the engine slider built from the record, its bar tint,
// the percent clamping left to the engine slider, and drags through the
// screen with the user-touch switch.
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "qorCore/widgets/UISlider.h"
#include "tests/controls/ControlsTouchFixture.h"
#include "tests/support/Pixels.h"

namespace controls_test {
namespace {

using engine::ui::Slider;
using kx::UISlider;

// A 200 x 20 bar centred on its block's centre (360, 660): x 260 to 460,
// 2 points a percent.
const char* kForms = R"([{"name": "sl", "elements": [
    {"name": "sl", "rect": [0, 0, 720, 1280]},
    {"name": "slider", "z": 3, "rect": [160, 600, 400, 40]},
    {"name": "over", "rect": [160, 800, 400, 40]},
    {"name": "plain", "rect": [160, 1000, 400, 40], "hidden": 1}]}])";
// The slots after the two actions are the bar picture, its tint, the progress and ball pictures,
// the start percent and the maximum. 2164228160 is 0x80FF8040. "over" starts at 150 with a maximum
// of 120, and "plain" has a maximum of 0.
const char* kControls = R"([{"name": "sl", "controls": [
    {"element": "slider", "type": "T11",
     "values": [0, 0, 1, "bar.png", 2164228160, "progress.png", "ball.png", 30, 100]},
    {"element": "over", "type": "T11",
     "values": [0, -1, -1, "bar.png", 0, "progress.png", "ball.png", 150, 120]},
    {"element": "plain", "type": "T11", "values": [2, -1, -1, "bar.png", 4294967295, "", "", 0, 0]}]}])";

// The block's centre is 600 + 20 = 620 from the top, so 1280 - 620 = 660 from the bottom.
const Vec2 kSlider(360, 660);

// Puts plain white pictures into the texture cache and then shows the three sliders, so that no
// picture files are needed.
class SliderTest : public ControlsTouchTest {
protected:
    void SetUp() override {
        ControlsTouchTest::SetUp();
        // The pictures go into the cache under the names used in the records, and before the form
        // is shown, so the sliders find them by key. The bar's width of 200 sets the scale of two
        // points a percent on which atPercent relies.
        add("bar.png", 200, 20);
        add("progress.png", 200, 20);
        add("ball.png", 30, 30);
        load(kForms, kControls);
        form = show("sl");
        ASSERT_NE(form, nullptr);
        et::step(1);
    }
    static void add(const std::string& key, int w, int h) {
        engine::TextureCache::getInstance()->addTexture(
            testsupport::solidTexture(engine::Color4B::WHITE, w, h), key);
    }
    UISlider* slider(const char* name) { return dynamic_cast<UISlider*>(form->findChildByName("sl", name)); }
    // The bar starts at x 260, so 30 percent is 260 + 60 = 320 and 75 percent is 410.
    static Vec2 atPercent(float percent) { return Vec2(260 + 2 * percent, 660); }

    UIBase* form = nullptr;
};

TEST_F(SliderTest, TheRecordBuildsTheEngineSlider) {
    UISlider* s = slider("slider");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getUIZOrder(), 3);
    EXPECT_EQ(s->getWorldPosition(), kSlider);
    EXPECT_EQ(s->getSavedPosition(), s->getPosition());
    // The size is that of the block, 400 x 40, and not that of the 200 x 20 bar inside it.
    EXPECT_EQ(s->getContentSize(), engine::Size(400, 40));
    EXPECT_EQ(s->getEnterActionID(), 0);
    EXPECT_EQ(s->getOutActionID(), 1);
    Slider* engineSlider = s->getSlider();
    ASSERT_NE(engineSlider, nullptr);
    EXPECT_EQ(engineSlider->getParent(), s);
    EXPECT_EQ(engineSlider->getPercent(), 30);
    EXPECT_EQ(engineSlider->getMaxPercent(), 100);
    EXPECT_TRUE(engineSlider->isCascadeColorEnabled());
    EXPECT_TRUE(engineSlider->isCascadeOpacityEnabled());
    // 0x80FF8040: alpha in the top byte.
    engine::ui::LoadingBar* bar = engineSlider->getBarRenderer();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getColor().r, 0xFF);
    EXPECT_EQ(bar->getColor().g, 0x80);
    EXPECT_EQ(bar->getColor().b, 0x40);
    EXPECT_EQ(bar->getOpacity(), 0x80);
    // Comparing with the cached texture shows that the ball uses the very object added in SetUp.
    EXPECT_EQ(engineSlider->getBallNormalRenderer()->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey("ball.png"));
}

TEST_F(SliderTest, AStartAboveTheMaximumIsClampedByTheEngineSliderAndTintZeroHidesTheBar) {
    UISlider* s = slider("over");
    EXPECT_EQ(s->getSlider()->getMaxPercent(), 120);
    // 150 is cut to 120, the record's own maximum, so that maximum has to be in force when the
    // start value is clamped. A clamp against 100 would give 100.
    EXPECT_EQ(s->getSlider()->getPercent(), 120);
    // Tint 0 hides just the bar; the progress bar and the ball stay visible.
    EXPECT_FALSE(s->getSlider()->getBarRenderer()->isVisible());
    EXPECT_TRUE(s->getSlider()->getProgressBarRenderer()->isVisible());
    EXPECT_TRUE(s->getSlider()->getSlidBallRenderer()->isVisible());

    UISlider* plain = slider("plain");  // hidden at start, anchor 2, maximum 0
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getAnchorType(), UIBase::kAnchorBottomLeft);
    // A maximum of 0 is raised to 1, so the percent has a range above zero to be measured against.
    EXPECT_EQ(plain->getSlider()->getMaxPercent(), 1);
    EXPECT_EQ(plain->getSlider()->getBarRenderer()->getOpacity(), 255);
}

TEST_F(SliderTest, ADragThroughTheScreenMovesTheValueUnlessUserTouchIsOff) {
    UISlider* s = slider("slider");
    std::vector<int> changes;
    // Records the value at each change event, which shows the steps of a drag and not just where
    // it ended.
    s->getSlider()->addEventListener([&changes, s](engine::Ref*, Slider::EventType type) {
        if (type == Slider::EventType::PERCENT_CHANGED) changes.push_back(s->getSlider()->getPercent());
    });
    down(atPercent(30));
    move(atPercent(50));
    move(atPercent(75));
    up(atPercent(75));
    // The press at 30 and the release at 75 leave the value as it is, so they add no event; the
    // two moves add 50 and 75.
    EXPECT_EQ(changes, (std::vector<int>{50, 75}));
    EXPECT_EQ(s->getSlider()->getPercent(), 75);

    s->setEnableUserTouch(false);
    EXPECT_FALSE(s->getEnableUserTouch());
    // The switch is handed on to the engine slider, which is the part that takes the touches.
    EXPECT_FALSE(s->getSlider()->isTouchEnabled());
    down(atPercent(75));
    move(atPercent(10));
    up(atPercent(10));
    EXPECT_EQ(s->getSlider()->getPercent(), 75);
    s->setEnableUserTouch(true);
    // A press far away from the ball sets the value by itself: it goes from 75 to 10 without a
    // move.
    down(atPercent(10));
    up(atPercent(10));
    EXPECT_EQ(s->getSlider()->getPercent(), 10);
}

}  // namespace
}  // namespace controls_test
