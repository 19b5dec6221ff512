// What every engine widget has: a repeatable init, the size mode, the lazy
// renderer adaptation, protected children, and the layout container.

#include "UiFixture.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "tests/support/FreshDirector.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::Widget;

// Logs its draws and its renderer adaptations; reports a size of its own.
class Probe : public Widget {
public:
    // The log is set after init(), so nothing that init() does is recorded. The probe is
    // autoreleased: unless it gets a parent, it goes with the pool. The log is not owned and must
    // outlive the frames that draw the probe.
    static Probe* create(const std::string& name, Log* log) {
        auto* p = new Probe();
        p->init();
        p->setName(name);
        p->_log = log;
        p->autorelease();
        return p;
    }
    void draw(engine::Renderer*, const engine::Mat4&, uint32_t) override {
        if (_log) _log->push_back("draw " + getName());
    }
    void adaptRenderers() override {
        if (_log) _log->push_back("adapt " + getName());
    }
    // Stands in for the size of a widget's content, so the size mode has a value, 30 x 20, that
    // differs from the sizes a test sets.
    const Size& getVirtualRendererSize() const override { return _ownSize; }

    Size _ownSize{30, 20};

private:
    Log* _log = nullptr;
};

TEST_F(UiTest, ASecondInitKeepsTheOneTouchListener) {
    auto* w = Widget::create();
    w->setContentSize(Size(100, 100));
    w->setPosition(Vec2(200, 200));
    scene->addChild(w);
    engine::EventDispatcher* ed = engine::Director::getInstance()->getEventDispatcher();
    // Counted before touch is enabled, so the difference is this widget's listener alone. Running
    // init() while that listener is registered is the point: a second one would raise the count to
    // before + 2 and could make a tap count twice.
    const size_t before = ed->getListenerCount();
    w->setTouchEnabled(true);
    ASSERT_TRUE(w->init());  // a subclass initialising its base again
    EXPECT_EQ(ed->getListenerCount(), before + 1);
    int began = 0;
    w->addTouchEventListener(
        [&](engine::Ref*, Widget::TouchEventType t) { began += t == Widget::TouchEventType::BEGAN; });
    et::tap(Vec2(200, 200));
    EXPECT_EQ(began, 1);
    w->setTouchEnabled(false);
    // Had init() replaced the widget's record of its listener, switching touch off would miss the
    // registered one, and the count would stay above the starting value.
    EXPECT_EQ(ed->getListenerCount(), before) << "the listener switched off is the registered one";
    et::tap(Vec2(200, 200));
    EXPECT_EQ(began, 1);
}

// Two sizes are kept. While the mode is on, setContentSize changes the current size (30 x 20, then
// 40 x 40) and leaves the custom size at the 100 x 50 given before. Switching the mode off brings
// that one back.
TEST_F(UiTest, TheSizeModeFollowsTheContentAndPutsTheGivenSizeBack) {
    Log log;
    Probe* p = Probe::create("p", &log);
    p->setContentSize(Size(100, 50));
    p->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(p->getContentSize(), Size(30, 20));
    p->setContentSize(Size(40, 40));  // the widget sizing itself to its content
    EXPECT_EQ(p->getContentSize(), Size(40, 40));
    EXPECT_EQ(p->getCustomSize(), Size(100, 50));
    p->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(p->getContentSize(), Size(100, 50));
    EXPECT_FALSE(p->isIgnoreContentAdaptWithSize());
}

// Adapting must come before drawing, so that a frame shows the widget's latest settings. The log
// is cleared after the visible frame; the next two frames hide the probe by its own flag and then
// by its parent's, and both must leave it empty.
TEST_F(UiTest, RenderersAdaptBeforeEachDrawWhileVisible) {
    Log log;
    auto* parent = engine::Node::create();
    scene->addChild(parent);
    Probe* p = Probe::create("p", &log);
    parent->addChild(p);
    et::step(1);
    EXPECT_EQ(log, (Log{"adapt p", "draw p"}));
    log.clear();
    p->setVisible(false);
    et::step(1);
    p->setVisible(true);
    parent->setVisible(false);
    et::step(1);
    EXPECT_TRUE(log.empty()) << "hidden, or under a hidden parent";
}

// Covers the whole life of protected children: entering, drawing, opacity, removal and release.
// They are kept in a list apart from the ordinary children, so counts, name searches and
// removeAllChildren pass them by, while scene entry, exit and drawing include them.
TEST_F(UiTest, ProtectedChildrenDrawAmongTheOthersAndSurviveRemoveAllChildren) {
    Log log;
    Probe* w = Probe::create("w", &log);
    scene->addChild(w);
    Probe* a = Probe::create("a", &log);
    Probe* p = Probe::create("p", &log);
    Probe* q = Probe::create("q", &log);
    Probe* b = Probe::create("b", &log);
    w->addChild(a, 0);
    w->addProtectedChild(p, -1);
    w->addProtectedChild(q, 1);
    w->addChild(b, 1);
    EXPECT_EQ(w->getChildrenCount(), 2u);
    EXPECT_EQ(w->getProtectedChildren().size(), 2u);
    EXPECT_EQ(q->getParent(), w);
    EXPECT_TRUE(q->isRunning()) << "it entered with its parent";
    EXPECT_EQ(w->findChildByName("q"), nullptr) << "searches see ordinary children only";

    et::step(1);
    Log draws;
    // The log holds "adapt" lines as well; only those that start with "draw" matter for the order.
    for (const std::string& line : log)
        if (line.rfind("draw", 0) == 0) draws.push_back(line);
    // Negative z draws before the widget itself, the rest after it by rising z: p at -1, then w, a
    // at 0, q and b at 1. q is both protected and added before b, so this order does not tell
    // which of the two decides a tie.
    EXPECT_EQ(draws, (Log{"draw p", "draw w", "draw a", "draw q", "draw b"}));

    w->setCascadeOpacityEnabled(true);
    w->setOpacity(128);
    EXPECT_EQ(q->getDisplayedOpacity(), 128);

    w->removeAllChildren();
    EXPECT_EQ(w->getChildrenCount(), 0u);
    EXPECT_EQ(w->getProtectedChildren().size(), 2u);
    // The token expires when the object is destroyed, so the test can ask about p without touching
    // a pointer that may be dead.
    std::weak_ptr<void> pAlive = p->lifeToken();
    p->removeFromParent();
    EXPECT_EQ(w->getProtectedChildren().size(), 1u);
    // Empties the pool first, so that a pending autorelease cannot keep p alive and fail the
    // check.
    engine::AutoreleasePool::instance().clear();
    EXPECT_TRUE(pAlive.expired());

    std::weak_ptr<void> qAlive = q->lifeToken();
    // An extra reference keeps w, and q through it, alive after the removal, so that q can still
    // be asked whether it runs. After the release below neither pointer may be used, only the
    // token.
    w->retain();
    w->removeFromParent();
    EXPECT_FALSE(q->isRunning()) << "it left with its parent";
    w->release();  // the last reference
    EXPECT_TRUE(qAlive.expired()) << "freed with its parent";
}

// With centre anchors w's origin lies at (200, 200), and both children cover 250 to 350 on each
// axis. The tap at (300, 300) therefore hits both, and only z order and swallowing decide who gets
// it.
TEST_F(UiTest, AProtectedChildOnTopGetsTheTouchFirst) {
    auto* w = Widget::create();
    w->setContentSize(Size(200, 200));
    w->setPosition(Vec2(300, 300));
    scene->addChild(w);
    auto makeTouchable = [&](int* began) {
        auto* c = Widget::create();
        c->setContentSize(Size(100, 100));
        c->setPosition(Vec2(100, 100));
        c->setTouchEnabled(true);
        // Captures the pointer by value: the parameter of makeTouchable is gone when the tap
        // comes, but the counter it points to still lives in the test.
        c->addTouchEventListener([began](engine::Ref*, Widget::TouchEventType t) {
            if (t == Widget::TouchEventType::BEGAN) ++*began;
        });
        return c;
    };
    int ordinary = 0, prot = 0;
    w->addChild(makeTouchable(&ordinary), 0);
    w->addProtectedChild(makeTouchable(&prot), 1);
    et::tap(Vec2(300, 300));
    EXPECT_EQ(prot, 1);
    EXPECT_EQ(ordinary, 0) << "the protected one is drawn on top and swallows";
}

// The zero anchor puts the layout's rectangle at x 100 to 300 and y 100 to 200. The point (150,
// 150) is inside and (350, 150) is beyond the right edge, so the two taps after enabling add one
// to the count. Colour and opacity reach the child without a call that turns cascading on.
TEST_F(UiTest, ALayoutCascadesAndTakesTouchesOnlyWhenToldTo) {
    Layout* l = Layout::create();
    l->setContentSize(Size(200, 100));
    l->setPosition(Vec2(100, 100));
    scene->addChild(l);
    EXPECT_EQ(l->getAnchorPoint(), Vec2::ZERO);
    auto* child = engine::Sprite::create();
    l->addChild(child);
    l->setColor(engine::Color3B(255, 0, 0));
    l->setOpacity(100);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 100);

    int began = 0;
    l->addTouchEventListener(
        [&](engine::Ref*, Widget::TouchEventType t) { began += t == Widget::TouchEventType::BEGAN; });
    et::tap(Vec2(150, 150));
    EXPECT_EQ(began, 0) << "touch is off until enabled";
    l->setTouchEnabled(true);
    et::tap(Vec2(150, 150));
    et::tap(Vec2(350, 150));
    EXPECT_EQ(began, 1) << "inside its rectangle only";
    EXPECT_TRUE(l->isSwallowTouches());
    l->setClippingEnabled(true);
    // clone() hands back the base type; the cast fails if the copy is not a Layout again.
    auto* copy = dynamic_cast<Layout*>(l->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->getContentSize(), Size(200, 100));
}

// A list's items are cut at the view's edges on the GL backend.
class ClipPixels : public testsupport::BackendTest {
protected:
    ClipPixels() : BackendTest(engine::RenderBackend::Kind::GL, "clip", false) {}
};

// Moving the container by -16 puts the cells at screen y 32 to 48, 16 to 32 and 0 to 16, and x 12
// to 52. The view ends at y 40, so it shows half of the first cell, all of the second and none of
// the third.
TEST_F(ClipPixels, ListItemsAreCutByTheScissorAtTheViewsEdge) {
    auto* scene = engine::Scene::create();
    auto* list = engine::ui::ListView::create();
    list->setContentSize(Size(32, 24));
    list->setPosition(Vec2(16, 16));  // the view covers x 16..48, y 16..40
    for (int i = 0; i < 3; ++i) {
        Layout* cell = Layout::create();
        cell->setContentSize(Size(40, 16));  // wider than the view, too
        cell->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 40, 16));
        list->pushBackCustomItem(cell);
    }
    // Laid out by hand because no frame has run yet. The three cells make the container 48 high in
    // a view of 24, which leaves room to scroll down to -24; -16 lies within that.
    list->doLayout();                               // cells at container y 32, 16 and 0; x -4..36
    list->setInnerContainerPosition(Vec2(0, -16));  // the first cell half above the view
    scene->addChild(list);
    renderer->setClearColor(engine::Color4F(0, 0, 0, 1));
    drawFrame(scene);

    const engine::Color4B red(255, 0, 0, 255), black(0, 0, 0, 255);
    struct Probe {
        int x, y;
        engine::Color4B want;
        const char* where;
    };
    // Each black point lies inside a cell, so it would be red if nothing were cut. The edges at 48
    // and 40 are exclusive, which makes (47, 39) the last pixel shown.
    const Probe probes[] = {
        {20, 20, red, "inside"},
        {47, 39, red, "the view's last pixel"},
        {20, 41, black, "the first cell above the view is cut"},
        {49, 20, black, "the cells reach past the right edge, cut"},
        {14, 20, black, "and past the left"},
        {20, 14, black, "the last cell below the view is cut"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_COLOR_WITHIN(pixel(p.x, p.y), p.want, 2);
    }
}

}  // namespace
}  // namespace ui_test
