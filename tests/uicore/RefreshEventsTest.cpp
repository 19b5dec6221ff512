// The named refresh events (the program's event bus) and the plain and
// special registries.
#include <algorithm>

#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

// Exercises three refresh registries reached through ui(): named events, the plain registry and
// the special one keyed by a pair of names. Handlers are subscribed, mostly under an owner widget,
// and bump captured counters or append to captured lists. A fire with true is queued until
// et::step runs a frame; a fire with false runs its handlers inside the call. The tests therefore
// depend on the order of subscribing, firing, removing and stepping. owner() puts its widget on
// the scene because a named subscription ends when its owner leaves it.
class RefreshEventsTest : public UICoreTest {
protected:
    // A widget on stage.
    UIBase* owner() {
        UIBase* w = UIBase::create();
        scene->addChild(w);
        return w;
    }
};

TEST_F(RefreshEventsTest, DeferredFiresInOneFrameRunEachHandlerOnceInTheNext) {
    UIBase* w = owner();
    int calls = 0;
    ui()->registerUIRefreshFunctionWithName("RefreshScoreAward", w, [&] { ++calls; });
    // All three fires come before a frame runs, so they share one queued run: calls is 0 here, 1
    // after the first step and still 1 after three more.
    for (int i = 0; i < 3; ++i) ui()->callUIRefreshFunctionsWithName("RefreshScoreAward", true);
    EXPECT_EQ(calls, 0);
    et::step(1);
    EXPECT_EQ(calls, 1);
    et::step(3);
    EXPECT_EQ(calls, 1);
    // Takes the count from 1 to 2 with no step, which also shows that a run does not use up the
    // subscription.
    ui()->callUIRefreshFunctionsWithName("RefreshScoreAward", false);  // at once
    EXPECT_EQ(calls, 2);
}

TEST_F(RefreshEventsTest, AnOwnerThatLeftTheSceneBeforeTheRunGetsNothing) {
    UIBase* w = owner();
    int calls = 0;
    ui()->registerUIRefreshFunctionWithName("e", w, [&] { ++calls; });
    ui()->callUIRefreshFunctionsWithName("e", true);
    // The removal sits between the fire and the step on purpose: the run is already queued, so it
    // must go by who is subscribed when it happens, not by who was when it was fired.
    w->removeFromParent();
    et::step(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ui()->hasUIRefreshFunctionWithName("e"));  // its last subscriber left
}

TEST_F(RefreshEventsTest, FirstHandlerOfAnOwnerStaysAndOwnersRunInAddressOrder) {
    UIBase* first = owner();
    UIBase* second = owner();
    std::vector<UIBase*> order;
    // Subscribe the higher address first: the run still goes by address.
    UIBase* high = std::max(first, second);
    UIBase* low = std::min(first, second);
    ui()->registerUIRefreshFunctionWithName("e", high, [&] { order.push_back(high); });
    ui()->registerUIRefreshFunctionWithName("e", low, [&] { order.push_back(low); });
    // Same owner and name as the line above, so the earlier handler is kept. Had this one replaced
    // it, a nullptr would stand in order where low is expected.
    ui()->registerUIRefreshFunctionWithName("e", low, [&] { order.push_back(nullptr); });  // dropped
    ui()->callUIRefreshFunctionsWithName("e", false);
    EXPECT_EQ(order, (std::vector<UIBase*>{low, high}));
    // Three registrations but two owners, and the count goes by owner.
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("e"), 2u);
}

TEST_F(RefreshEventsTest, AHandlerTakingAnotherOwnerOffStageStopsItsCall) {
    UIBase* x = owner();
    UIBase* y = owner();
    // The handler that does the removing must belong to the lower address, since owners run in
    // address order. The other way round, high would have run before it was removed.
    UIBase* low = std::min(x, y);
    UIBase* high = std::max(x, y);
    int highCalls = 0;
    ui()->registerUIRefreshFunctionWithName("e", low, [&] {
        high->removeFromParent();  // leaves the registry, freed at the end of the frame
        // Draining the pool here brings the release forward into the middle of the run, so the run
        // must notice that high is gone instead of using a pointer it gathered at the start.
        engine::AutoreleasePool::instance().clear();
    });
    ui()->registerUIRefreshFunctionWithName("e", high, [&] { ++highCalls; });
    ui()->callUIRefreshFunctionsWithName("e", true);
    et::step(1);
    EXPECT_EQ(highCalls, 0);
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("e"), 1u);
}

TEST_F(RefreshEventsTest, AHandlerSubscribingDuringARunJoinsFromTheNextRun) {
    UIBase* x = owner();
    UIBase* y = owner();
    int late = 0;
    // The first fire only adds y, so late stays 0 whichever of x and y has the lower address. In
    // the second fire x registers y again, which is dropped because y already has a handler, and
    // y's handler runs once, giving 1.
    ui()->registerUIRefreshFunctionWithName(
        "e", x, [&] { ui()->registerUIRefreshFunctionWithName("e", y, [&] { ++late; }); });
    ui()->callUIRefreshFunctionsWithName("e", false);
    EXPECT_EQ(late, 0);
    ui()->callUIRefreshFunctionsWithName("e", false);
    EXPECT_EQ(late, 1);
}

TEST_F(RefreshEventsTest, AFormDestroyedWithoutLeavingTheSceneLeavesTheRegistry) {
    int calls = 0;
    {
        engine::RefPtr<UIBase> never(UIBase::create());  // never on stage
        ui()->registerUIRefreshFunctionWithName("e", never.get(), [&] { ++calls; });
        ui()->registerUIRefreshFunction(never.get(), [&] { ++calls; });
    }
    // The RefPtr gave up its reference at the closing brace. Draining the pool drops the one left
    // from create(), so the widget is destroyed without ever having had a scene to leave.
    engine::AutoreleasePool::instance().clear();
    EXPECT_FALSE(ui()->hasUIRefreshFunctionWithName("e"));
    // A widget at a recycled address keeps its own subscription.
    UIBase* next = owner();
    int own = 0;
    ui()->registerUIRefreshFunctionWithName("e", next, [&] { ++own; });
    ui()->callUIRefreshFunctionsWithName("e", false);
    // The lost widget was in the plain registry too, so both are fired; an entry left behind in
    // either would raise calls.
    ui()->callUIRefreshFunctions(false);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(RefreshEventsTest, AHandlerFiringItsOwnNameDeferredIsCoveredByTheRunningFire) {
    UIBase* w = owner();
    int calls = 0;
    ui()->registerUIRefreshFunctionWithName("e", w, [&] {
        ++calls;
        // Fired while the run for the same name is in progress, so nothing new is queued. If it
        // were, each of the three frames would queue the next and calls would reach 3.
        ui()->callUIRefreshFunctionsWithName("e", true);
    });
    ui()->callUIRefreshFunctionsWithName("e", true);
    et::step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(RefreshEventsTest, QueuedRunsKeepTheirFirstFireOrderAndSurviveASceneChange) {
    UIBase* w = owner();
    std::vector<std::string> order;
    ui()->registerUIRefreshFunctionWithName("b", w, [&] { order.push_back("b"); });
    ui()->registerUIRefreshFunctionWithName("a", w, [&] { order.push_back("a"); });
    ui()->callUIRefreshFunctionsWithName("b", true);
    ui()->callUIRefreshFunctionsWithName("a", true);
    // b is already queued, so it keeps its first place and gains no second run: the result is b, a
    // and not b, a, b.
    ui()->callUIRefreshFunctionsWithName("b", true);
    et::step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    // A fire queued before a scene switch runs first (the queue opens the
    // frame); in the new scene a fire reaches nothing of the old one.
    ui()->callUIRefreshFunctionsWithName("a", true);
    engine::Scene* next = engine::Scene::create();
    // Sets up the new scene while the fire of a is still queued. The named subscription outlasts
    // this call, so the next step can still reach w.
    ui()->initUISystem(next);
    engine::Director::getInstance()->replaceScene(next);
    et::step(1);
    // Two entries from the first part plus the queued a make 3. By then w has left with the old
    // scene, so the last fire finds no subscriber and the size stays 3.
    EXPECT_EQ(order.size(), 3u);
    EXPECT_FALSE(ui()->hasUIRefreshFunctionWithName("a"));
    ui()->callUIRefreshFunctionsWithName("a", true);
    et::step(1);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(RefreshEventsTest, RemovingByOwnerOrNameAndFiringUnknownNames) {
    UIBase* x = owner();
    UIBase* y = owner();
    int calls = 0;
    ui()->registerUIRefreshFunctionWithName("one", x, [&] { ++calls; });
    ui()->registerUIRefreshFunctionWithName("one", y, [&] { ++calls; });
    ui()->registerUIRefreshFunctionWithName("two", x, [&] { ++calls; });
    // Takes x out of both names at once: "one" keeps y, while "two" had only x and disappears.
    ui()->removeUIRefreshByNameFunction(x);
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("one"), 1u);
    EXPECT_FALSE(ui()->hasUIRefreshFunctionWithName("two"));
    ui()->removeUIRefreshByNameFunction(std::string("one"));
    // Neither an emptied name nor one that was never registered is an error; firing or removing it
    // does nothing.
    ui()->callUIRefreshFunctionsWithName("one", false);
    ui()->callUIRefreshFunctionsWithName("never", false);
    ui()->removeUIRefreshByNameFunction(std::string("never"));
    EXPECT_EQ(calls, 0);
}

TEST_F(RefreshEventsTest, PlainRegistryReplacesAndCoalescesDeferredCalls) {
    UIBase* w = owner();
    int first = 0, second = 0;
    ui()->registerUIRefreshFunction(w, [&] { ++first; });
    ui()->registerUIRefreshFunction(w, [&] { ++second; });  // replaces
    ui()->callUIRefreshFunctions(true);
    ui()->callUIRefreshFunctions(true);
    et::step(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ui()->removeUIRefreshFunction(w);
    ui()->callUIRefreshFunctions(false);
    EXPECT_EQ(second, 1);
}

TEST_F(RefreshEventsTest, SpecialRegistryByNamePair) {
    UIBase* w = owner();
    w->setUIElementName("form", "element");
    int calls = 0;
    // Registering by widget files the handler under the widget's two names, which is why the call
    // with "form" and "element" reaches it.
    ui()->registerSpecialUIRefreshFunction(w, [&] { calls += 1; });
    ui()->callSpecialUIRefreshFunctions("form", "element");
    ui()->registerSpecialUIRefreshFunction("form", "element", [&] { calls += 10; });  // replaces
    ui()->callSpecialUIRefreshFunctions("form", "element");
    ui()->callSpecialUIRefreshFunctions("form", "other");
    ui()->removeSpecialUIRefreshFunction("form", "element");
    ui()->callSpecialUIRefreshFunctions("form", "element");
    ui()->registerSpecialUIRefreshFunction("f", "e", [&] { calls += 100; });
    ui()->removeAllSpecialUIRefreshFunction();
    ui()->callSpecialUIRefreshFunctions("f", "e");
    // 1 from the first handler plus 10 from its replacement. The wrong element, the removed pair
    // and the cleared registry add nothing; the different weights show which handler ran.
    EXPECT_EQ(calls, 11);
}

TEST_F(RefreshEventsTest, InitUISystemEmptiesThePlainAndSpecialRegistriesButNotTheNamedOne) {
    UIBase* w = owner();
    int calls = 0;
    ui()->registerUIRefreshFunction(w, [&] { ++calls; });
    ui()->registerSpecialUIRefreshFunction("f", "e", [&] { ++calls; });
    ui()->registerUIRefreshFunctionWithName("e", w, [&] { calls += 10; });
    // The same scene is passed again, so w stays on stage and keeps its named subscription. Only
    // that handler adds 10, so a total of 10 means the other two were dropped.
    ui()->initUISystem(scene);
    ui()->callUIRefreshFunctions(false);
    ui()->callSpecialUIRefreshFunctions("f", "e");
    ui()->callUIRefreshFunctionsWithName("e", false);
    EXPECT_EQ(calls, 10);
}

TEST_F(RefreshEventsTest, ScrollCheckFiresThePauseAndResumeEventsDeferred) {
    UIBase* w = owner();
    std::vector<std::string> seen;
    ui()->registerUIRefreshFunctionWithName(UIManager::kPauseScrollEvent, w,
                                            [&] { seen.push_back("pause"); });
    ui()->registerUIRefreshFunctionWithName(UIManager::kResumeScrollEvent, w,
                                            [&] { seen.push_back("resume"); });
    ui()->setIgnoreScrollCheck(true);
    EXPECT_TRUE(ui()->getIgnoreScrollCheck());
    EXPECT_TRUE(seen.empty());
    // Lets the pause event run before the flag is turned back, so that each change is seen in a
    // frame of its own.
    et::step(1);
    ui()->setIgnoreScrollCheck(false);
    et::step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
}  // namespace uicore_test
