// The clip box: its members move under the clipping node a frame later
// (timers and actions kept, enter action restarted), the colour layer, the
// stencil and its settings.
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/UIClipBox.h"
#include "tests/containers/ContainersFixture.h"
#include "tests/support/LogCapture.h"

namespace containers_test {
namespace {

using kx::UIClipBox;

// m1 and m2 are the left and right halves of the clip block. The other two boxes have no members
// and serve only the settings test.
const char* kForms = R"([{"name": "cb", "elements": [
    {"name": "cb", "rect": [0, 0, 720, 1280]},
    {"name": "clip", "z": 2, "rect": [100, 100, 200, 200]},
    {"name": "m1", "father": "clip", "rect": [100, 100, 100, 200]},
    {"name": "m2", "father": "clip", "rect": [200, 100, 100, 200]},
    {"name": "plain", "rect": [400, 100, 200, 200]},
    {"name": "nostencil", "rect": [400, 400, 200, 200]}]}])";
// A clip box's values run: alpha threshold, colour as alpha, red, green, blue, the enter and out
// action ids, the stencil picture and the inverted flag. A colour of 0 makes no layer.
const char* kControls = R"([{"name": "cb", "controls": [
    {"element": "clip", "type": "T20", "values": [0.5, 2164195328, -1, -1, "disc.png", 1]},
    {"element": "m1", "type": "T18", "values": [0, -1, ""]},
    {"element": "m2", "type": "T18", "values": [1, -1, ""]},
    {"element": "plain", "type": "T20", "values": [0.05, 0, 3, 4, "disc.png", 0]},
    {"element": "nostencil", "type": "T20", "values": [1.0, 4278190335, -1, -1, "missing.png", 0]}]}])";

// Builds one form with three clip boxes and looks at it at two moments: right after show(), when
// the members still hang on the box itself, and a frame later, when they have moved under its
// clipping node. The tests cover what a member keeps across that move, what happens if the form
// closes before it, and the settings each box takes from its record. The stencil picture must be
// written before the boxes are loaded and shown.
class UIClipBoxTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        // missing.png is not written, so the third box has no stencil to load.
        root.write("disc.png", disc(64));
        loadBoxes(kForms, kControls);
    }
};

// Changing a node's parent can stop its actions and timers, so a member gets one of each before
// the move and both are looked for afterwards. The enter action must be running on both members as
// well.
TEST_F(UIClipBoxTest, AFrameLaterTheMembersSitUnderTheClippingNodeWithTheirEnterActionsRunning) {
    UIBase* form = show("cb");
    auto* clip = widget<UIClipBox>(form, "clip");
    ASSERT_NE(clip, nullptr);
    UIBase* m1 = form->findChildByName("cb", "m1");
    UIBase* m2 = form->findChildByName("cb", "m2");
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m1->getParent(), clip);
    // A running action and a timer of a member survive the move.
    m1->runAction(engine::DelayTime::create(5.0f))->setTag(7);
    int ticks = 0;
    m1->schedule([&ticks](float) { ++ticks; }, 0.05f, "tick");
    const engine::Vec2 placed = m1->getPosition();

    et::step(1);
    EXPECT_EQ(m1->getParent(), clip->getClippingNode());
    EXPECT_EQ(m2->getParent(), clip->getClippingNode());
    // The numbers stay the same under the new parent, so the move does not shift a member on the
    // screen.
    EXPECT_EQ(m1->getPosition(), placed);
    EXPECT_NE(m1->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_NE(m2->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_NE(m1->getActionByTag(7), nullptr);
    // Read after the move, so ticks from before it cannot make the check pass. Six frames are
    // about 0.1 s, enough for a 0.05 s timer.
    const int before = ticks;
    et::step(6);
    EXPECT_GT(ticks, before);
    // Kept as built: moved members are no longer the box's elements.
    EXPECT_TRUE(clip->getElements().empty());
    // The search by name goes through the elements, so code that needs a member later must find it
    // before the move or keep its pointer.
    EXPECT_EQ(form->findChildByName("cb", "m1"), nullptr);
}

TEST_F(UIClipBoxTest, ABoxClosedBeforeTheNextFrameLetsItsMembersGo) {
    UIBase* form = show("cb");
    std::weak_ptr<void> member = form->findChildByName("cb", "m1")->lifeToken();
    std::weak_ptr<void> box = form->findChildByName("cb", "clip")->lifeToken();
    // No frame has passed, so the move is still pending. It must neither keep the box or its
    // members alive nor run on them once they are freed.
    form->removeFromParent();
    et::step(2);
    EXPECT_TRUE(box.expired());
    EXPECT_TRUE(member.expired());
}

TEST_F(UIClipBoxTest, SettingsColourLayerAndStencil) {
    UIBase* form = show("cb");
    struct Row {
        const char* name;
        float threshold;
        bool inverted, layer, stencil;
    };
    // Each box differs in what it lacks: plain has no layer because its colour is 0, and nostencil
    // has no stencil because its picture does not exist. All three still get a clipping node.
    const Row rows[] = {
        {"clip", 0.5f, true, true, true},
        {"plain", 0.05f, false, false, true},
        {"nostencil", 1.0f, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* box = widget<UIClipBox>(form, row.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(box->getAnchorType(), UIBase::kAnchorCenter);
        engine::ClippingNode* node = box->getClippingNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getParent(), box);
        EXPECT_FLOAT_EQ(node->getAlphaThreshold(), row.threshold);
        EXPECT_EQ(node->isInverted(), row.inverted);
        EXPECT_EQ(box->getColorLayer() != nullptr, row.layer);
        EXPECT_EQ(box->getStencil() != nullptr, row.stencil);
        // In the last row both sides are null: the node is not given a stencil that the box does
        // not have.
        EXPECT_EQ(node->getStencil(), box->getStencil());
    }
    auto* clip = widget<UIClipBox>(form, "clip");
    // 0x80FF0000: half-transparent red of the block's size, in the clipping node.
    engine::LayerColor* layer = clip->getColorLayer();
    EXPECT_EQ(layer->getParent(), clip->getClippingNode());
    EXPECT_EQ(layer->getColor(), engine::Color3B(255, 0, 0));
    // The alpha byte 0x80 is 128, and it becomes the layer's opacity apart from the colour.
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(layer->getContentSize(), engine::Size(200, 200));
    // The middle of the 200 x 200 block in the box's own space, so the picture is centred on it.
    EXPECT_EQ(clip->getStencil()->getPosition(), engine::Vec2(100, 100));
    EXPECT_EQ(clip->getLocalZOrder(), 2);
    auto* plain = widget<UIClipBox>(form, "plain");
    EXPECT_EQ(plain->getEnterActionID(), 3);
    EXPECT_EQ(plain->getOutActionID(), 4);
}

}  // namespace
}  // namespace containers_test
