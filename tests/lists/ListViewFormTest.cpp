// The list view built from a form: its slots, the designer's items, items
// game code adds, the pause and resume events and real drags.
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/Layout.h"
#include "tests/lists/ListsFixture.h"

namespace lists_test {
namespace {

using engine::ui::ListView;
using engine::ui::ScrollView;

const char* kForms = R"([{"name": "lv", "elements": [
    {"name": "lv", "rect": [0, 0, 720, 1280]},
    {"name": "list", "z": 1, "rect": [60, 200, 600, 400]},
    {"name": "b", "father": "list", "z": 2, "rect": [0, 0, 200, 80]},
    {"name": "a", "father": "list", "z": 1, "rect": [0, 0, 300, 60]},
    {"name": "c", "father": "list", "z": 3, "rect": [0, 0, 100, 40]},
    {"name": "strip", "z": 2, "rect": [60, 700, 600, 200]},
    {"name": "other", "z": 3, "rect": [60, 950, 600, 300]},
    {"name": "bare", "z": 4, "rect": [0, 0, 100, 100]}]}])";
// The values fill the slots in order from 0: anchor type, enter and out action, direction, and on
// to the scroll bar's offset in 10 and 11 and touch swallowing in 12. "list" fills all 13, "strip"
// and "other" stop before slot 12, and "bare" gives the anchor type alone, so the last three also
// exercise what a missing slot falls back to.
const char* kControls = R"([{"name": "lv", "controls": [
    {"element": "list", "type": "List", "values": [0, -1, -1, 1, 1, 2, 10.0, 1, 0, 1, 6, 8, 0]},
    {"element": "b", "type": "Item"}, {"element": "a", "type": "Item"}, {"element": "c", "type": "Item"},
    {"element": "strip", "type": "List", "values": [5, 3, 4, 2, 0, 5, 0.0, 0, 1, 0, 9, 9]},
    {"element": "other", "type": "List", "values": [0, -1, -1, 1, 0, 2, 0.0, 0, 0, 0, 0, 0]},
    {"element": "bare", "type": "List", "values": [1]}]}])";

// Each test gets the form built anew. "list" starts with the three designer items, "strip" is the
// horizontal variant, and "other" starts empty with no margin, which keeps the scroll arithmetic
// to whole rows of 80.
class ListViewFormTest : public ListsTest {
protected:
    void SetUp() override {
        // The base must run first: it starts the view and registers the creator for the Item type,
        // which open needs to build a, b and c.
        ListsTest::SetUp();
        loadLists(kForms, kControls);
        form = open("lv");
        ASSERT_NE(form, nullptr);
        list = find<UIListView>(form, "list");
        strip = find<UIListView>(form, "strip");
        other = find<UIListView>(form, "other");
        // A fatal failure in SetUp keeps the test body from running, so the tests use these three
        // pointers without checking them.
        ASSERT_TRUE(list && strip && other);
    }
    // Fills a list with `n` rows of 600 x 80.
    static void fill(UIListView* l, int n) {
        for (int i = 0; i < n; ++i) l->pushBackCustomItem(widget(600, 80));
        // The layout has to come before the jump, because the top's position depends on the
        // container's height: 20 rows in the 300 high "other" make 1600 points and put the top at
        // 300 - 1600 = -1300.
        l->forceDoLayout();
        l->jumpToTop();
    }
    // The container's y grows as the list is scrolled down: with 20 rows in "other" it runs from
    // -1300 at the top to 0 at the end.
    static float containerY(UIListView* l) { return l->getCustomListView()->getInnerContainerPosition().y; }
    // Plain pointers, not owners: the form stays alive through the pop-up layer that open adds it
    // to.
    UIBase* form = nullptr;
    UIListView* list = nullptr;
    UIListView* strip = nullptr;
    UIListView* other = nullptr;
};

TEST_F(ListViewFormTest, TheDefaultCreatorOfTypeEightBuildsAListFromItsSlots) {
    CustomListView* inner = list->getCustomListView();
    EXPECT_EQ(inner->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_TRUE(inner->isBounceEnabled());
    EXPECT_EQ(inner->getGravity(), ListView::Gravity::CENTER_HORIZONTAL);
    EXPECT_FLOAT_EQ(inner->getItemsMargin(), 10);
    EXPECT_TRUE(inner->isInertiaScrollEnabled());
    EXPECT_EQ(inner->getMagneticType(), ListView::MagneticType::NONE);
    EXPECT_TRUE(inner->isScrollBarEnabled());
    EXPECT_EQ(inner->getScrollBarPositionFromCorner(), Vec2(6, 8));
    EXPECT_FALSE(inner->isSwallowTouches());  // slot 12
    EXPECT_TRUE(inner->isClippingEnabled());
    EXPECT_FALSE(inner->getMagneticAllowedOutOfBoundary());
    EXPECT_FALSE(inner->listMagneticEnabled);
    EXPECT_EQ(inner->magneticStepLimit, -1);
    EXPECT_EQ(inner->getContentSize(), Size(600, 400));

    CustomListView* across = strip->getCustomListView();
    EXPECT_EQ(across->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(across->getGravity(), ListView::Gravity::CENTER_VERTICAL);
    EXPECT_EQ(across->getMagneticType(), ListView::MagneticType::CENTER);
    EXPECT_FALSE(across->isScrollBarEnabled());
    EXPECT_TRUE(across->isSwallowTouches());  // no slot 12
    EXPECT_EQ(strip->getEnterActionID(), 3);
    EXPECT_EQ(strip->getOutActionID(), 4);
    // Whatever the anchor type, the position is the strip's centre.
    EXPECT_EQ(strip->getAnchorType(), UIBase::kAnchorTopCenter);
    // The rect 700..900 has its middle at 800 from the top, hence 1280 - 800 = 480 counted
    // upwards.
    EXPECT_EQ(strip->getPosition(), Vec2(360, 1280 - 800));
    EXPECT_EQ(strip->getSavedPosition(), strip->getPosition());
    // The outer widget's position is its centre, so the inner list of 600 x 200 is shifted by half
    // its size to cover the same rect.
    EXPECT_EQ(across->getPosition(), Vec2(-300, -100));
    EXPECT_EQ(strip->getContentSize(), Size(600, 200));
}

TEST_F(ListViewFormTest, DesignerItemsBecomeItemsInZOrderAndStayTheListsElements) {
    CustomListView* inner = list->getCustomListView();
    ASSERT_EQ(inner->getItemCount(), 3);
    const char* order[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        UIBase* item = form->findChildByName("lv", order[i]);  // still found through the elements
        ASSERT_NE(item, nullptr);
        engine::ui::Widget* cell = inner->getItem(i);
        EXPECT_EQ(item->getParent(), cell);
        EXPECT_EQ(cell->getContentSize(), item->getContentSize());
        // The cell takes the item's size and the item sits in its middle: a, 300 x 60, lands at
        // (150, 30).
        EXPECT_EQ(item->getPosition(),
                  Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
        EXPECT_EQ(item->getSavedPosition(), item->getPosition());
        EXPECT_TRUE(cell->isSwallowTouches());
    }
    EXPECT_EQ(list->getElements().size(), 3u);
    EXPECT_EQ(list->getCells().size(), 3u);

    // Pool mode drops the form's items: they leave the elements with their cells.
    PoolRecorder recorder;
    list->setUseItemPoolMode(true, true, 2, 10, recorder.creator(), recorder.refresher());
    EXPECT_TRUE(list->getElements().empty());
    EXPECT_EQ(form->findChildByName("lv", "a"), nullptr);
    et::step(2);
}

TEST_F(ListViewFormTest, AnItemSitsInItsCellByItsAnchorType) {
    struct Case {
        int anchor;
        Vec2 position;  // in a cell of 200 x 80
    };
    // Types 0 to 8 override the position (7, 9) set below with the centre, a corner or an edge's
    // middle of the cell; type 9 alone keeps it.
    const Case cases[] = {{0, {100, 40}}, {1, {0, 80}},  {2, {0, 0}},  {3, {200, 80}}, {4, {200, 0}},
                          {5, {100, 80}}, {6, {100, 0}}, {7, {0, 40}}, {8, {200, 40}}, {9, {7, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        UIBase* item = widget(200, 80);
        item->setAnchorType(static_cast<UIBase::UIAnchorType>(c.anchor));
        item->setPosition(Vec2(7, 9));
        other->pushBackCustomItem(item);
        EXPECT_EQ(item->getParent()->getContentSize(), Size(200, 80));
        EXPECT_EQ(item->getPosition(), c.position);
        EXPECT_EQ(item->getSavedPosition(), c.position);
    }
    // Inserted widgets are centred; plain nodes stay where they are.
    UIBase* inserted = widget(200, 80);
    // Pushed at the back, this type would give (0, 80); the insert ignores it and gives the
    // centre.
    inserted->setAnchorType(UIBase::kAnchorTopLeft);
    other->insertCustomItem(inserted, 1);
    EXPECT_EQ(inserted->getPosition(), Vec2(100, 40));
    EXPECT_EQ(other->getCustomListView()->getIndex(dynamic_cast<engine::ui::Widget*>(inserted->getParent())),
              1);
    // The widget's own cell list must keep the same order as the inner list after an insert in the
    // middle.
    EXPECT_EQ(other->getCells()[1], inserted->getParent());
    engine::Node* node = engine::Node::create();
    node->setContentSize(Size(50, 50));
    node->setPosition(Vec2(3, 4));
    other->pushBackCustomItem(node);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

TEST_F(ListViewFormTest, AWidgetMovedIntoTheListKeepsItsTickAndItsRunningAction) {
    UIBase* item = widget(600, 80);
    // The item is already running under another parent when it is pushed, so the list has to move
    // it without the cleanup that would stop its timers and actions.
    scene->addChild(item);
    int ticks = 0;
    bool actionEnded = false;
    item->schedule([&ticks](float) { ++ticks; }, 0.05f, "tick");
    item->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([&actionEnded] { actionEnded = true; })}));
    et::step(6);  // 0.1 s
    const int before = ticks;
    EXPECT_GE(before, 1);
    other->pushBackCustomItem(item);
    et::step(60);
    EXPECT_TRUE(actionEnded);
    // 60 frames are one second, which is 20 ticks of 0.05 s; 18 leaves room for frame rounding.
    // The action has 0.4 s left at the move, so it can end only inside the list.
    EXPECT_GE(ticks - before, 18);
}

TEST_F(ListViewFormTest, APauseEventStopsDragsUntilTheResumeEvent) {
    fill(other, 20);
    et::step(1);
    ui()->setIgnoreScrollCheck(true);
    // The flag alone changes nothing yet; the list turns its touches off when the event arrives
    // with this frame.
    et::step(1);
    EXPECT_FALSE(other->getCustomListView()->isTouchEnabled());
    const float top = containerY(other);
    et::dragOverFrames(Vec2(360, 100), Vec2(360, 250), 10);
    et::step(30);
    EXPECT_FLOAT_EQ(containerY(other), top);

    ui()->setIgnoreScrollCheck(false);
    EXPECT_FALSE(other->getCustomListView()->isTouchEnabled());  // the event comes next frame
    et::step(1);
    EXPECT_TRUE(other->getCustomListView()->isTouchEnabled());
    et::dragOverFrames(Vec2(360, 100), Vec2(360, 250), 10);
    EXPECT_GT(containerY(other), top + 100);
}

TEST_F(ListViewFormTest, ARealDragThroughTheViewMovesTheListByTheFingersDesignPoints) {
    fill(other, 20);
    et::step(1);
    const float top = containerY(other);
    // The 900 x 1200 frame shows the design area at a scale of 0.9375, so 150 design points are
    // about 141 on screen. Moving the list by 150 shows that the touch was converted once, and by
    // the right scale.
    et::touchDown(Vec2(360, 100));
    et::step(1);
    for (int i = 1; i <= 10; ++i) {
        et::touchMove(Vec2(360, 100 + 15.0f * i));
        et::step(1);
    }
    EXPECT_NEAR(containerY(other), top + 150, 0.5f);
    et::step(10);  // held still: no speed
    et::touchUp(Vec2(360, 250));
    // Frames after the release would reveal any coasting left from the drag.
    et::step(30);
    EXPECT_NEAR(containerY(other), top + 150, 0.5f);
}

TEST_F(ListViewFormTest, ACancelledDragLeavesNoOwnerSoOtherListsStillScroll) {
    fill(other, 20);
    fill(list, 10);
    et::step(1);
    et::touchDown(Vec2(360, 100));
    for (int i = 1; i <= 5; ++i) {
        et::step(1);
        et::touchMove(Vec2(360, 100 + 20.0f * i));
    }
    // The owner is one static pointer shared by all lists, so a stale one would block the others,
    // which the drag on "list" below checks.
    EXPECT_EQ(CustomListView::scrollingListView_, other->getCustomListView());
    et::touchCancel(Vec2(360, 200));
    EXPECT_EQ(CustomListView::scrollingListView_, nullptr);
    et::step(30);

    const float top = containerY(list);
    et::dragOverFrames(Vec2(360, 700), Vec2(360, 800), 5, 2);
    EXPECT_GT(containerY(list), top + 50);
}

TEST_F(ListViewFormTest, AnOwnerThatLeavesTheStageOrIsDestroyedGivesTheDragUp) {
    fill(other, 20);
    et::step(1);
    et::touchDown(Vec2(360, 100));
    for (int i = 1; i <= 5; ++i) {
        et::step(1);
        et::touchMove(Vec2(360, 100 + 20.0f * i));
    }
    ASSERT_EQ(CustomListView::scrollingListView_, other->getCustomListView());
    // The removal may drop the last reference, so "other" is not read after this; the finger's
    // release then arrives with no owner.
    other->removeFromParent();  // the form closes mid-drag
    EXPECT_EQ(CustomListView::scrollingListView_, nullptr);
    et::touchUp(Vec2(360, 200));
    et::step(2);

    // One that never reached the stage is destroyed while owning.
    CustomListView::scrollingListView_ = CustomListView::create();
    et::step(1);  // the autorelease pool frees it
    // This list never entered or left a stage, so only its destruction can have cleared the
    // pointer.
    EXPECT_EQ(CustomListView::scrollingListView_, nullptr);
}

TEST_F(ListViewFormTest, AListBuiltWhileNoTutorialRunsTakesTouches) {
    // The precondition of the next check: -1 means that no tutorial is running.
    EXPECT_EQ(kx::listViewTeachIndex(), -1);
    EXPECT_TRUE(list->getCustomListView()->isTouchEnabled());
}

TEST_F(ListViewFormTest, WithoutPoolModeJumpsAndScrollsGoToTheEngineList) {
    fill(other, 20);
    other->jumpToItem(10, Vec2(0, 1), Vec2(0, 1));
    // Item 10's top edge at the view's top: 10 rows scrolled.
    EXPECT_NEAR(containerY(other) - (300 - 1600), 800, 0.5f);
    other->scrollToItem(0, 0.2f, Vec2(0, 1), Vec2(0, 1));
    // 20 frames are a third of a second, enough for the scroll of 0.2 s to finish.
    et::step(20);
    EXPECT_NEAR(containerY(other), 300 - 1600, 0.5f);
    other->jumpToPercent(100);
    EXPECT_NEAR(other->getCurrentScrollPercent(), 100, 1e-3);
    other->scrollToPercent(0, 0, false);
    EXPECT_NEAR(other->getCurrentScrollPercent(), 0, 1e-3);
    // Item types belong to pool mode, so any index gives -1 here, and there is no loading left to
    // wait for.
    EXPECT_EQ(other->getItemTypeByPosIndex(3), -1);
    EXPECT_TRUE(other->isLoadingAllItemComplete());
    EXPECT_EQ(other->getInnerContainer(), other->getCustomListView()->getInnerContainer());
}

TEST_F(ListViewFormTest, ARecordShortOfItsSlotsBuildsAPlainVerticalList) {
    auto* bare = find<UIListView>(form, "bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getAnchorType(), UIBase::kAnchorTopLeft);
    EXPECT_EQ(bare->getEnterActionID(), -1);  // no slot: no action
    CustomListView* inner = bare->getCustomListView();
    EXPECT_EQ(inner->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(inner->isBounceEnabled());
    EXPECT_FALSE(inner->isScrollBarEnabled());
    EXPECT_TRUE(inner->isSwallowTouches());
    // The centre of the 100 x 100 rect at the top-left corner, (50, 1280 - 50), although the
    // anchor type is top left.
    EXPECT_EQ(bare->getPosition(), Vec2(50, 1230));
}

}  // namespace
}  // namespace lists_test
