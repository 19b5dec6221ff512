// The tutorial manager's life cycle: refused starts, events reaching the
// current step's behaviour, step frame counts, the end (at once, the overlay
// one frame later, then the end callback), steps without behaviour, advances
// that carry their step, the overlay leaving with its scene, and the list
// views reading the running tutorial.
#include "engine/scene/Scene.h"
#include "qorCore/widgets/UIListView.h"
#include "tests/support/LogCapture.h"
#include "tests/teach/TeachFixture.h"

namespace teach_test {
namespace {

// Each test starts with two tutorials loaded: 0 has two probe steps, 1 has a single one. Index 2
// is therefore the first one out of range, and tutorial 1 is the shortest way to an end. A test
// that calls loadTeaches again replaces both.
class TeachManagerTest : public TeachTest {
protected:
    void SetUp() override {
        TeachTest::SetUp();
        loadTeaches({{probe(), probe()}, {probe()}});
    }
    // Counts the nodes in the tree instead of asking the manager, because the two disagree on
    // purpose for a frame: after an end getTeachLayer() is null while the overlay is still a child
    // here.
    size_t overlaysOnTheLayer() { return ui()->getTeachLayer()->getChildren().size(); }
};

TEST_F(TeachManagerTest, StartsOutsideTheDataOrWhileOneRunsAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        int teach;
    };
    // The fixture loads tutorials 0 and 1, so 2 sits exactly on the bound. The log capture is new
    // in each round, which makes the size check mean one line per refused start.
    for (const Case& c : {Case{"the teach count", 2}, Case{"negative", -1}, Case{"far out", 1000}}) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_FALSE(manager()->runTeachByIndex(c.teach));
        EXPECT_EQ(manager()->getTeachIndex(), -1);
        EXPECT_EQ(overlaysOnTheLayer(), 0u);
        EXPECT_EQ(log.lines.size(), 1u) << log.all();
    }

    // A refused start must leave the running tutorial as it was. The single "enter 0 0" at the end
    // shows that step 0 was not entered again and that tutorial 1 was not entered at all.
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    testsupport::LogCapture log;
    EXPECT_FALSE(manager()->runTeachByIndex(1));
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "teach 0 is running"), 1) << log.all();
    EXPECT_EQ(manager()->getTeachIndex(), 0);
    EXPECT_EQ(overlaysOnTheLayer(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"enter 0 0"}));
}

TEST_F(TeachManagerTest, NoStartBeforeTheSceneHasATutorialLayer) {
    // The tutorial data stays loaded, so index 0 is still valid and the refusal comes from the
    // missing layer alone.
    ui()->resetSceneState();
    testsupport::LogCapture log;
    EXPECT_FALSE(manager()->runTeachByIndex(0));
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "no tutorial layer"), 1) << log.all();
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    EXPECT_TRUE(events.empty());
}

TEST_F(TeachManagerTest, EventsReachTheCurrentStepsBehaviourWithTeachAndStep) {
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    EXPECT_EQ(manager()->getTeachIndex(), 0);
    EXPECT_EQ(manager()->getStepIndex(), 0);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getParent(), ui()->getTeachLayer());
    EXPECT_EQ(overlay()->getElementName(), "_teach");
    EXPECT_EQ(overlay()->getFormName(), "_teach");
    EXPECT_TRUE(overlay()->getClippingNode()->isInverted());
    EXPECT_FLOAT_EQ(overlay()->getClippingNode()->getAlphaThreshold(), 0.5f);

    et::touchDown(buttonCentre());
    et::touchMove(buttonCentre() + Vec2(5, 0));
    et::touchUp(buttonCentre() + Vec2(5, 0));
    // Advances at once, without a frame in between, so the tap that follows already belongs to
    // step 1. A tap has no move, hence "began 0 1" and "ended 0 1" with nothing between them.
    manager()->runNextTeachData();
    EXPECT_EQ(manager()->getStepIndex(), 1);
    et::tap(elsewhere());
    EXPECT_EQ(events, (std::vector<std::string>{"enter 0 0", "began 0 0", "moved 0 0", "ended 0 0",
                                                "enter 0 1", "began 0 1", "ended 0 1"}));
    // The probe swallows: nothing beneath saw a touch.
    EXPECT_EQ(below.began, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TeachManagerTest, EachStepCountsItsFramesFromZeroWhileTheOverlayCountsOn) {
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    et::step(3);
    // A queued advance is carried out in the next frame before that frame's update: the fourth
    // update already reports step 1.
    manager()->queueNextTeachData(overlay(), 0, 0);
    et::step(2);
    ASSERT_EQ(updates.size(), 5u);
    // The columns are teach, step, step frame and overlay frame. At the fourth row the step frame
    // falls back to 0 while the overlay frame goes on to 3.
    const int expected[][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 2, 2}, {0, 1, 0, 3}, {0, 1, 1, 4}};
    for (size_t i = 0; i < updates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(updates[i].teach, expected[i][0]);
        EXPECT_EQ(updates[i].step, expected[i][1]);
        EXPECT_EQ(updates[i].stepFrame, expected[i][2]);
        EXPECT_EQ(updates[i].frame, expected[i][3]);
    }
}

TEST_F(TeachManagerTest, AStepEnteredInsideAnUpdateAlsoStartsAtZero) {
    // The pause ends on its second update, entering the probe from inside it.
    loadTeaches({{pause(1), probe()}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    // These two frames use up overlay frames 0 and 1 on the pause. The probe is entered in the
    // second but gets its first update in the third, so it sees overlay frame 2 with its own count
    // at 0.
    et::step(2);
    EXPECT_EQ(manager()->getStepIndex(), 1);
    et::step(1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].stepFrame, 0);
    EXPECT_EQ(updates[0].frame, 2);
}

TEST_F(TeachManagerTest, TheLastStepEndsAtOnceTheOverlayGoesInTheNextFrameThenTheEndCallback) {
    int calls = 0;
    // 99 is a count the layer never has here, so reading 0 later proves that the callback ran and
    // that the overlay was already gone by then.
    size_t overlaysAtTheCallback = 99;
    manager()->teachEndCallback = [&] {
        ++calls;
        overlaysAtTheCallback = overlaysOnTheLayer();
    };
    ASSERT_TRUE(manager()->runTeachByIndex(1));
    EXPECT_EQ(kx::listViewTeachIndex(), 1);
    // Tutorial 1 has one step, so this advance takes the index from 0 to 1, past the last step,
    // and that ends the tutorial.
    manager()->runNextTeachData();
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    EXPECT_EQ(kx::listViewTeachIndex(), -1);
    EXPECT_EQ(manager()->getStepIndex(), 1);  // keeps its last value
    EXPECT_EQ(manager()->getTeachLayer(), nullptr);
    EXPECT_EQ(overlaysOnTheLayer(), 1u);
    EXPECT_EQ(calls, 0);

    // In the tree for the rest of this frame, but deaf: a touch reaches the
    // UI beneath.
    et::tap(elsewhere());
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter 1 0"}));

    // One frame does both jobs in a fixed order, removal first and callback second, so a callback
    // may count on an empty layer.
    et::step(1);
    EXPECT_EQ(overlaysOnTheLayer(), 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlaysAtTheCallback, 0u);

    // Ending again finds nothing to end.
    manager()->setTeachEnd();
    // The callback comes a frame after an end, so a wrong second one would show only once another
    // frame has run.
    et::step(1);
    EXPECT_EQ(calls, 1);
    // And the next tutorial may start.
    EXPECT_TRUE(manager()->runTeachByIndex(0));
}

TEST_F(TeachManagerTest, EndingTwiceEndsOnce) {
    int calls = 0;
    manager()->teachEndCallback = [&] { ++calls; };
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    manager()->setTeachEnd();
    // Comes before the frame that delivers the callback, so both ends are pending together. The
    // two frames below leave time for a second callback to show up.
    manager()->setTeachEnd();
    EXPECT_EQ(manager()->getStepIndex(), 0);
    et::step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlaysOnTheLayer(), 0u);
}

TEST_F(TeachManagerTest, AStepWithoutBehaviourIsSkippedWithOneLine) {
    loadTeaches({{probe(), none(), probe()}, {none()}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    testsupport::LogCapture log;
    // One call goes from step 0 to step 2, because the manager passes over step 1 in the same
    // advance.
    manager()->runNextTeachData();
    EXPECT_EQ(manager()->getStepIndex(), 2);
    EXPECT_EQ(log.count(engine::LogLevel::Warn, {"teach 0 step 1", "no behaviour"}), 1) << log.all();
    EXPECT_EQ(events, (std::vector<std::string>{"enter 0 0", "enter 0 2"}));
    manager()->setTeachEnd();
    et::step(1);

    // A tutorial of such steps alone ends as it starts.
    EXPECT_TRUE(manager()->runTeachByIndex(1));
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    et::step(1);
    EXPECT_EQ(overlaysOnTheLayer(), 0u);
}

TEST_F(TeachManagerTest, AnAdvanceCarriesItsStepAndItsOverlay) {
    // Three steps, so that a wrong second advance would show as step 2.
    loadTeaches({{probe(), probe(), probe()}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    // Two completions of step 0 in one frame advance once.
    manager()->queueNextTeachData(overlay(), 0, 0);
    // This call also carries step 0. Once the first has moved the manager to step 1 it no longer
    // matches and is dropped.
    manager()->queueNextTeachData(overlay(), 0, 0);
    et::step(1);
    EXPECT_EQ(manager()->getStepIndex(), 1);

    // An advance of a tutorial that ended and started again is not the new one's.
    const std::function<void()> stale = manager()->nextTeachDataCall(overlay(), 0, 1);
    manager()->setTeachEnd();
    et::step(1);
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    // Brings the new run to step 1, so that the stale call agrees with it in both teach and step.
    // The overlay it was made for is the one thing left that tells the two runs apart.
    manager()->runNextTeachData();
    ASSERT_EQ(manager()->getStepIndex(), 1);
    stale();
    EXPECT_EQ(manager()->getStepIndex(), 1);
}

TEST_F(TeachManagerTest, LeavingTheSceneIdlesTheManagerAndLeftoverWorkDoesNothing) {
    int calls = 0;
    manager()->teachEndCallback = [&] { ++calls; };
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    // Made for the step that is current now, so it would advance the tutorial if the scene stayed.
    const std::function<void()> advance = manager()->nextTeachDataCall(overlay(), 0, 0);

    engine::Scene* next = engine::Scene::create();
    ui()->initUISystem(next);
    engine::Director::getInstance()->replaceScene(next);
    et::step(2);
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    EXPECT_EQ(manager()->getTeachLayer(), nullptr);
    EXPECT_EQ(kx::listViewTeachIndex(), -1);
    advance();
    manager()->runNextTeachData();
    manager()->setTeachEnd();
    et::step(1);
    EXPECT_EQ(manager()->getStepIndex(), 0);
    // Losing the overlay with its scene is not an end: the callback stays uncalled, even after the
    // explicit setTeachEnd().
    EXPECT_EQ(calls, 0);

    // The new scene runs tutorials of its own.
    EXPECT_TRUE(manager()->runTeachByIndex(1));
    EXPECT_EQ(manager()->getTeachLayer()->getParent(), ui()->getTeachLayer());
}

TEST_F(TeachManagerTest, AnOverlayRemovedByOtherCodeIdlesTheManager) {
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    // No frame runs before the checks, so the manager has to learn of the removal while it
    // happens.
    overlay()->removeFromParent();
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    EXPECT_EQ(manager()->getTeachLayer(), nullptr);
    et::tap(elsewhere());
    EXPECT_EQ(below.began, 1);
}

TEST_F(TeachManagerTest, AListViewBuiltWhileATutorialRunsStartsWithItsTouchesOff) {
    // The cast gives null both for a child that is not found and for one that is not a list view,
    // which is why the result is checked before its first use.
    auto listOf = [](UIBase* f) { return dynamic_cast<kx::UIListView*>(f->findChildByName("tl", "list")); };
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    UIBase* during = ui()->createFormByName("tl", false);
    ASSERT_NE(during, nullptr);
    ui()->getPopUpLayer()->addChild(during);
    ASSERT_NE(listOf(during), nullptr);
    EXPECT_FALSE(listOf(during)->getCustomListView()->isTouchEnabled());

    // The running index drops to -1 at once, so a list built right after this, with no frame in
    // between, already starts with its touches on.
    manager()->setTeachEnd();
    UIBase* after = ui()->createFormByName("tl", false);
    ui()->getPopUpLayer()->addChild(after);
    EXPECT_TRUE(listOf(after)->getCustomListView()->isTouchEnabled());
}

}  // namespace
}  // namespace teach_test
