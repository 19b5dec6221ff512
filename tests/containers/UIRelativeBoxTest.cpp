// The relative box: the nine pinned points on screens shaped unlike the
// design, the vertical follow ratio, and pinning inside a widget.
#include "engine/runtime/GLView.h"
#include "qorCore/widgets/UIRelativeBox.h"
#include "tests/containers/ContainersFixture.h"
#include "tests/support/LogCapture.h"

namespace containers_test {
namespace {

using kx::UIRelativeBox;

// Boxes of 200 x 100 of types 0-8 ("t0".."t8"), one without vertical follow
// ("flat", type 3), and boxes inside a father widget that reaches past the
// screen's left and top edges ("in0", "in1", "in8").
const char* kForms = R"([{"name": "rb", "elements": [
    {"name": "rb", "rect": [0, 0, 720, 1280]},
    {"name": "t0", "rect": [100, 100, 200, 100]}, {"name": "t1", "rect": [100, 100, 200, 100]},
    {"name": "t2", "rect": [100, 100, 200, 100]}, {"name": "t3", "rect": [100, 100, 200, 100]},
    {"name": "t4", "rect": [100, 100, 200, 100]}, {"name": "t5", "rect": [100, 100, 200, 100]},
    {"name": "t6", "rect": [100, 100, 200, 100]}, {"name": "t7", "rect": [100, 100, 200, 100]},
    {"name": "t8", "rect": [100, 100, 200, 100]},
    {"name": "flat", "rect": [100, 100, 200, 100]},
    {"name": "father", "rect": [-100, -50, 400, 300]},
    {"name": "in0", "father": "father", "rect": [0, 0, 200, 100]},
    {"name": "in1", "father": "father", "rect": [0, 0, 200, 100]},
    {"name": "in8", "father": "father", "rect": [0, 0, 200, 100]}]}])";
const char* kControls = R"([{"name": "rb", "controls": [
    {"element": "t0", "type": "T21", "values": [-1, -1, 0]}, {"element": "t1", "type": "T21", "values": [-1, -1, 1]},
    {"element": "t2", "type": "T21", "values": [-1, -1, 2]}, {"element": "t3", "type": "T21", "values": [-1, -1, 3]},
    {"element": "t4", "type": "T21", "values": [-1, -1, 4]}, {"element": "t5", "type": "T21", "values": [-1, -1, 5]},
    {"element": "t6", "type": "T21", "values": [-1, -1, 6]}, {"element": "t7", "type": "T21", "values": [-1, -1, 7]},
    {"element": "t8", "type": "T21", "values": [-1, -1, 8, 100.0]},
    {"element": "flat", "type": "T21", "values": [2, 3, 3, 0.0]},
    {"element": "father", "type": "T18", "values": [-1, -1, ""]},
    {"element": "in0", "type": "T21", "values": [-1, -1, 0]},
    {"element": "in1", "type": "T21", "values": [-1, -1, 1]},
    {"element": "in8", "type": "T21", "values": [-1, -1, 8]}]}])";

class UIRelativeBoxTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        loadBoxes(kForms, kControls);
    }
    // A view of `frame` pixels with the design 720 x 1280 under `policy`,
    // and the form placed for its enter action.
    UIBase* formOn(const engine::Size& frame, engine::ResolutionPolicy policy) {
        view->setFrameSize(frame.width, frame.height);
        view->setDesignResolutionSize(720, 1280, policy);
        UIBase* form = show("rb");
        form->beforeRunEnterAction();
        return form;
    }
};

TEST_F(UIRelativeBoxTest, EachTypeTouchesItsCornerOrEdgeOfTheRealScreen) {
    struct Screen {
        const char* name;
        engine::Size frame;
        engine::ResolutionPolicy policy;
        float W, H;  // the visible design area
    };
    // Wider than the design: the height is kept; taller: the width. Show-all
    // keeps the design rectangle itself (its borders are not screen).
    const Screen screens[] = {
        {"wider", {1080, 1440}, engine::ResolutionPolicy::FIXED_HEIGHT, 960, 1280},
        {"taller", {1080, 2400}, engine::ResolutionPolicy::FIXED_WIDTH, 720, 1600},
        {"show-all", {1080, 1440}, engine::ResolutionPolicy::SHOW_ALL, 720, 1280},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        UIBase* form = formOn(s.frame, s.policy);
        const float l = 100, cx = s.W / 2, r = s.W - 100;  // box centres: 200 x 100 boxes
        const float b = 50, cy = s.H / 2, t = s.H - 50;
        const engine::Vec2 expected[9] = {{cx, cy}, {l, t},  {l, b},  {r, t}, {r, b},
                                          {cx, t},  {cx, b}, {l, cy}, {r, cy}};
        for (int type = 0; type < 9; ++type) {
            SCOPED_TRACE(type);
            auto* box = widget<UIRelativeBox>(form, "t" + std::to_string(type));
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(box->getPositionX(), expected[type].x, 0.01);
            EXPECT_NEAR(box->getPositionY(), expected[type].y, 0.01);
            EXPECT_EQ(box->getSavedPosition(), box->getPosition());
        }
        // The block follows the box, against the form's design height.
        const engine::Rect& block = widget<UIRelativeBox>(form, "t3")->getBlockRect();
        EXPECT_NEAR(block.origin.x, r - 100, 0.01);
        EXPECT_NEAR(block.origin.y, 1280 - t - 50, 0.01);
        EXPECT_EQ(block.size.width, 200);
        form->removeFromParent();
    }
}

TEST_F(UIRelativeBoxTest, ARatioOfZeroKeepsTheDesignHeight) {
    UIBase* form = formOn({1080, 2400}, engine::ResolutionPolicy::FIXED_WIDTH);
    auto* flat = widget<UIRelativeBox>(form, "flat");
    EXPECT_FLOAT_EQ(flat->getVerticalRatio(), 0.0f);
    EXPECT_EQ(flat->getEnterActionID(), 2);
    EXPECT_EQ(flat->getOutActionID(), 3);
    EXPECT_NEAR(flat->getPositionX(), 720 - 100, 0.01);
    EXPECT_NEAR(flat->getPositionY(), 1280 - 150, 0.01);  // its design place
    // An absent slot 3 follows fully; 100 reads as 1.
    EXPECT_FLOAT_EQ(widget<UIRelativeBox>(form, "t0")->getVerticalRatio(), 1.0f);
    EXPECT_FLOAT_EQ(widget<UIRelativeBox>(form, "t8")->getVerticalRatio(), 1.0f);
}

TEST_F(UIRelativeBoxTest, InsideAWidgetTypeZeroSitsAtItsCentreUnclampedAndTheOthersStayOnScreen) {
    UIBase* form = formOn({720, 1280}, engine::ResolutionPolicy::FIXED_WIDTH);
    UIBase* father = form->findChildByName("rb", "father");
    ASSERT_NE(father, nullptr);
    // The father's block (-100, -50, 400, 300): centre (100, 1180) in the
    // form, reaching 100 past the left edge and 50 past the top.
    auto world = [father](UIBase* box) { return father->convertToWorldSpace(box->getPosition()); };
    const engine::Vec2 centre = world(widget<UIRelativeBox>(form, "in0"));
    EXPECT_NEAR(centre.x, 100, 0.01);
    EXPECT_NEAR(centre.y, 1180, 0.01);
    // Type 1 would sit at (0, 1280): pushed right to x 100 and down to y 1230.
    const engine::Vec2 topLeft = world(widget<UIRelativeBox>(form, "in1"));
    EXPECT_NEAR(topLeft.x, 100, 0.01);
    EXPECT_NEAR(topLeft.y, 1230, 0.01);
    // Type 8 inside the screen keeps its place against the father's right edge.
    const engine::Vec2 right = world(widget<UIRelativeBox>(form, "in8"));
    EXPECT_NEAR(right.x, 300 - 100, 0.01);
    EXPECT_NEAR(right.y, 1180, 0.01);
}

TEST_F(UIRelativeBoxTest, WithoutAFatherWidgetItStaysAtItsDesignPlace) {
    engine::RefPtr<UIBase> alone(ui()->createUIControlByName<UIBase*>("rb", "t4", false));
    ASSERT_NE(dynamic_cast<UIRelativeBox*>(alone.get()), nullptr);
    alone->beforeRunEnterAction();
    EXPECT_FLOAT_EQ(alone->getPositionX(), 200);
}

// A view whose horizontal scale is 0 (no real frame gives one).
class ZeroScaleView : public engine::GLView {
public:
    ZeroScaleView() { _scaleX = 0; }
};

TEST_F(UIRelativeBoxTest, AViewScaleOfZeroMovesNothingAndSaysSo) {
    UIBase* form = show("rb");
    auto* box = widget<UIRelativeBox>(form, "t3");
    const engine::Vec2 before = box->getPosition();
    auto* flat = new ZeroScaleView();
    flat->autorelease();
    engine::Director::getInstance()->setOpenGLView(flat);
    testsupport::LogCapture log;
    box->reLocate();
    EXPECT_EQ(box->getPosition(), before);
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "scale is 0"), 1) << log.all();
}

}  // namespace
}  // namespace containers_test
