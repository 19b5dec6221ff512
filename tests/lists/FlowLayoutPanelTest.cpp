// The flow layout panel: rows that wrap at its width, the three alignments,
// growth, and members removed and pushed back across frames.
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "tests/lists/ListsFixture.h"

namespace lists_test {
namespace {

// m3 is listed first but has the highest z, which shows that members are ordered by z and not by
// their place in the form. The members' own rects start at 0, 0; the panel's layout decides where
// they go.
const char* kForms = R"([{"name": "flow", "elements": [
    {"name": "flow", "rect": [0, 0, 720, 1280]},
    {"name": "panel", "z": 1, "rect": [60, 100, 300, 200]},
    {"name": "m3", "father": "panel", "z": 3, "rect": [0, 0, 120, 60]},
    {"name": "m1", "father": "panel", "z": 1, "rect": [0, 0, 100, 50]},
    {"name": "m2", "father": "panel", "z": 2, "rect": [0, 0, 100, 40]},
    {"name": "short", "z": 2, "rect": [400, 100, 300, 200], "hidden": 1}]}])";
// The values are, in order: enter action, out action, horizontal spacing, vertical spacing, then
// the alignment of rows, items and block. The list for short ends after six, so its block
// alignment is left to the default.
const char* kControls = R"([{"name": "flow", "controls": [
    {"element": "panel", "type": "Flow", "values": [5, 6, 10.0, 10.0, 0, 1, 1]},
    {"element": "m1", "type": "Item"}, {"element": "m2", "type": "Item"}, {"element": "m3", "type": "Item"},
    {"element": "short", "type": "Flow", "values": [-1, -1, 2.5, 0.0, 2, 0]}]}])";

class FlowLayoutPanelTest : public ListsTest {
protected:
    // A code-built panel of w x h on the scene.
    UIFlowLayoutPanel* panel(float w, float h, int row = 0, int item = 1, int block = 1, int hs = 0,
                             int vs = 0) {
        // Spacing is zero unless a test asks for it, so expected positions follow from the member
        // sizes alone.
        UIFlowLayoutPanel* p = UIFlowLayoutPanel::create(Size(w, h), row, item, block, hs, vs);
        scene->addChild(p);
        return p;
    }
    // Members are anchored at their centres and placed relative to the panel's centre: in a panel
    // 300 wide, a member of 100 at the left edge is at -100.
    static std::vector<Vec2> positions(const UIFlowLayoutPanel* p) {
        std::vector<Vec2> out;
        for (const UIBase* m : p->getMembers()) out.push_back(m->getPosition());
        return out;
    }
};

TEST_F(FlowLayoutPanelTest, FormMembersWrapIntoRowsOfTwoHundredTenAndOneTwenty) {
    loadLists(kForms, kControls);
    UIBase* form = open("flow");
    auto* p = find<UIFlowLayoutPanel>(form, "panel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getEnterActionID(), 5);
    EXPECT_EQ(p->getOutActionID(), 6);
    EXPECT_FLOAT_EQ(p->getHorizontalSpacing(), 10);
    EXPECT_FLOAT_EQ(p->getVerticalSpacing(), 10);
    // The rect counts from the top left of a screen 1280 high and the position is the panel's
    // centre: 60 + 150 = 210 across, and 100 + 100 = 200 down from the top.
    EXPECT_EQ(p->getPosition(), Vec2(210, 1280 - 200));
    // The three widths with two gaps of 10 make 340, more than 300, so m3 wraps. The block is 50 +
    // 10 + 60 = 120 high and starts at 60 above the centre: the first row is centred at 60 - 25 =
    // 35 and the second at 0 - 30 = -30.
    ASSERT_EQ(p->getMembers().size(), 3u);
    EXPECT_EQ(p->getMembers()[0]->getElementName(), "m1");
    EXPECT_EQ(p->getMembers()[2]->getElementName(), "m3");
    // Rows [100, 100] (210 x 50) and [120] (120 x 60); block 120 high, centred.
    EXPECT_EQ(positions(p), (std::vector<Vec2>{{-100, 35}, {10, 35}, {-90, -30}}));
    // The layout also updates the saved position, not just the current one.
    EXPECT_EQ(p->getMembers()[1]->getSavedPosition(), Vec2(10, 35));
    EXPECT_EQ(p->getContentSize(), Size(300, 200));

    auto* s = find<UIFlowLayoutPanel>(form, "short");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getBlockAlignment(), 1);  // no slot 6
    EXPECT_EQ(s->getRowAlignment(), 2);
    EXPECT_FLOAT_EQ(s->getHorizontalSpacing(), 2.5f);
    EXPECT_FALSE(s->isVisible());
}

TEST_F(FlowLayoutPanelTest, AlignmentsOfRowsItemsAndTheBlock) {
    struct Case {
        int row, item, block;
        Vec2 first, second;  // members of 100 x 50 and 100 x 30 in a 300 x 200 panel, one row
    };
    // For each alignment 0 is left or top, 1 the middle and 2 right or bottom. With row 1 the 200
    // wide row starts at -100, so the centres are at -50 and 50. With item 0 the row's top is at
    // 25, and the lower member, 30 high, is centred at 10. With block 0 the row hangs from the top
    // at 100, so its centre is at 75.
    const Case cases[] = {
        {0, 1, 1, {-100, 0}, {0, 0}},     {1, 1, 1, {-50, 0}, {50, 0}},   {2, 1, 1, {0, 0}, {100, 0}},
        {0, 0, 1, {-100, 0}, {0, 10}},    {0, 2, 1, {-100, 0}, {0, -10}}, {0, 1, 0, {-100, 75}, {0, 75}},
        {0, 1, 2, {-100, -75}, {0, -75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + std::to_string(c.item) + std::to_string(c.block));
        UIFlowLayoutPanel* p = panel(300, 200, c.row, c.item, c.block);
        // pushBack lays the panel out at once; the positions are read without running a frame.
        p->pushBack(widget(100, 50));
        p->pushBack(widget(100, 30));
        EXPECT_EQ(positions(p), (std::vector<Vec2>{c.first, c.second}));
    }
}

TEST_F(FlowLayoutPanelTest, AMemberWiderThanThePanelFormsARowOfItsOwn) {
    UIFlowLayoutPanel* p = panel(300, 200, 0, 1, 0);
    p->pushBack(widget(100, 50));
    // 400 does not fit beside anything, so it takes a row of its own. It still starts at the left
    // edge, -150, which puts its centre at 50 and lets it stick out by 100 on the right.
    p->pushBack(widget(400, 50));
    p->pushBack(widget(100, 50));
    EXPECT_EQ(positions(p), (std::vector<Vec2>{{-100, 75}, {50, 25}, {-100, -25}}));
    // A member that is too wide must not leave an empty row above it when it comes first.
    UIFlowLayoutPanel* q = panel(300, 200, 0, 1, 0);
    q->pushBack(widget(400, 50));  // first: alone in the first row
    q->pushBack(widget(100, 50));
    EXPECT_EQ(positions(q), (std::vector<Vec2>{{50, 75}, {-100, 25}}));
}

TEST_F(FlowLayoutPanelTest, AnEmptyPanelLaysNothingOutAndAFullOneGrows) {
    UIFlowLayoutPanel* p = panel(300, 200);
    p->doLayout();
    EXPECT_EQ(p->getContentSize(), Size(300, 200));
    // Half the panel's size, so its lower left corner is at the scene's origin.
    EXPECT_EQ(p->getPosition(), Vec2(150, 100));
    EXPECT_EQ(p->getSavedPosition(), Vec2(150, 100));
    // Three members fill a row exactly, 300 of 300, and so do not wrap early. Two rows and the gap
    // need 210, more than the height of 200, so the panel grows. The first row's centre is then at
    // 105 - 50 = 55.
    UIFlowLayoutPanel* full = panel(300, 200, 0, 1, 1, 0, 10);
    for (int i = 0; i < 6; ++i) full->pushBack(widget(100, 100));
    EXPECT_EQ(full->getContentSize(), Size(300, 210));
    EXPECT_EQ(full->getMembers().front()->getPosition(), Vec2(-100, 55));
}

TEST_F(FlowLayoutPanelTest, RemovingByWidgetDetachesNextFrameWithoutHidingOrCleanup) {
    UIFlowLayoutPanel* p = panel(300, 200);
    UIBase* a = widget(100, 50);
    UIBase* b = widget(100, 50);
    p->pushBack(a);
    p->pushBack(b);
    bool ended = false;
    // The action is a probe: if detaching cleaned the widget up, the action would be dropped and
    // ended would stay false.
    b->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create([&ended] { ended = true; })}));
    // The panel's reference goes away with the detach, and the widget is still needed after that.
    const engine::RefPtr<UIBase> keep(b);
    p->remove(b);
    EXPECT_EQ(p->getMembers().size(), 1u);
    EXPECT_EQ(a->getPosition(), Vec2(-100, 0));  // laid out again
    EXPECT_TRUE(b->isVisible());
    // Membership ends at once, but the widget remains a child until the next frame.
    EXPECT_EQ(b->getParent(), p);
    et::step(1);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_TRUE(p->getElements().size() == 1u && p->getElements().front() == a);
    scene->addChild(b);  // its action carries on where it was
    et::step(15);
    EXPECT_TRUE(ended);
    // A widget that was never a member must leave the list as it is.
    p->remove(widget(10, 10));  // not a member: nothing
    EXPECT_EQ(p->getMembers().size(), 1u);
}

TEST_F(FlowLayoutPanelTest, RemovingByIndexHidesAtOnce) {
    UIFlowLayoutPanel* p = panel(300, 200);
    UIBase* a = widget(100, 50);
    UIBase* b = widget(100, 50);
    p->pushBack(a);
    p->pushBack(b);
    // Unlike removal by widget, this hides the member straight away; the detach itself still waits
    // for the next frame.
    p->remove(0);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getParent(), p);
    EXPECT_EQ(b->getPosition(), Vec2(-100, 0));
    // An index past the end or below zero removes nothing.
    p->remove(7);  // outside: only a layout
    p->remove(-1);
    EXPECT_EQ(p->getMembers().size(), 1u);
    et::step(1);
    EXPECT_EQ(p->getChildren().size(), 1u);
}

TEST_F(FlowLayoutPanelTest, AWidgetRemovedAndPushedBackInOneFrameStays) {
    UIFlowLayoutPanel* p = panel(300, 200);
    UIBase* a = widget(100, 50);
    UIBase* b = widget(100, 50);
    p->pushBack(a);
    p->pushBack(b);
    // The removal queues a detach and pushBack makes the widget a member again before it runs. The
    // queued detach has to notice that and leave the widget alone.
    p->remove(a);
    p->pushBack(a);
    et::step(2);
    EXPECT_EQ(a->getParent(), p);
    // It comes back at the end, behind b, and so moves from the first place to the second.
    EXPECT_EQ(p->getMembers(), (std::vector<UIBase*>{b, a}));
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(p->getElements().size(), 2u);
    // Removed again later, it goes.
    const engine::RefPtr<UIBase> keep(a);
    // Having been kept once must not protect the widget from a later removal.
    p->remove(a);
    et::step(1);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(FlowLayoutPanelTest, AQueuedDetachOfAGoneWidgetOrAGonePanelDoesNothing) {
    UIFlowLayoutPanel* p = panel(300, 200);
    UIBase* a = widget(100, 50);
    UIBase* b = widget(100, 50);
    p->pushBack(a);
    p->pushBack(b);
    p->remove(a);
    // The queue still has an entry for this widget when it goes, so the entry must not reach it
    // through a plain pointer.
    a->removeFromParent();  // freed before the queued detach runs
    et::step(2);
    EXPECT_EQ(p->getMembers().size(), 1u);

    const engine::RefPtr<UIBase> keep(b);
    p->remove(b);
    p->removeFromParent();  // the panel goes first
    et::step(2);
    // Only keep still holds b: neither the panel that is gone nor the queued detach may hang on to
    // a reference.
    EXPECT_EQ(b->getReferenceCount(), 1);
}

TEST_F(FlowLayoutPanelTest, RemoveAllEmptiesAtOnceAndDetachesNextFrame) {
    UIFlowLayoutPanel* p = panel(300, 200);
    UIBase* a = widget(100, 50);
    UIBase* b = widget(100, 50);
    p->pushBack(a);
    p->pushBack(b);
    const Vec2 before = b->getPosition();
    // The members leave the list at once, but they are neither moved nor detached until the next
    // frame.
    p->removeAll();
    EXPECT_TRUE(p->getMembers().empty());
    EXPECT_EQ(b->getPosition(), before);
    EXPECT_EQ(a->getParent(), p);
    et::step(1);
    EXPECT_TRUE(p->getChildren().empty());
}

TEST_F(FlowLayoutPanelTest, PushBackTakesAWidgetFromAnotherParentAndIgnoresAMember) {
    UIFlowLayoutPanel* p = panel(300, 200);
    UIBase* a = widget(100, 50);
    // Set to something other than the centre on purpose, because pushBack has to change it: the
    // layout places members by their centres.
    a->setAnchorType(UIBase::kAnchorTopLeft);
    scene->addChild(a);
    // The widget still belongs to the scene here; pushBack moves it over without the caller
    // removing it first.
    p->pushBack(a);
    // Pushing a member again must not list it twice, or it would take up two places in the layout.
    p->pushBack(a);
    EXPECT_EQ(a->getParent(), p);
    EXPECT_EQ(a->getAnchorType(), UIBase::kAnchorCenter);
    EXPECT_EQ(p->getMembers().size(), 1u);
    p->pushBack(nullptr);
    EXPECT_EQ(p->getMembers().size(), 1u);
}

}  // namespace
}  // namespace lists_test
