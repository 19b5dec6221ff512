/*
 * Checks how a GLView relates frame pixels, with y down, to design points, with y up. A table of
 * cases drives one parameterized test: each row gives a frame, a requested design size and a
 * policy, and the test compares the resulting design size, scales, visible area and viewport, then
 * maps one point there and back. Separate tests cover a view with no design size, refused input, a
 * frame that changes later and the static context attributes. Views are reached through raw
 * pointers, and each test that creates one ends with Director::reset(), so that the next test
 * starts afresh.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"

namespace events_test {

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

// One row of the table, filled by position in the list below, so the order of the fields must not
// change without changing every row. The inputs are frame, design, policy and screen; the other
// values after the name are expectations worked out by hand.
struct PolicyCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    // Differs from design just under the FIXED policies, which keep one side and recompute the
    // other from the frame. FIXED_WIDTH on 1080 x 2160 has scale 1080 / 720 = 1.5 and so height
    // 2160 / 1.5 = 1440. A fraction is rounded up: 1081 / 1.5 = 720.67 gives 721.
    Size expectedDesign;
    // Pixels per design point. EXACT_FIT takes each axis by itself, 1080 / 720 = 1.5 and 2160 /
    // 1280 = 1.6875, and so distorts. SHOW_ALL uses the smaller of the two ratios for both axes,
    // NO_BORDER the larger, and the FIXED policies use the ratio of the side they keep.
    float scaleX, scaleY;
    // The part of the design that falls inside the frame, in design points. NO_BORDER at 1.6875
    // shows 1080 / 1.6875 = 640 of the 720 points of width.
    Size visibleSize;
    // Lower left corner of the visible part. The cut is shared equally by both sides, so the
    // NO_BORDER row has (720 - 640) / 2 = 40.
    Vec2 visibleOrigin;
    // Chosen where a wrong offset or a missing y flip would show, such as a corner or the edge of
    // a band. In the SHOW_ALL row the viewport is 1920 high in a frame of 2160, which leaves 120
    // pixels above it, so pixel y 120 is the design's top edge, 1280.
    Vec2 screen;               // pixels, y down
    Vec2 expectedDesignPoint;  // y up
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PolicyCase. Without it a failing case would be reported as a dump of the struct's bytes instead
// of its name.
void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

class DesignPolicy : public ::testing::TestWithParam<PolicyCase> {
protected:
    // Runs after each row even if an expectation failed, so a view set up for one frame does not
    // carry over into the next row.
    void TearDown() override { engine::Director::reset(); }
};

// Sets the policy on a view of the row's frame size, then checks the results from the outside in:
// sizes and scales first, then a point, then the viewport. EXPECT is used throughout, so one wrong
// number still lets the others be reported.
TEST_P(DesignPolicy, MapsFrameToDesign) {
    const PolicyCase& c = GetParam();
    GLView* view = GLView::createWithRect("test", engine::Rect(0, 0, c.frame.width, c.frame.height));
    // Passes the requested size, which the view may replace; that is why the checks below compare
    // with expectedDesign and not with design.
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    EXPECT_EQ(view->getResolutionPolicy(), c.policy);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, c.expectedDesign.width);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, c.expectedDesign.height);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visibleSize.width);
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visibleSize.height);
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().x, c.visibleOrigin.x);
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().y, c.visibleOrigin.y);
    // The offset of the viewport counts here, not the scale alone. With NO_BORDER the viewport is
    // 720 * 1.6875 = 1215 pixels wide in a frame of 1080, so it starts at -67.5, and pixel x 0
    // lies 67.5 / 1.6875 = 40 points into the design.
    Vec2 p = view->screenToDesign(c.screen);
    EXPECT_NEAR(p.x, c.expectedDesignPoint.x, 1e-3);
    EXPECT_NEAR(p.y, c.expectedDesignPoint.y, 1e-3);
    // Feeds the computed point back, not the expected one, so this checks that the two mappings
    // are inverses of each other. The tolerance of 1e-3 absorbs float rounding from the division
    // and the multiplication.
    Vec2 back = view->designToScreen(p);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    // The viewport is the design rectangle scaled, centred in the frame.
    const engine::Rect& vp = view->getViewPortRect();
    EXPECT_FLOAT_EQ(vp.size.width, c.expectedDesign.width * c.scaleX);
    EXPECT_FLOAT_EQ(vp.size.height, c.expectedDesign.height * c.scaleY);
    // Centring written without a division: twice the origin plus the size equals the frame if both
    // margins are equal. It also holds for negative origins, as in the NO_BORDER row: 2 * -67.5 +
    // 1215 = 1080.
    EXPECT_FLOAT_EQ(vp.origin.x * 2 + vp.size.width, c.frame.width);
    EXPECT_FLOAT_EQ(vp.origin.y * 2 + vp.size.height, c.frame.height);
}

// Frames of a 16:9 phone, a 2:1 phone, a 4:3 tablet; design 720 x 1280.
INSTANTIATE_TEST_SUITE_P(Table, DesignPolicy,
                         ::testing::Values(PolicyCase{"ExactFitSameAspect",
                                                      {1080, 1920},
                                                      {720, 1280},
                                                      ResolutionPolicy::EXACT_FIT,
                                                      {720, 1280},
                                                      1.5f,
                                                      1.5f,
                                                      {720, 1280},
                                                      {0, 0},
                                                      {540, 960},
                                                      {360, 640}},
                                           PolicyCase{"ExactFitStretches",
                                                      {1080, 2160},
                                                      {720, 1280},
                                                      ResolutionPolicy::EXACT_FIT,
                                                      {720, 1280},
                                                      1.5f,
                                                      1.6875f,
                                                      {720, 1280},
                                                      {0, 0},
                                                      {0, 2160},
                                                      {0, 0}},
                                           PolicyCase{"ShowAllLeavesBandsAboveAndBelow",
                                                      {1080, 2160},
                                                      {720, 1280},
                                                      ResolutionPolicy::SHOW_ALL,
                                                      {720, 1280},
                                                      1.5f,
                                                      1.5f,
                                                      {720, 1280},
                                                      {0, 0},
                                                      {0, 120},
                                                      {0, 1280}},
                                           PolicyCase{"NoBorderCutsTheSides",
                                                      {1080, 2160},
                                                      {720, 1280},
                                                      ResolutionPolicy::NO_BORDER,
                                                      {720, 1280},
                                                      1.6875f,
                                                      1.6875f,
                                                      {640, 1280},
                                                      {40, 0},
                                                      {0, 0},
                                                      {40, 1280}},
                                           PolicyCase{"FixedWidthGrowsTheDesignHeight",
                                                      {1080, 2160},
                                                      {720, 1280},
                                                      ResolutionPolicy::FIXED_WIDTH,
                                                      {720, 1440},
                                                      1.5f,
                                                      1.5f,
                                                      {720, 1440},
                                                      {0, 0},
                                                      {1080, 2160},
                                                      {720, 0}},
                                           PolicyCase{"FixedHeightGrowsTheDesignWidth",
                                                      {1536, 2048},
                                                      {720, 1280},
                                                      ResolutionPolicy::FIXED_HEIGHT,
                                                      {960, 1280},
                                                      1.6f,
                                                      1.6f,
                                                      {960, 1280},
                                                      {0, 0},
                                                      {768, 1024},
                                                      {480, 640}},
                                           PolicyCase{"FixedHeightRoundsTheWidthUp",
                                                      {1081, 1920},
                                                      {720, 1280},
                                                      ResolutionPolicy::FIXED_HEIGHT,
                                                      {721, 1280},
                                                      1.5f,
                                                      1.5f,
                                                      {721, 1280},
                                                      {0, 0},
                                                      {540.5f, 960},
                                                      {360.5f, 640}},
                                           PolicyCase{"FixedWidthShrinksTheDesignHeightOnATablet",
                                                      {1536, 2048},
                                                      {720, 1280},
                                                      ResolutionPolicy::FIXED_WIDTH,
                                                      {720, 960},
                                                      1536.0f / 720,
                                                      1536.0f / 720,
                                                      {720, 960},
                                                      {0, 0},
                                                      {0, 2048},
                                                      {0, 0}}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             // Becomes the last part of the test's name, so names in the table
                             // must be unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// With no policy set, the scale is one and the design equals the frame. Just the direction of y
// differs: pixel y 20 in a frame 600 high is point 600 - 20 = 580.
TEST(GLViewTest, WithoutDesignResolutionOnePointIsOnePixel) {
    GLView* view = GLView::createWithRect("plain", engine::Rect(0, 0, 800, 600));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(800, 600));
    EXPECT_EQ(view->getVisibleSize(), Size(800, 600));
    EXPECT_EQ(view->screenToDesign(Vec2(10, 20)), Vec2(10, 580));
    EXPECT_EQ(view->getViewName(), "plain");
    engine::Director::reset();
}

// Starts from a good mapping and then makes three calls that must each leave it whole: a zero
// width, the UNKNOWN policy and a negative frame width. Since the state is compared once at the
// end, a call that changed part of it would show there.
TEST(GLViewTest, UnusableSizesAreRefusedAndTheMappingKept) {
    GLView* view = GLView::createWithRect("v", engine::Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
    view->setDesignResolutionSize(0, 1280, ResolutionPolicy::SHOW_ALL);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::UNKNOWN);
    view->setFrameSize(-1, 100);
    EXPECT_EQ(view->getFrameSize(), Size(1080, 1920));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1280));
    // Still 1080 / 720 from the accepted call.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    engine::Director::reset();
}

// The height must be derived again from the new frame: 1920 / 1.5 = 1280 before the change, 2160 /
// 1.5 = 1440 after it. The view therefore has to remember the policy along with the design size.
TEST(GLViewTest, FrameChangeReappliesThePolicy) {
    GLView* view = GLView::createWithRect("v", engine::Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    view->setFrameSize(1080, 2160);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1440));
    engine::Director::reset();
}

// The attributes are static and outlive the test, so the old set is saved first and put back at
// the end. The checks are EXPECT and not ASSERT, since a failing ASSERT would return before the
// restore.
TEST(GLViewTest, ContextAttributesAreStoredForTheBackend) {
    engine::GLContextAttrs saved = GLView::getGLContextAttrs();
    engine::GLContextAttrs attrs;
    attrs.depthBits = 16;
    attrs.multisamplingCount = 4;
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 16);
    EXPECT_EQ(GLView::getGLContextAttrs().multisamplingCount, 4);
    // Never assigned here, so this is the default of a fresh GLContextAttrs, stored along with the
    // two fields that were changed.
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
    GLView::setGLContextAttrs(saved);
}

}  // namespace events_test
