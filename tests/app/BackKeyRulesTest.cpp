// The back-key rule of each scene, one table per scene, through the real key
// dispatch (a key release of code 6 through the GL view) and the UI manager's
// pop-up stack, on forms of every name the rules test.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/CoverScene.h"
#include "app/DailyChallengeScene.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "board/GuideManager.h"
#include "qorCore/ui/UIBase.h"
#include "tests/app/SceneFixture.h"

namespace scenetest {
namespace {

using Names = std::vector<std::string>;

// Untouchable keeps the form but switches its touches off; Missing takes it out of the UI
// manager's map, so a lookup by name no longer finds it.
enum class MainForm { Touchable, Untouchable, Missing };

// The tables fill this aggregate by position. The order of the fields is therefore part of each
// row, and two neighbouring bools that change places would still compile.
struct BackCase {
    const char* what;
    int state;               // the scene's game state
    Names open;              // pop-ups opened before the key, bottom first
    // Has no effect when `open` is empty, as there is no top form to change.
    bool topUntouchable;     // the top pop-up stops taking touches first
    bool guideCompleted;     // the board's guided first game
    MainForm mainForm;       // the scene's main form in layer 0
    int key;                 // the released key's code
    Names atOnce;            // the pop-up stack right after the key
    // Differs from `atOnce` when a form leaves by its out action: it is still on the stack right
    // after the key and gone once the action has ended.
    Names later;             // ... and once 30 frames have run
    bool topLeaves;          // the top pop-up of `open` runs its out action
    // Like `topLeaves`, this is not compared when `open` is empty, so the value in such a row has
    // no meaning.
    bool topTouchableAfter;  // the top pop-up of `open` takes touches after the key
    int quits;               // onQuit calls reaching the stand-in
};

// GoogleTest finds this operator through the namespace of BackCase and prints the row's text for a
// failed case instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const BackCase& c) { return out << c.what; }

constexpr int kBack = engine::EventKeyboard::KEY_BACK;
constexpr int kOtherKey = 7;
constexpr MainForm kMain = MainForm::Touchable;

// A form that stays: nothing happens to the stack or the form.
BackCase stays(const char* what, int state, Names open, bool untouchable = false) {
    // The same list serves as the start, the stack at once and the stack later. The form's touch
    // state is expected unchanged, so an untouchable form must still be untouchable after the key.
    return {what, state, open, untouchable, true, kMain, kBack, open, open, false, !untouchable, 0};
}

class BackKeyRule : public SceneTest, public ::testing::WithParamInterface<BackCase> {};

// Builds the situation of one row, releases the key once, and looks twice: at once, and after 30
// frames. The first look tells a form that closes immediately from one that plays its out action;
// the second shows where the stack settles.
TEST_P(BackKeyRule, ActsOnThePopUpStackByTheTopFormsName) {
    const BackCase& c = GetParam();
    // Done before the scene is entered, so the scene already starts with the guide completed.
    if (c.guideCompleted) kx::SingletonT<GuideManager>::getInstance()->skip();
    engine::Scene* scene = enterScene(c.state);
    ASSERT_NE(scene, nullptr);
    kx::UIBase* main = ui()->getCurrentMainForm(0);
    ASSERT_NE(main, nullptr) << "every scene's main form is in the test data";
    if (c.mainForm == MainForm::Untouchable) main->setTouchEnable(false);
    // Takes the name from the form itself, so the same line works for whichever main form the
    // scene has.
    if (c.mainForm == MainForm::Missing) ui()->removeExistFormFromMapByName(main->getFormName(), 0);

    // Holds a reference because some rules close the form at once, and its touch state is still
    // read after that.
    engine::RefPtr<kx::UIBase> top;
    for (const std::string& name : c.open) top = ui()->popUpFormByName(name, false);
    if (!c.open.empty()) {
        // A name that has no form data would give null here, and the row would then test nothing.
        ASSERT_NE(top.get(), nullptr);
        if (c.topUntouchable) top->setTouchEnable(false);
    }
    et::step(1);
    // Confirms the starting stack before the key, so a later difference is the key's doing.
    ASSERT_EQ(popUps(), c.open);
    // The out action runs on the child "tb1" and not on the form itself, so that child is looked
    // up now, while the form is certainly open.
    kx::UIBase* bar = top ? top->findChildByName(top->getFormName(), "tb1") : nullptr;

    et::keyRelease(c.key);
    EXPECT_EQ(popUps(), c.atOnce) << "right after the key";
    if (top) {
        ASSERT_NE(bar, nullptr);
        // Both ways of closing empty the stack in the end; a running action with this tag is what
        // separates them.
        EXPECT_EQ(bar->getActionByTag(kx::UIBase::kOutActionTag) != nullptr, c.topLeaves) << "out action";
        // The cover rule leaves the touches of a leaving form on, while the game rule turns them
        // off to shut out further presses.
        EXPECT_EQ(top->isTouchEnable(), c.topTouchableAfter);
    }
    et::step(30);
    EXPECT_EQ(popUps(), c.later) << "30 frames later";
    EXPECT_EQ(javaCalls("onQuit()"), c.quits);
    // No rule switches the scene by itself; the forms and the platform call are the only effects.
    EXPECT_EQ(running(), scene);
    expectNoWarnings();
}

// On the cover, leaving by the out action is the default. The exceptions are an empty stack, which
// opens the quit prompt, "video", which stays, and "rank", which empties the whole stack:
// {"option", "rank"} becomes {} right after the key, although "option" lay below. Touch state
// plays no part, so an untouchable form leaves too.
INSTANTIATE_TEST_SUITE_P(
    CoverRule, BackKeyRule,
    ::testing::Values(
        BackCase{"nothing open: the quit prompt",
                 2,
                 {},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"gameexit"},
                 {"gameexit"},
                 false,
                 true,
                 0},
        stays("the video form waits for its video", 2, {"video"}),
        BackCase{"rank on top closes every form at once",
                 2,
                 {"option", "rank"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {},
                 {},
                 false,
                 true,
                 0},
        BackCase{"any other top form leaves by its out action",
                 2,
                 {"option"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"option"},
                 {},
                 true,
                 true,
                 0},
        BackCase{"the quit prompt itself leaves the same way",
                 2,
                 {"gameexit"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"gameexit"},
                 {},
                 true,
                 true,
                 0},
        BackCase{"a form that takes no touches still leaves",
                 2,
                 {"option"},
                 true,
                 true,
                 kMain,
                 kBack,
                 {"option"},
                 {},
                 true,
                 false,
                 0},
        BackCase{"only the top form leaves",
                 2,
                 {"option", "gameexit"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"option", "gameexit"},
                 {"option"},
                 true,
                 true,
                 0},
        BackCase{"other keys do nothing", 2, {}, false, true, kMain, kOtherKey, {}, {}, false, true, 0}));

// In the game scene the touch state is checked before the name, which is why an untouchable
// "mrtz_list" stays although it otherwise closes at once. With nothing open, the platform's quit
// call needs a completed guide and a main form that is present and takes touches. One row meets
// these conditions and expects one call; the three after it break one condition each and expect
// none.
INSTANTIATE_TEST_SUITE_P(
    GameRule, BackKeyRule,
    ::testing::Values(
        stays("lose stays", 4, {"lose"}), stays("lose_new stays", 4, {"lose_new"}),
        stays("video stays", 4, {"video"}), stays("daily stays", 4, {"daily"}),
        stays("daily_vip stays", 4, {"daily_vip"}), stays("gift_bt stays", 4, {"gift_bt"}),
        stays("mrtz_gift stays", 4, {"mrtz_gift"}),
        BackCase{"mrtz asks whether to leave the challenge",
                 4,
                 {"mrtz"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"mrtz", "mrtz_quit"},
                 {"mrtz", "mrtz_quit"},
                 false,
                 true,
                 0},
        BackCase{"cover asks whether to quit",
                 4,
                 {"cover"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"cover", "gameexit"},
                 {"cover", "gameexit"},
                 false,
                 true,
                 0},
        BackCase{"mrtz_list closes at once",
                 4,
                 {"option", "mrtz_list"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"option"},
                 {"option"},
                 false,
                 true,
                 0},
        BackCase{
            "mrtz_quit closes at once", 4, {"mrtz_quit"}, false, true, kMain, kBack, {}, {}, false, true, 0},
        BackCase{"mrtz_guide closes at once",
                 4,
                 {"mrtz_guide"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {},
                 {},
                 false,
                 true,
                 0},
        BackCase{"any other form leaves and stops taking touches",
                 4,
                 {"option"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"option"},
                 {},
                 true,
                 false,
                 0},
        stays("a top form that takes no touches is left alone", 4, {"option"}, true),
        stays("an untouchable mrtz_list is left alone too", 4, {"mrtz_list"}, true),
        BackCase{"nothing open, guide completed: the platform's quit flow",
                 4,
                 {},
                 false,
                 true,
                 kMain,
                 kBack,
                 {},
                 {},
                 false,
                 true,
                 1},
        BackCase{"nothing open, guide not completed: nothing",
                 4,
                 {},
                 false,
                 false,
                 kMain,
                 kBack,
                 {},
                 {},
                 false,
                 true,
                 0},
        BackCase{"nothing open, the main form takes no touches: nothing",
                 4,
                 {},
                 false,
                 true,
                 MainForm::Untouchable,
                 kBack,
                 {},
                 {},
                 false,
                 true,
                 0},
        BackCase{"nothing open, no main form \"battle\": nothing",
                 4,
                 {},
                 false,
                 true,
                 MainForm::Missing,
                 kBack,
                 {},
                 {},
                 false,
                 true,
                 0},
        BackCase{"other keys go to the developer panel's hook, which does nothing",
                 4,
                 {"option"},
                 false,
                 true,
                 kMain,
                 kOtherKey,
                 {"option"},
                 {"option"},
                 false,
                 true,
                 0}));

// The default is the reverse of the game scene's: a form without a rule of its own stays, as
// "option" shows, where there it would leave. The three names that close do so at once and without
// an out action, and closing "mrtz_quit" uncovers "mrtz_list" instead of emptying the stack. The
// touch check applies here as well.
INSTANTIATE_TEST_SUITE_P(
    ChallengeRule, BackKeyRule,
    ::testing::Values(
        BackCase{"nothing open: the leave prompt",
                 6,
                 {},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"mrtz_quit"},
                 {"mrtz_quit"},
                 false,
                 true,
                 0},
        BackCase{"mrtz_guide closes at once",
                 6,
                 {"mrtz_guide"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {},
                 {},
                 false,
                 true,
                 0},
        BackCase{
            "mrtz_list closes at once", 6, {"mrtz_list"}, false, true, kMain, kBack, {}, {}, false, true, 0},
        BackCase{"mrtz_quit closes at once",
                 6,
                 {"mrtz_list", "mrtz_quit"},
                 false,
                 true,
                 kMain,
                 kBack,
                 {"mrtz_list"},
                 {"mrtz_list"},
                 false,
                 true,
                 0},
        stays("mrtz_gift stays", 6, {"mrtz_gift"}), stays("any other form stays", 6, {"option"}),
        stays("a top form that takes no touches is left alone", 6, {"mrtz_list"}, true),
        BackCase{"other keys do nothing", 6, {}, false, true, kMain, kOtherKey, {}, {}, false, true, 0}));

// This scene has no reaction to the key, neither with an empty stack nor with a form open.
INSTANTIATE_TEST_SUITE_P(
    MapScene, BackKeyRule,
    ::testing::Values(
        BackCase{"nothing open: nothing", 3, {}, false, true, kMain, kBack, {}, {}, false, true, 0},
        stays("a pop-up stays", 3, {"option"})));

// Repeated presses: the cover rule has no touch gate, but each press stops
// the running out action before starting it again, so one form leaves; the
// game rule's gate leaves the second press nothing to do.
struct RepeatCase {
    const char* what;
    int state;
    // The stack after the last press and 30 more frames.
    Names later;
};
std::ostream& operator<<(std::ostream& out, const RepeatCase& c) { return out << c.what; }

class RepeatedBack : public SceneTest, public ::testing::WithParamInterface<RepeatCase> {};

// "lose" lies under "option", so a press too many shows: on the cover it would send "lose" away as
// well, and the stack would end empty instead of holding {"lose"}.
TEST_P(RepeatedBack, ThreePressesOnAPopUpCloseOneForm) {
    const RepeatCase& c = GetParam();
    ASSERT_NE(enterScene(c.state), nullptr);
    ui()->popUpFormByName("lose", false);
    kx::UIBase* top = ui()->popUpFormByName("option", false);
    ASSERT_NE(top, nullptr);
    // The action is watched on this child, the part of the form that the out action moves.
    kx::UIBase* bar = top->findChildByName("option", "tb1");
    ASSERT_NE(bar, nullptr);
    et::step(1);
    // The presses come two frames apart, well inside the out action. In the game scene the first
    // press starts it and the next two are ignored, so at the third press the same action is still
    // running after 4 frames. On the cover it starts afresh each time.
    for (int press = 0; press < 3; ++press) {
        pressBack();
        EXPECT_NE(bar->getActionByTag(kx::UIBase::kOutActionTag), nullptr) << "press " << press;
        et::step(2);
    }
    // Counted from the last press, the action has 2 + 30 frames to finish, which is enough even
    // when that press restarted it.
    et::step(30);
    EXPECT_EQ(popUps(), c.later);
    expectNoWarnings();
}

// Both scenes end with the same stack but for different reasons, so a change to either rule is
// caught by its own row.
INSTANTIATE_TEST_SUITE_P(
    Scenes, RepeatedBack,
    ::testing::Values(RepeatCase{"cover: each press restarts the one out action", 2, {"lose"}},
                      RepeatCase{"game: the leaving form takes no more presses", 4, {"lose"}}));

}  // namespace
}  // namespace scenetest
