// The progress bar and its four-direction loading bar: the cut, anchor,
// start point and flip per direction, percent and track timing, the radial
// kind and the mended corners (a max of 0, track frames of 0, both bars
// taking direction and nine-slicing, a radial picture that does not load).
#include <cmath>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "qorCore/widgets/LoadingBarExtend.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "tests/containers/ContainersFixture.h"
#include "tests/support/LogCapture.h"

namespace containers_test {
namespace {

using kx::LoadingBarExtend;
using kx::UIProgressBar;

// The names here tie each rectangle to the control of the same "element" name in kControls, so a
// renamed element must change in both. The z of 3 on "lin" comes back as its UI z order. The 64 x
// 64 boxes of the radial bars match the size of square.png.
const char* kForms = R"([{"name": "pb", "elements": [
    {"name": "pb", "rect": [0, 0, 720, 1280]},
    {"name": "lin", "z": 3, "rect": [100, 100, 200, 40]},
    {"name": "jumpy", "rect": [100, 200, 200, 40]},
    {"name": "radial", "rect": [100, 300, 64, 64]},
    {"name": "radialempty", "rect": [100, 400, 64, 64]},
    {"name": "radialmissing", "rect": [100, 500, 64, 64]},
    {"name": "framed", "rect": [100, 600, 200, 40]}]}])";
// Slots: anchor, enter, out, picture, percent, colour, direction, x, y,
// track, track picture, track colour, track frames, decoration behind,
// radial, two unused floats, picture source.
const char* kControls = R"([{"name": "pb", "controls": [
    {"element": "lin", "type": "T4", "values": [2, 7, 8, "bar.png", 20, 2164260863, 0, 5, 6, 1, "bar.png",
                                                 4278255360, 10, 0, 0, 0.0, 0.0, 0]},
    {"element": "jumpy", "type": "T4", "values": [0, -1, -1, "bar.png", 0, 4294901760, 0, 0, 0, 1, "bar.png",
                                                   4278255360, 0, 0, 0, 0.0, 0.0, 0]},
    {"element": "radial", "type": "T4", "values": [0, -1, -1, "square.png", 10, 4294901760, 1, 0, 0, 1,
                                                    "square.png", 4278255360, 10, 0, 1, 0.0, 0.0, 0]},
    {"element": "radialempty", "type": "T4", "values": [0, -1, -1, "", 10, 4294901760, 0, 0, 0, 0, "",
                                                         0, 0, 0, 1, 0.0, 0.0, 0]},
    {"element": "radialmissing", "type": "T4", "values": [0, -1, -1, "missing.png", 10, 4294901760, 0, 0, 0,
                                                           1, "missing.png", 0, 10, 0, 1, 0.0, 0.0, 0]},
    {"element": "framed", "type": "T4", "values": [0, -1, -1, "barframe", 50, 4294901760, 0, 0, 0, 0, "",
                                                    0, 0, 0, 0, 0.0, 0.0, 5]}]}])";

// Writes the two pictures and loads the boxes, but leaves showing the form to the first bar()
// call. A test can therefore register a sprite frame or start a log capture before the widgets are
// built.
class UIProgressBarTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        // The sides of 40 and 20 differ so that a cut along the wrong axis shows up: 25 percent is
        // 10 across but 5 down.
        root.write("bar.png", picture(40, 20, "[255, 255, 255, 255]"));
        root.write("square.png", picture(64, 64, "[255, 255, 255, 255]"));
        loadBoxes(kForms, kControls);
    }
    void TearDown() override {
        // The frame cache is a singleton that outlives the test, so a "barframe" left in it would
        // be found by later tests.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        ContainersTest::TearDown();
    }
    // Shows the form once and then reuses it, so several bars of one test come from the same form.
    // Setting form to nullptr makes the next call build a fresh one.
    UIProgressBar* bar(const std::string& name) {
        if (!form) form = show("pb");
        return widget<UIProgressBar>(form, name);
    }
    UIBase* form = nullptr;
};

// All four directions cut from the picture's own top left corner. Directions 1 and 3 get their
// growth from the opposite side by the anchor and a flip, not by another cut: at 25 percent
// direction 1 still takes x 0 to 10, mirrored and held at x 40.
TEST_F(UIProgressBarTest, EachDirectionCutsAnchorsStartsAndFlipsItsPicture) {
    struct Row {
        int direction;
        engine::Vec2 anchor, start;
        engine::Rect cut;  // of the 40 x 20 picture at 25 percent
        bool flipX, flipY;
        engine::Size nineSlice;  // at 25 percent
    };
    const Row rows[] = {
        {0, {0, 0.5f}, {0, 10}, {0, 0, 10, 20}, false, false, {10, 20}},
        {1, {1, 0.5f}, {40, 10}, {0, 0, 10, 20}, true, false, {10, 20}},
        {2, {0.5f, 1}, {20, 20}, {0, 0, 40, 5}, false, false, {40, 5}},
        {3, {0.5f, 0}, {20, 0}, {0, 0, 40, 5}, false, true, {40, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        // The bar has no parent here, so the RefPtr is what keeps it alive through the row.
        engine::RefPtr<LoadingBarExtend> b(LoadingBarExtend::create("bar.png", 25));
        b->setDirection(row.direction);
        engine::Sprite* s = b->getBarSprite();
        EXPECT_EQ(s->getAnchorPoint(), row.anchor);
        EXPECT_EQ(s->getPosition(), row.start);
        EXPECT_EQ(s->getTextureRect(), row.cut);
        EXPECT_EQ(s->isFlippedX(), row.flipX);
        EXPECT_EQ(s->isFlippedY(), row.flipY);
        // Nine-sliced: the length's share, the other side whole, no flip.
        b->setScale9Enabled(true);
        EXPECT_EQ(b->getBarScale9()->getPreferredSize(), row.nineSlice);
        EXPECT_EQ(b->getBarScale9()->getAnchorPoint(), row.anchor);
        EXPECT_FALSE(s->isFlippedX() || s->isFlippedY());
        // Going back to the plain sprite must bring back the flip that nine-slicing took away, or
        // directions 1 and 3 would show their picture unmirrored.
        b->setScale9Enabled(false);
        EXPECT_EQ(s->isFlippedX(), row.flipX);
    }
}

TEST_F(UIProgressBarTest, AnUnknownDirectionIsTakenAsLeftToRightAndOpacityIsThePictures) {
    testsupport::LogCapture log;
    // A start percent below the range is raised to 0 rather than kept.
    engine::RefPtr<LoadingBarExtend> b(LoadingBarExtend::create("bar.png", -5));
    EXPECT_EQ(b->getPercent(), 0);
    // Direction 2 is set first so that the fallback can be seen: a bar that merely ignored the 9
    // would still report 2, not left to right.
    b->setDirection(2);
    b->setDirection(9);
    EXPECT_EQ(b->getDirection(), LoadingBarExtend::kLeftToRight);
    EXPECT_TRUE(log.contains("direction 9")) << log.all();
    b->setOpacity(40);
    EXPECT_EQ(b->getOpacity(), 40);
    EXPECT_EQ(b->getBarSprite()->getOpacity(), 40);
    // A bar without a picture still has to answer for its opacity, and reads as fully opaque.
    engine::RefPtr<LoadingBarExtend> empty(LoadingBarExtend::create());
    EXPECT_EQ(empty->getOpacity(), 255);
}

// The main bar moves at once while the track closes the gap in equal steps. From 20 to 50 over the
// 10 frames of slot 12 that is 3 a frame: 23, 26 and so on up to 50.
TEST_F(UIProgressBarTest, ThirtyOfSixtyShowsFiftyAndTheTrackMeetsItInExactlyTenFrames) {
    UIProgressBar* lin = bar("lin");
    ASSERT_NE(lin, nullptr);
    EXPECT_FALSE(lin->isRadial());
    EXPECT_FLOAT_EQ(lin->getPercent(), 20);  // slot 4, the track jumping
    EXPECT_FLOAT_EQ(lin->getTrackLoadingBar()->getPercent(), 20);
    // The percent is value over max times 100, so 30 of 60 gives 50. The false leaves the track
    // behind at 20 to catch up frame by frame.
    lin->setPercent(30, 60, false);
    EXPECT_FLOAT_EQ(lin->getPercent(), 50);
    EXPECT_FLOAT_EQ(lin->getBaseLoadingBar()->getPercent(), 50);
    EXPECT_FLOAT_EQ(lin->getTrackLoadingBar()->getPercent(), 20);
    for (int frame = 1; frame <= 10; ++frame) {
        et::step(1);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(lin->getTrackLoadingBar()->getPercent(), 20 + 3 * frame, 1e-4);
    }
    EXPECT_EQ(lin->getFramesLeft(), 0);
    // Frames past the end of the catch-up must not carry the track beyond the bar.
    et::step(3);
    EXPECT_FLOAT_EQ(lin->getTrackLoadingBar()->getPercent(), 50);
    // The same count of frames whatever their length.
    lin->setPercent(10, false);
    // With frames of a twentieth of a second the track still needs 10 of them to fall from 50 to
    // 10. The catch-up counts frames, not seconds.
    engine::Director::getInstance()->setAnimationInterval(1.0 / 20);
    et::step(10);
    EXPECT_FLOAT_EQ(lin->getTrackLoadingBar()->getPercent(), 10);
}

TEST_F(UIProgressBarTest, OneHundredFiftyShowsFullAndSettingItAgainChangesNothing) {
    UIProgressBar* lin = bar("lin");
    lin->setPercent(150, false);
    // The widget keeps the number it was given, while the bar inside it holds the value limited to
    // 0 to 100. The two getters therefore differ outside that range, here 150 against 100 and
    // further down -20 against 0.
    EXPECT_FLOAT_EQ(lin->getPercent(), 150);
    EXPECT_FLOAT_EQ(lin->getBaseLoadingBar()->getPercent(), 100);
    et::step(4);
    EXPECT_EQ(lin->getFramesLeft(), 6);
    // Four of ten frames have passed. If an equal value started the catch-up anew, the count would
    // be back at 10, and a caller setting the same percent every frame would keep the track from
    // ever arriving.
    lin->setPercent(150, false);  // no restart of the catch-up
    EXPECT_EQ(lin->getFramesLeft(), 6);
    et::step(6);
    EXPECT_FLOAT_EQ(lin->getTrackLoadingBar()->getPercent(), 100);
    lin->setPercent(-20, true);
    EXPECT_FLOAT_EQ(lin->getPercent(), -20);
    EXPECT_FLOAT_EQ(lin->getBaseLoadingBar()->getPercent(), 0);
    EXPECT_FLOAT_EQ(lin->getTrackLoadingBar()->getPercent(), 0);
}

TEST_F(UIProgressBarTest, AMaxOfZeroOrANonNumberKeepsThePercent) {
    UIProgressBar* lin = bar("lin");
    struct Row {
        float value, max;
    };
    // The first two rows have a max of 0, the last two a value that is not finite. In each case
    // the division gives no usable number, so the old 20 from slot 4 has to survive.
    const Row rows[] = {{30, 0}, {0, 0}, {NAN, 60}, {INFINITY, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // A new capture for each row makes the expected count exactly one warning per call.
        testsupport::LogCapture log;
        lin->setPercent(row.value, row.max, false);
        EXPECT_FLOAT_EQ(lin->getPercent(), 20);
        EXPECT_EQ(log.count(engine::LogLevel::Warn, "no percent"), 1) << log.all();
    }
}

TEST_F(UIProgressBarTest, TrackFramesOfZeroMakeTheTrackJump) {
    UIProgressBar* jumpy = bar("jumpy");
    EXPECT_EQ(jumpy->getTrackFrames(), 0);
    // The false asks for a catch-up, but with no frames to spread it over the track goes to 70 in
    // the same call and nothing is left to run.
    jumpy->setPercent(70, false);
    EXPECT_FLOAT_EQ(jumpy->getTrackLoadingBar()->getPercent(), 70);
    EXPECT_EQ(jumpy->getFramesLeft(), 0);
}

TEST_F(UIProgressBarTest, SlotsPlaceTheBarsAndTheTrackUnderIt) {
    UIProgressBar* lin = bar("lin");
    EXPECT_EQ(lin->getAnchorType(), UIBase::kAnchorBottomLeft);
    EXPECT_EQ(lin->getEnterActionID(), 7);
    EXPECT_EQ(lin->getOutActionID(), 8);
    EXPECT_EQ(lin->getUIZOrder(), 3);
    LoadingBarExtend* base = lin->getBaseLoadingBar();
    LoadingBarExtend* track = lin->getTrackLoadingBar();
    EXPECT_EQ(lin->getBaseBar(), base);
    EXPECT_EQ(lin->getTrackBar(), track);
    EXPECT_EQ(base->getPosition(), engine::Vec2(5, 6));
    EXPECT_EQ(track->getPosition(), base->getPosition());
    // A lower z order is drawn first, which puts the track beneath the bar, so only the part that
    // sticks out past the bar is seen while it catches up.
    EXPECT_EQ(track->getLocalZOrder(), -1);
    // 0x80FFFFFF: white at half opacity; 0xFF00FF00: opaque green.
    EXPECT_EQ(base->getOpacity(), 128);
    EXPECT_EQ(track->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(track->getOpacity(), 255);
}

// Bar and track have to change together. With only one of them turned round or resized, the track
// would no longer lie under the bar it trails.
TEST_F(UIProgressBarTest, DirectionAndNineSlicingReachBothLinearBars) {
    UIProgressBar* lin = bar("lin");
    lin->setDirection(3);
    EXPECT_EQ(lin->getBaseLoadingBar()->getDirection(), 3);
    EXPECT_EQ(lin->getTrackLoadingBar()->getDirection(), 3);
    lin->setScale9Enabled(true);
    EXPECT_TRUE(lin->getBaseLoadingBar()->isScale9Enabled());
    EXPECT_TRUE(lin->getTrackLoadingBar()->isScale9Enabled());
    lin->resetBarSize(engine::Size(150, 30));
    EXPECT_EQ(lin->getBaseLoadingBar()->getContentSize(), engine::Size(150, 30));
    EXPECT_EQ(lin->getTrackLoadingBar()->getContentSize(), engine::Size(150, 30));
}

TEST_F(UIProgressBarTest, RadialBarsReverseBothTimersAndJumpAtOnce) {
    // Slot 14 makes this bar radial, and its direction of 1 in slot 6 becomes the reverse flag of
    // both timers.
    UIProgressBar* radial = bar("radial");
    ASSERT_TRUE(radial->isRadial());
    engine::ProgressTimer* base = radial->getRadialBase();
    engine::ProgressTimer* track = radial->getRadialTrack();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(radial->getBaseBar(), base);
    EXPECT_EQ(radial->getTrackBar(), track);
    // The linear getter answers null for a radial bar, whereas getBaseBar and getTrackBar give the
    // node of either kind.
    EXPECT_EQ(radial->getBaseLoadingBar(), nullptr);
    EXPECT_EQ(base->getType(), engine::ProgressTimer::Type::RADIAL);
    EXPECT_TRUE(base->isReverseDirection());
    EXPECT_TRUE(track->isReverseDirection());
    EXPECT_EQ(track->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(base->getPercentage(), 10);
    EXPECT_FLOAT_EQ(track->getPercentage(), 10);
    radial->setPercent(60, true);
    EXPECT_FLOAT_EQ(base->getPercentage(), 60);
    EXPECT_FLOAT_EQ(track->getPercentage(), 60);
    // From 60 down to 20 in 10 frames is 4 a frame, so the track stands at 40 halfway.
    radial->setPercent(20, false);
    et::step(5);
    EXPECT_FLOAT_EQ(track->getPercentage(), 40);
    et::step(5);
    EXPECT_FLOAT_EQ(track->getPercentage(), 20);
    radial->setDirection(0);
    EXPECT_FALSE(base->isReverseDirection());
    EXPECT_FALSE(track->isReverseDirection());
    // A timer is fitted by scaling its 64 x 64 picture: 32 / 64 is 0.5 across and 128 / 64 is 2
    // up.
    radial->resetBarSize(engine::Size(32, 128));
    EXPECT_FLOAT_EQ(base->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(base->getScaleY(), 2.0f);
}

TEST_F(UIProgressBarTest, AnEmptyRadialPictureGivesALinearBarAndAMissingOneNoTimer) {
    UIProgressBar* empty = bar("radialempty");
    EXPECT_FALSE(empty->isRadial());
    EXPECT_NE(empty->getBaseLoadingBar(), nullptr);
    testsupport::LogCapture log;
    // Dropping the form makes bar() build it again under the log capture. The two warnings are
    // those of this second build, one for the bar and one for the track.
    form = nullptr;
    UIProgressBar* missing = bar("radialmissing");
    ASSERT_NE(missing, nullptr);
    // The bar stays radial though it has no timers, so code that asks isRadial must still check
    // both timers for null. Resizing, setting a percent and stepping frames have to work without
    // them, and the percent is still kept.
    EXPECT_TRUE(missing->isRadial());
    EXPECT_EQ(missing->getRadialBase(), nullptr);
    EXPECT_EQ(missing->getRadialTrack(), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Warn, {"missing.png", "no radial bar"}), 2) << log.all();
    missing->resetBarSize(engine::Size(10, 10));
    missing->setPercent(50, false);
    et::step(2);
    EXPECT_FLOAT_EQ(missing->getPercent(), 50);
}

TEST_F(UIProgressBarTest, ASourceOtherThanZeroNamesASpriteFrame) {
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage("square.png");
    // The frame has to be in the cache before bar() shows the form, since the widget looks it up
    // by name while being built.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, 32, 16)), "barframe");
    UIProgressBar* framed = bar("framed");
    LoadingBarExtend* b = framed->getBaseLoadingBar();
    EXPECT_EQ(b->getTextureResType(), engine::ui::TextureResType::PLIST);
    EXPECT_EQ(b->getVirtualRendererSize(), engine::Size(32, 16));
    // Half of the frame's 32 width is 16. The cut is measured on the frame, not on the 64 x 64
    // texture it comes from.
    EXPECT_EQ(b->getBarSprite()->getTextureRect(), engine::Rect(0, 0, 16, 16));
}

TEST_F(UIProgressBarTest, ThePictureConstructorMakesABarAndATrackOfOnePicture) {
    // The arguments after the picture are track frames, percent, bar colour, track colour and
    // direction. This bar belongs to no form or parent, so the RefPtr holds it.
    engine::RefPtr<UIProgressBar> b(UIProgressBar::create("bar.png", 4, 40.0f, engine::Color3B(255, 0, 0),
                                                          engine::Color3B(0, 0, 255), 1));
    ASSERT_NE(b->getBaseLoadingBar(), nullptr);
    ASSERT_NE(b->getTrackLoadingBar(), nullptr);
    EXPECT_EQ(b->getBaseLoadingBar()->getDirection(), 1);
    EXPECT_EQ(b->getTrackLoadingBar()->getDirection(), 1);
    EXPECT_EQ(b->getTrackLoadingBar()->getColor(), engine::Color3B(0, 0, 255));
    EXPECT_FLOAT_EQ(b->getTrackLoadingBar()->getPercent(), 40);
    EXPECT_EQ(b->getTrackFrames(), 4);
}

}  // namespace
}  // namespace containers_test
