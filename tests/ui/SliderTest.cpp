/*
 * Checks that a slider turns touch positions into whole percents, places its ball and progress bar
 * to match, and reports the player's changes but not those made from code. SetUp builds the slider
 * from textures of known size and adds it to the scene. Its listener writes each event as a line
 * in log, which tests compare as a whole, so a wrong order or an extra event shows up. atPercent
 * works the other way, from a percent to the screen point that should produce it.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"

namespace ui_test {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::Slider;

// A 200 x 20 bar centred at (360, 640), so its left end is at x 260 and
// each percent is 2 points; a 30 x 30 ball.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addTexture("bar.png", 200, 20);
        addTexture("progress.png", 200, 20);
        addTexture("ball.png", 30, 30);
        addTexture("ball_down.png", 30, 30);
        slider = Slider::create("bar.png", "ball.png");
        // A fatal failure in SetUp makes the test body be skipped, so the tests use slider without
        // checking it.
        ASSERT_NE(slider, nullptr);
        slider->loadProgressBarTexture("progress.png");
        slider->loadBallTexturePressed("ball_down.png");
        slider->setPosition(Vec2(360, 640));
        slider->addEventListener([this](engine::Ref* sender, Slider::EventType type) {
            EXPECT_EQ(sender, slider);
            // Indexed by the event's numeric value, so the order here has to follow the enum.
            static const char* const names[] = {"changed", "began", "ended", "cancelled"};
            std::string line = names[static_cast<int>(type)];
            if (type == Slider::EventType::PERCENT_CHANGED)
                line += ":" + std::to_string(slider->getPercent());
            log.push_back(line);
        });
        scene->addChild(slider);
    }

    // Percent 40 is x 340. This holds only for the 200 point bar; the test that widens it works
    // out its own point.
    static Vec2 atPercent(float percent) { return Vec2(260 + 2 * percent, 640); }

    Slider* slider = nullptr;
    Log log;
};

TEST_F(SliderTest, DragMovesTheBallAndReportsEveryChange) {
    // Four moves of 37.5 points each: 18.75, 37.5, 56.25 and 75 percent,
    // each taken to the nearest whole percent.
    et::drag(atPercent(0), atPercent(75), 4);
    EXPECT_EQ(log, (Log{"began", "changed:19", "changed:38", "changed:56", "changed:75", "ended"}));
    EXPECT_EQ(slider->getPercent(), 75);
    // The ball's position is in the slider's own coordinates: 75 percent of 200 is 150.
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 150);
    EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getPercent(), 75);
    EXPECT_FLOAT_EQ(slider->getBarRenderer()->getPercent(), 100);
}

TEST_F(SliderTest, TouchDownJumpsTheBallAndTheFingerMayLeaveTheBar) {
    et::touchDown(atPercent(40));
    EXPECT_EQ(log, (Log{"began", "changed:40"}));
    EXPECT_TRUE(slider->getBallPressedRenderer()->isVisible());
    EXPECT_FALSE(slider->getBallNormalRenderer()->isVisible());

    et::touchMove(Vec2(700, 900));  // far right, far above: clamped to the end
    et::touchMove(Vec2(720, 100));  // still at the end: no change to report
    // Left of the bar's start at x 260, so it is clamped to 0. The release at the same point adds
    // no further change.
    et::touchMove(Vec2(0, 640));
    et::touchUp(Vec2(0, 640));
    EXPECT_EQ(log, (Log{"began", "changed:40", "changed:100", "changed:0", "ended"}));
    EXPECT_FALSE(slider->getBallPressedRenderer()->isVisible());
    EXPECT_TRUE(slider->getBallNormalRenderer()->isVisible());
}

TEST_F(SliderTest, TouchesOffTheBarAndBallAreNotTaken) {
    // At 50 percent the ball covers x 345..375 and y 625..655, so (360, 654) hits it. (300, 654)
    // misses both the ball and the bar, which covers y 630..650.
    slider->setPercent(50);
    // The ball reaches 15 points above the bar's middle; the bar only 10.
    et::tap(Vec2(360, 654));  // on the ball, above the bar
    EXPECT_EQ(log, (Log{"began", "ended"})) << "the ball was already there";
    log.clear();
    et::tap(Vec2(300, 654));  // above the bar, off the ball
    et::tap(Vec2(100, 640));  // beside the bar
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(slider->getPercent(), 50);
}

TEST_F(SliderTest, CancelledTouchKeepsTheBallWhereItWasDragged) {
    et::touchDown(atPercent(10));
    et::touchMove(atPercent(30));
    // A cancel does not bring back the value from before the touch; it only ends with a different
    // event.
    et::touchCancel(atPercent(30));
    EXPECT_EQ(log, (Log{"began", "changed:10", "changed:30", "cancelled"}));
    EXPECT_EQ(slider->getPercent(), 30);
}

TEST_F(SliderTest, DisabledOrUntouchableSliderIgnoresTouches) {
    addTexture("ball_off.png", 30, 30);
    slider->loadBallTextureDisabled("ball_off.png");
    // Enabled and touch enabled are separate switches. Each is turned off alone here and must
    // block the drag by itself, and the last tap shows that touches work again afterwards.
    slider->setEnabled(false);
    EXPECT_TRUE(slider->getBallDisabledRenderer()->isVisible());
    EXPECT_FALSE(slider->getBallNormalRenderer()->isVisible());
    et::drag(atPercent(0), atPercent(50));
    slider->setEnabled(true);
    slider->setTouchEnabled(false);
    et::drag(atPercent(0), atPercent(50));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(slider->getPercent(), 0);

    slider->setTouchEnabled(true);
    et::tap(atPercent(20));
    EXPECT_EQ(slider->getPercent(), 20);
}

TEST_F(SliderTest, MaximumPercentBoundsTheValueFromCodeAndFromTouch) {
    struct Step {
        int max;
        int set;
        int expected;
    };
    // In the last row a maximum of 0 is taken as 1, so setting 3 gives 1.
    const Step steps[] = {{100, 150, 100}, {100, -4, 0}, {50, 80, 50}, {50, 25, 25}, {0, 3, 1}};
    for (const Step& s : steps) {
        slider->setMaxPercent(s.max);
        slider->setPercent(s.set);
        EXPECT_EQ(slider->getPercent(), s.expected) << "max " << s.max << ", set " << s.set;
    }
    EXPECT_TRUE(log.empty()) << "only the player's changes are reported";

    // The whole bar now stands for 50, so its middle is 25. The ball and the progress bar go by
    // the share of the maximum, 25 / 50, and therefore stand at half.
    slider->setMaxPercent(50);
    et::tap(atPercent(100));
    EXPECT_EQ(slider->getPercent(), 50);
    et::tap(atPercent(50));  // the middle of the bar
    EXPECT_EQ(slider->getPercent(), 25);
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 100);
    EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getPercent(), 50);
}

TEST_F(SliderTest, SizeFollowsTheBarUnlessNineSliced) {
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    slider->setPercent(25);
    // Without nine-slicing the progress picture is cropped: 25 percent of 200 shows its left 50
    // points.
    EXPECT_EQ(slider->getProgressBarRenderer()->getBarSprite()->getTextureRect(), Rect(0, 0, 50, 20));

    slider->setScale9Enabled(true);
    slider->setCapInsets(Rect(5, 5, 190, 10));
    // Still centred at x 360, the 400 point bar now starts at x 160, so the tap 300 points along
    // it below is 75 percent. The progress bar is resized instead of cropped, to 25 percent of
    // 400.
    slider->setContentSize(Size(400, 30));
    EXPECT_EQ(slider->getBarRenderer()->getBarScale9()->getPreferredSize(), Size(400, 30));
    EXPECT_EQ(slider->getProgressBarRenderer()->getBarScale9()->getPreferredSize(), Size(100, 30));
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 100);
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionY(), 15);

    // The wider bar maps touches over its new length.
    et::tap(Vec2(160 + 300, 640));
    EXPECT_EQ(slider->getPercent(), 75);
}

TEST_F(SliderTest, CallbackMayRemoveTheSlider) {
    // Takes the place of the listener from SetUp, so log holds bare event numbers in this test.
    slider->addEventListener([this](engine::Ref*, Slider::EventType type) {
        log.push_back(std::to_string(static_cast<int>(type)));
        // The slider leaves the scene from inside its own callback, while the drag still has moves
        // and a release to deliver.
        if (type == Slider::EventType::PERCENT_CHANGED) slider->removeFromParent();
    });
    et::drag(atPercent(0), atPercent(50));
    EXPECT_EQ(slider->getParent(), nullptr);
    // Began, the first change; the rest of the touch goes nowhere.
    EXPECT_EQ(log, (Log{"1", "0"}));
}

TEST_F(SliderTest, CloneKeepsPicturesAndValue) {
    slider->setMaxPercent(60);
    slider->setPercent(30);
    auto* copy = dynamic_cast<Slider*>(slider->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMaxPercent(), 60);
    EXPECT_EQ(copy->getPercent(), 30);
    EXPECT_EQ(copy->getContentSize(), Size(200, 20));
    EXPECT_EQ(copy->getProgressBarRenderer()->getTextureFile(), "progress.png");
    // 30 of 60 is half of the 200 point bar. With the value but not the maximum copied, the ball
    // would stand elsewhere.
    EXPECT_FLOAT_EQ(copy->getSlidBallRenderer()->getPositionX(), 100);
    EXPECT_TRUE(copy->isTouchEnabled());
}

}  // namespace ui_test
