// The call creators (types 43 to 61) on real forms of the UI manager: what
// each one reaches when it runs, and the ones that close their own node in
// the middle of the action manager's step.
#include <memory>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "tests/uicore/ActionCreaterFixture.h"

namespace uicore_test {
namespace {

using engine::Node;
using engine::Vec2;

// In each form the first element bears the form's own name and is its root. "father" nests an
// element under another one: label sits in panel and inner in box, and removing the outer one
// takes the inner one along.
const char* kForms = R"([
    {"name": "main", "elements": [{"name": "main", "rect": [0, 0, 720, 1280]},
                                  {"name": "panel", "rect": [100, 100, 200, 200]},
                                  {"name": "label", "father": "panel", "rect": [110, 110, 20, 20]}]},
    {"name": "menu", "elements": [{"name": "menu", "rect": [0, 0, 720, 1280]},
                                  {"name": "item", "rect": [0, 0, 10, 10]}]},
    {"name": "pop", "elements": [{"name": "pop", "rect": [0, 0, 720, 1280]},
                                 {"name": "box", "rect": [200, 200, 100, 100]},
                                 {"name": "inner", "father": "box", "rect": [210, 210, 10, 10]}]},
    {"name": "other", "elements": [{"name": "other", "rect": [0, 0, 720, 1280]},
                                   {"name": "x", "rect": [0, 0, 10, 10]}]}])";
// The form and element names must match those in kForms. The roots have no control, only the
// elements below them.
const char* kControls = R"([
    {"name": "main", "controls": [{"element": "panel", "type": "T0"}, {"element": "label", "type": "T0"}]},
    {"name": "menu", "controls": [{"element": "item", "type": "T0"}]},
    {"name": "pop", "controls": [{"element": "box", "type": "T0"}, {"element": "inner", "type": "T0"}]},
    {"name": "other", "controls": [{"element": "x", "type": "T0"}]}])";

// Game action ids of the library below.
enum : int {
    // The values count up from 0 and must equal the "id" of the matching entry in kLibrary: kCall7
    // is 2, kNoElement 25, kCloseMainThenCall 35. An id inserted in the middle shifts all that
    // follow, so the library has to be renumbered with it.
    kMove = 0,  // moves by (1, 0) over 0.1 s
    kDelay,     // waits 1 s
    kCall7,     // type 43 with 7
    kRunMove,   // type 44: runs kMove
    kCloseMain,
    kShowMenu,
    kClosePopOfNode,
    kOutOfNode,
    kPopUp,
    kHide,
    kShow,
    kSound,
    kRemove,
    kClosePop,
    kOutOfPop,
    kOutOfNothing,
    kMusic,
    kStopMusic,
    kTouchOff,
    kTouchOn,
    kTouchOther,
    kMainLabel,
    kUpperInner,
    // Type 58 with a first parameter of 2. It names an element that exists, so a wrong match would
    // move it.
    kNowhere,
    // Looks for "main" among the pop-ups, while that form is open as a main form only.
    kNoForm,
    // The right form, but an element name that no form has.
    kNoElement,
    kChildLabel,
    kChildGhost,
    kFormTouchOff,
    kFormTouchOn,
    kFormTouchOther,
    // Closing the running node: a close, then a call that must never run.
    kCloseSelfThenCall,
    // No wait between the two children: the call would follow in the same step unless the action
    // is stopped there and then.
    kOutSelfThenCall,
    kRemoveThenCall,
    kClosePopThenCall,
    kCloseMainThenCall,
};

// Type 0 runs its children in sequence. Entries 31 and 34 wait 0.5 s between the close and the
// call, the other closing entries do not, so both a later step and the same step are covered. The
// 9 passed to the call would show up in `calls` if one got through. Type 58 takes a kind of form,
// a form name, an element name and the game action to run; type 60 drops the first two, since it
// starts from its own widget.
const char* kLibrary = R"([
    {"id": 0, "tree": {"type": 5, "params": [0.1, [1, 0]]}},
    {"id": 1, "tree": {"type": 22, "params": [1.0]}},
    {"id": 2, "tree": {"type": 43, "params": [7]}},
    {"id": 3, "tree": {"type": 44, "params": [0]}},
    {"id": 4, "tree": {"type": 45, "params": ["main"]}},
    {"id": 5, "tree": {"type": 46, "params": ["menu"]}},
    {"id": 6, "tree": {"type": 47}},
    {"id": 7, "tree": {"type": 48}},
    {"id": 8, "tree": {"type": 49, "params": ["pop"]}},
    {"id": 9, "tree": {"type": 50}},
    {"id": 10, "tree": {"type": 51}},
    {"id": 11, "tree": {"type": 52, "params": ["sounds/tap.mp3", 0.5]}},
    {"id": 12, "tree": {"type": 53}},
    {"id": 13, "tree": {"type": 54, "params": ["pop"]}},
    {"id": 14, "tree": {"type": 55, "params": ["pop"]}},
    {"id": 15, "tree": {"type": 55, "params": ["nothing"]}},
    {"id": 16, "tree": {"type": 56, "params": ["music/theme.mp3"]}},
    {"id": 17, "tree": {"type": 56, "params": [""]}},
    {"id": 18, "tree": {"type": 57, "params": [0]}},
    {"id": 19, "tree": {"type": 57, "params": [1]}},
    {"id": 20, "tree": {"type": 57, "params": [2]}},
    {"id": 21, "tree": {"type": 58, "params": [0, "main", "label", 0]}},
    {"id": 22, "tree": {"type": 58, "params": [1, "pop", "inner", 0]}},
    {"id": 23, "tree": {"type": 58, "params": [2, "main", "label", 0]}},
    {"id": 24, "tree": {"type": 58, "params": [1, "main", "label", 0]}},
    {"id": 25, "tree": {"type": 58, "params": [0, "main", "ghost", 0]}},
    {"id": 26, "tree": {"type": 60, "params": ["label", 0]}},
    {"id": 27, "tree": {"type": 60, "params": ["ghost", 0]}},
    {"id": 28, "tree": {"type": 61, "params": [0]}},
    {"id": 29, "tree": {"type": 61, "params": [1]}},
    {"id": 30, "tree": {"type": 61, "params": [3]}},
    {"id": 31, "tree": {"type": 0, "children": [{"type": 47}, {"type": 22, "params": [0.5]},
                                                {"type": 43, "params": [9]}]}},
    {"id": 32, "tree": {"type": 0, "children": [{"type": 48}, {"type": 43, "params": [9]}]}},
    {"id": 33, "tree": {"type": 0, "children": [{"type": 53}, {"type": 43, "params": [9]}]}},
    {"id": 34, "tree": {"type": 0, "children": [{"type": 54, "params": ["pop"]}, {"type": 22, "params": [0.5]},
                                                {"type": 43, "params": [9]}]}},
    {"id": 35, "tree": {"type": 0, "children": [{"type": 45, "params": ["main"]},
                                                {"type": 43, "params": [9]}]}}])";

class ActionCreaterCallTest : public ActionCreaterTest {
protected:
    void SetUp() override {
        ActionCreaterTest::SetUp();
        loadUI(kForms, kControls);
        load(kLibrary);
    }
    // Runs the form on each call and then looks it up, so the result is null if it did not open. A
    // test that needs the same form again should use getFormByName and not call this twice.
    UIBase* mainForm() {
        ui()->runWithFormByName("main", 0);
        return ui()->getFormByName<UIBase*>("main", 0);
    }
    // The root element bears the form's name, so that name serves as the first key. Returns null
    // when the form has no such element, which the removal test relies on.
    static UIBase* element(UIBase* form, const char* name) {
        return form->findChildByName(form->getFormName(), name);
    }
    // Runs the action on the node and lets the frame that steps it pass.
    static void fire(Node* node, int id) {
        // A failed assertion leaves only this helper; the calling test goes on. The single frame
        // is enough for actions that take no time, while a move or a wait needs further steps from
        // the caller. The node may be freed when this returns, if its action closed or removed it.
        ASSERT_NE(run(node, id), nullptr) << id;
        et::step(1);
    }
    // Answers from the weak token alone, so it works after the object itself is gone.
    static bool alive(const std::weak_ptr<void>& token) { return !token.expired(); }
};

TEST_F(ActionCreaterCallTest, TypeFortyThreeCallsTheCallbackOnlyWhileOneIsSet) {
    Node* node = addNode();
    fire(node, kCall7);  // no callback: nothing happens
    // Assigned after the prototype was built: read when the call runs.
    listen();
    fire(node, kCall7);
    EXPECT_EQ(calls, (std::vector<int>{7}));
    // Clearing the callback must silence the same prototype again. The list stays at one 7, which
    // shows that the call looks the callback up on each run and keeps no copy of it.
    creater()->actionCallback = nullptr;
    fire(node, kCall7);
    EXPECT_EQ(calls, (std::vector<int>{7}));
}

TEST_F(ActionCreaterCallTest, TypeFortyFourRunsAGameActionOnItsNode) {
    Node* node = addNode();
    fire(node, kRunMove);
    et::step(6);
    // The node starts at x 10, and kMove adds 1. The move takes 0.1 s, or 6 frames; with the one
    // inside fire() 7 have passed, so both the starting action and the move are finished.
    EXPECT_NEAR(node->getPosition().x, 11, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCreaterCallTest, MainFormTypesCloseAndShowFormsOfLayerZero) {
    // The reference keeps the form alive after it is closed, so that its parent can still be asked
    // for.
    const engine::RefPtr<UIBase> form(mainForm());
    ASSERT_NE(form.get(), nullptr);
    fire(addNode(), kShowMenu);
    UIBase* menu = ui()->getCurrentMainForm(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getFormName(), "menu");

    fire(addNode(), kCloseMain);
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_EQ(ui()->getFormByName<UIBase*>("main", 0), nullptr);
    // These types go by form name, not by the node that runs them. With "main" gone the second
    // close finds nothing, and it must not take the menu, now the current main form, instead.
    fire(addNode(), kCloseMain);  // nothing left to close
    EXPECT_EQ(menu->getParent(), ui()->getMainFormLayer());
}

// Opens "pop" with "other" above it, so that "the form of this node" and "the topmost form"
// differ. Each type is then fired from a widget inside a form and, where it matters, from a plain
// node, which has no form of its own.
TEST_F(ActionCreaterCallTest, PopUpTypesOpenCloseAndRunOutActions) {
    fire(addNode(), kPopUp);
    UIBase* pop = ui()->getTopPopUpForm();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getFormName(), "pop");
    UIBase* other = ui()->popUpFormByName("other", false);
    // kDelay as the out action lasts 1 s, so it can still be found by its tag after the frame that
    // fire() steps. An action without duration would be over by then.
    pop->setOutActionID(kDelay);
    other->setOutActionID(kDelay);

    // 48: the out action of the widget's own form, not of the topmost one.
    fire(element(pop, "box"), kOutOfNode);
    EXPECT_NE(pop->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_EQ(other->getActionByTag(UIBase::kOutActionTag), nullptr);
    // ...and on a node that is no widget, of the topmost form.
    fire(addNode(), kOutOfNode);
    EXPECT_NE(other->getActionByTag(UIBase::kOutActionTag), nullptr);
    // Both forms must be free of out actions before the next cases, or an action left from above
    // would be mistaken for one just started.
    pop->stopAllActions();
    other->stopAllActions();
    // A widget whose form is not on the stack reaches nothing.
    fire(element(mainForm(), "panel"), kOutOfNode);
    EXPECT_EQ(pop->getActionByTag(UIBase::kOutActionTag), nullptr);
    // 55 by name; an unknown name does nothing.
    fire(addNode(), kOutOfNothing);
    fire(addNode(), kOutOfPop);
    EXPECT_NE(pop->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_EQ(other->getActionByTag(UIBase::kOutActionTag), nullptr);

    // 47 on a widget closes its own form, below the top one.
    fire(element(pop, "box"), kClosePopOfNode);
    // `pop` must not be used after this close. The forms opened under that name below are new
    // ones, placed above "other".
    EXPECT_EQ(ui()->getPopUpStack(), (std::vector<UIBase*>{other}));
    // 47 on a node that is no widget closes the topmost form.
    ui()->popUpFormByName("pop", false);
    fire(addNode(), kClosePopOfNode);
    EXPECT_EQ(ui()->getPopUpStack(), (std::vector<UIBase*>{other}));
    // 54 by name.
    ui()->popUpFormByName("pop", false);
    fire(addNode(), kClosePop);
    EXPECT_EQ(ui()->getPopUpStack(), (std::vector<UIBase*>{other}));
    et::step(2);
    EXPECT_EQ(other->getParent(), ui()->getPopUpLayer());
}

// The values 0 and 1 switch user touch off and on. The value 2 is fired while touch is off, so a
// reading of "anything but 0 is on" would be caught. The last line checks no value: a plain node
// must simply get through it.
TEST_F(ActionCreaterCallTest, VisibilityAndUserTouchTypes) {
    Node* node = addNode();
    fire(node, kHide);
    EXPECT_FALSE(node->isVisible());
    fire(node, kShow);
    EXPECT_TRUE(node->isVisible());

    UIBase* panel = element(mainForm(), "panel");
    fire(panel, kTouchOff);
    EXPECT_FALSE(panel->getEnableUserTouch());
    fire(panel, kTouchOther);
    EXPECT_FALSE(panel->getEnableUserTouch()) << "values other than 0 and 1 change nothing";
    fire(panel, kTouchOn);
    EXPECT_TRUE(panel->getEnableUserTouch());
    fire(node, kTouchOff);  // no widget: nothing
}

TEST_F(ActionCreaterCallTest, SoundPlaysThroughTheSoundManagerOnlyFromAVisibleNode) {
    Node* node = addNode();
    fire(node, kSound);
    ASSERT_EQ(engine::AudioEngine::getPlayCount("sounds/tap.mp3"), 1);
    const std::vector<engine::AudioPlayInfo> plays = engine::AudioEngine::getPlays();
    // Asserted before the first entry is read, since indexing an empty list would be undefined.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FALSE(plays[0].loop);
    // The expected volume is the manager's sound volume alone; the 0.5 in the library entry does
    // not scale it.
    EXPECT_FLOAT_EQ(plays[0].volume, sound()->getSoundVolume()) << "volume 1 scaled by the sound volume";

    // The two conditions are tried one at a time: a hidden node while sound is allowed, then a
    // visible node while it is not. Neither may raise the play count above 1.
    node->setVisible(false);
    fire(node, kSound);
    node->setVisible(true);
    sound()->setSoundCanPlay(false);
    fire(node, kSound);
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/tap.mp3"), 1);
}

TEST_F(ActionCreaterCallTest, MusicStartsOnceAndAnEmptyNameStopsItFromAVisibleNodeOnly) {
    Node* node = addNode();
    fire(node, kMusic);
    // The id is kept to tell "still the same music" from "started again", and to ask for its state
    // after the manager has dropped it. An id of -1 means that no music is set.
    const int music = sound()->getMusicId();
    ASSERT_NE(music, -1);
    EXPECT_EQ(sound()->getMusicPath(), "music/theme.mp3");
    EXPECT_TRUE(engine::AudioEngine::isLoop(music));
    fire(node, kMusic);
    EXPECT_EQ(sound()->getMusicId(), music) << "the current music is not restarted";
    EXPECT_EQ(engine::AudioEngine::getPlayCount("music/theme.mp3"), 1);

    node->setVisible(false);
    fire(node, kStopMusic);
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::Playing);
    node->setVisible(true);
    fire(node, kStopMusic);
    EXPECT_EQ(sound()->getMusicId(), -1);
    // Error is what the audio engine reports here for the id of the stopped music.
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::Error);
}

// Both pop-ups come from the same form, so their inner elements start at the same place and one
// saved position serves for both. Every action fired here would move something by 1 if it hit, so
// a wrong match shows up as an offset.
TEST_F(ActionCreaterCallTest, ElementTypesRunGameActionsOnNamedElements) {
    UIBase* label = element(mainForm(), "label");
    const Vec2 labelAt = label->getPosition();
    UIBase* lower = ui()->popUpFormByName("pop", false);
    UIBase* upper = ui()->popUpFormByName("pop", false);
    const Vec2 innerAt = element(lower, "inner")->getPosition();
    Node* node = addNode();
    // Five actions, two hits: the label and the upper inner element each move by 1. kNowhere and
    // kNoForm also name the label, so a wrong match there would take it further than 1.
    for (int id : {kMainLabel, kUpperInner, kNowhere, kNoForm, kNoElement}) fire(node, id);
    et::step(10);
    EXPECT_NEAR(label->getPosition().x, labelAt.x + 1, 1e-4) << "58 with 0: the main form's element";
    EXPECT_NEAR(element(upper, "inner")->getPosition().x, innerAt.x + 1, 1e-4)
        << "58 with 1: the upper pop-up";
    // Compared exactly, because this element must not have moved at all.
    EXPECT_EQ(element(lower, "inner")->getPosition(), innerAt);

    // 60: a descendant of the widget running it; a plain node or an unknown
    // element reaches nothing.
    UIBase* panel = element(ui()->getFormByName<UIBase*>("main", 0), "panel");
    fire(panel, kChildLabel);
    fire(panel, kChildGhost);
    fire(node, kChildLabel);
    et::step(10);
    // One step more than before, not two: of the three actions only the one on the panel reaches
    // the label. The plain node ran the same action and has no descendants to search.
    EXPECT_NEAR(label->getPosition().x, labelAt.x + 2, 1e-4);
}

// The widget's form name is looked up on the pop-up stack first and among the main forms second.
// Switching touch off gives the form a touch hide layer, and the other form must be left without
// one.
TEST_F(ActionCreaterCallTest, TypeSixtyOneSwitchesTheTouchOfTheWidgetsFormPopUpFirst) {
    UIBase* main = mainForm();
    UIBase* pop = ui()->popUpFormByName("pop", false);
    fire(element(pop, "inner"), kFormTouchOff);
    EXPECT_NE(pop->getTouchHideLayer(), nullptr);
    EXPECT_EQ(main->getTouchHideLayer(), nullptr);
    fire(element(main, "label"), kFormTouchOff);
    EXPECT_NE(main->getTouchHideLayer(), nullptr) << "not on the stack: the main form of that name";
    fire(element(pop, "inner"), kFormTouchOther);
    fire(element(pop, "inner"), kFormTouchOn);
    et::step(1);
    EXPECT_TRUE(pop->isTouchEnable());
    EXPECT_FALSE(main->isTouchEnable());
    // Unlike types 47 and 48, this one does not fall back to the topmost form when the node is no
    // widget: main stays switched off.
    fire(addNode(), kFormTouchOn);  // no widget: nothing
    et::step(1);
    EXPECT_FALSE(main->isTouchEnable());
}

// --- closing the running node ------------------------------------------------------

TEST_F(ActionCreaterCallTest, APopUpClosingItselfStopsItsActionWhenItLeavesTheScene) {
    listen();
    UIBase* pop = ui()->popUpFormByName("pop", false);
    const std::weak_ptr<void> token = pop->lifeToken();
    // run() is used directly, for the form may not outlive the step; from here on only the token
    // and the manager are asked.
    ASSERT_NE(run(pop, kCloseSelfThenCall), nullptr);
    et::step(1);
    EXPECT_FALSE(ui()->isPopUpFormExit());
    et::step(60);
    EXPECT_FALSE(alive(token));
    EXPECT_TRUE(calls.empty());

    UIBase* again = ui()->popUpFormByName("pop", false);
    const std::weak_ptr<void> second = again->lifeToken();
    // The same from a child: the action runs on the box and closes, by name, the form that holds
    // it. 61 frames are the closing one plus the 60 that cover the wait.
    ASSERT_NE(run(element(again, "box"), kClosePopThenCall), nullptr);
    et::step(61);
    EXPECT_FALSE(alive(second));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionCreaterCallTest, AnEnterActionRunningTheOutActionOfItsOwnFormStopsWhereItIs) {
    listen();
    UIBase* pop = ui()->popUpFormByName("pop", false);
    // The enter action starts the form's out action and then makes a call. Starting the out action
    // has to stop the enter action, although it is the one being stepped at that moment.
    pop->setEnterActionID(kOutSelfThenCall);
    pop->setOutActionID(kDelay);
    pop->runEnterAction();
    et::step(2);
    EXPECT_EQ(pop->getActionByTag(UIBase::kEnterActionTag), nullptr);
    // The out action is the 1 s delay, so it is still running after two frames.
    EXPECT_NE(pop->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_TRUE(calls.empty()) << "the enter action was stopped inside its own step";
}

// Three cases of one rule: a plain node, an element of a form and a whole main form each go away
// through an action they run themselves. They must last until the step is over and be freed by the
// end of that frame, with no pointer to them left in the form or the manager.
TEST_F(ActionCreaterCallTest, NodesRemovedByTheirOwnActionAreFreedAfterTheStep) {
    listen();
    Node* node = addNode();
    const std::weak_ptr<void> token = node->lifeToken();
    ASSERT_NE(run(node, kRemoveThenCall), nullptr);
    et::step(1);
    EXPECT_FALSE(alive(token));

    UIBase* form = mainForm();
    UIBase* panel = element(form, "panel");
    const std::weak_ptr<void> panelToken = panel->lifeToken();
    fire(panel, kRemove);
    EXPECT_FALSE(alive(panelToken));
    EXPECT_EQ(element(form, "panel"), nullptr) << "the form's element list lost it too";
    // The label was a child of the panel and left with it. The root is not counted in this list,
    // so nothing remains.
    EXPECT_TRUE(form->getElements().empty());

    const std::weak_ptr<void> formToken = form->lifeToken();
    ASSERT_NE(run(form, kCloseMainThenCall), nullptr);
    et::step(1);
    EXPECT_FALSE(alive(formToken));
    EXPECT_EQ(ui()->getFormByName<UIBase*>("main", 0), nullptr);
    // Covers both sequences above. Each has its call right after the removal, so neither may
    // continue within the step that removed its node.
    EXPECT_TRUE(calls.empty());
    // The manager forgot the freed form: a new main form runs without it.
    ui()->runWithFormByName("menu", 0);
    ASSERT_NE(ui()->getCurrentMainForm(0), nullptr);
    EXPECT_EQ(ui()->getCurrentMainForm(0)->getFormName(), "menu");
}

}  // namespace
}  // namespace uicore_test
