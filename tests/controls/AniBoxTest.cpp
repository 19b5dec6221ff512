// The animation box: its anchor table, play modes, mask, tap and modal
// areas under real touches, restarts, form-ready placement and the common
// helpers that reach its player.
#include <memory>

#include "app/CommonTools.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/UIAniBox.h"
#include "tests/controls/AniBoxFixture.h"

namespace controls_test {
namespace {

using kx::AniPlayer;
using kx::UIAniBox;

// Values: anchor, enter, out, mask colour, touch mode, outside action, play
// mode, whole-screen mask, language pictures.
const char* kForms = R"([
  {"name": "a", "elements": [
    {"name": "a", "rect": [0, 0, 720, 1280]},
    {"name": "m0", "z": 2, "rect": [100, 100, 200, 100], "ani1": [0, 0, -1], "ani2": [1, 0, -1]},
    {"name": "m1", "rect": [100, 100, 200, 100], "ani1": [0, 0, -1], "ani2": [1, 0, -1]},
    {"name": "m2", "rect": [100, 100, 200, 100], "ani1": [0, 0, -1], "ani2": [1, 0, -1]},
    {"name": "m3", "rect": [100, 100, 200, 100], "ani1": [0, 0, -1], "ani2": [1, 0, -1]},
    {"name": "frozen", "rect": [100, 100, 200, 100], "ani1": [0, 0, 3], "scale": [150, 50]},
    {"name": "holder", "rect": [100, 200, 400, 400]},
    {"name": "kid", "father": "holder", "rect": [150, 300, 100, 60], "ani1": [0, 0, -1]},
    {"name": "short", "rect": [0, 0, 720, 100]},
    {"name": "bare", "rect": [0, 0, 40, 40], "hidden": 1}]},
  {"name": "t", "elements": [
    {"name": "t", "rect": [0, 0, 720, 1280]},
    {"name": "ghost", "rect": [0, 0, 100, 100], "ani1": [2, 0, -1]}]},
  {"name": "m", "elements": [
    {"name": "m", "rect": [0, 0, 720, 1280]},
    {"name": "modal", "rect": [200, 400, 320, 480], "ani1": [0, 1, -1]}]},
  {"name": "r", "elements": [
    {"name": "r", "rect": [0, 0, 720, 1280]},
    {"name": "ready", "rect": [100, 200, 200, 100], "adapt": 1, "ani1": [0, 0, -1]},
    {"name": "stretch", "rect": [100, 200, 200, 100], "adapt": 2, "scale": [50, 100], "ani1": [0, 0, -1]}]}
])";
// Values follow the slot order and may stop early: "short" and "modal" give seven, "bare" three.
// The mask colour is a decimal ARGB number, so 2164195328 is 0x80FF0000, red at half opacity, and
// 4278255360 is 0xFF00FF00, opaque green; 0 asks for no mask. An action of -1 means none, while 0
// is a real action. The digit in m0 to m3 is the play mode, which a test reads back from the name.
const char* kControls = R"([
  {"name": "a", "controls": [
    {"element": "m0", "type": "T0", "values": [0, 3, 4, 0, 0, -1, 0, 0, 1]},
    {"element": "m1", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 1, 0, 0]},
    {"element": "m2", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 2, 0, 0]},
    {"element": "m3", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 3, 0, 0]},
    {"element": "frozen", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 0, 0, 0]},
    {"element": "holder", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 0, 0, 0]},
    {"element": "kid", "type": "T0", "values": [0, -1, -1, 4278255360, 0, -1, 0, 0, 0]},
    {"element": "short", "type": "T0", "values": [0, -1, -1, 2164195328, 0, -1, 0]},
    {"element": "bare", "type": "T0", "values": [0, -1, -1]}]},
  {"name": "t", "controls": [
    {"element": "ghost", "type": "T0", "values": [0, -1, -1, 2164195328, 1, -1, 0, 0, 0]}]},
  {"name": "m", "controls": [
    {"element": "modal", "type": "T0", "values": [0, -1, -1, 2147483648, 2, 0, 0]}]},
  {"name": "r", "controls": [
    {"element": "ready", "type": "T0", "values": [4, -1, -1, 4278190080, 0, -1, 0, 0, 0]},
    {"element": "stretch", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 0, 0, 0]}]}
])";

// Every test starts from freshly loaded records and shows the one form it needs. Pointers to boxes
// are borrowed from that form and last only as long as the box stays in it.
class AniBoxTest : public ControlsTest {
protected:
    // The base goes first: it starts the UI system and writes the clips and scene classes that the
    // animation table's stems refer to.
    void SetUp() override {
        ControlsTest::SetUp();
        load(kForms, kControls);
    }
    // Null stands for a missing form, a missing element or an element that is no animation box, so
    // a test can pass the result of show straight in.
    UIAniBox* box(UIBase* form, const char* name) {
        return form ? dynamic_cast<UIAniBox*>(form->findChildByName(form->getFormName(), name)) : nullptr;
    }
    // Both callbacks write to one list, which shows the order of the events as well as their
    // number.
    void watch(UIBase* b) {
        b->setTouchEnterCallback([this](UIBase*) { seen.push_back("enter"); });
        b->setTouchEndCallback([this](UIBase*) { seen.push_back("end"); });
    }
    // The player that runs the clip, inside the box's AniPlayer, or null when the box has none.
    // Tests ask for it again after a switch of animation and do not rely on an older pointer.
    static kx::BaseAniPlayer* inner(UIAniBox* b) {
        return b && b->getAniPlayer() ? b->getAniPlayer()->getPlayer() : nullptr;
    }
    std::vector<std::string> seen;
};

TEST_F(AniBoxTest, TheDefaultCreatorOfTypeZeroBuildsTheBoxFromItsSlotsAndBlock) {
    UIBase* form = show("a");
    UIAniBox* m0 = box(form, "m0");
    ASSERT_NE(m0, nullptr);
    EXPECT_EQ(m0->getLocalZOrder(), 2);
    EXPECT_EQ(m0->getEnterActionID(), 3);
    EXPECT_EQ(m0->getOutActionID(), 4);
    EXPECT_TRUE(m0->isLanguagePictures());
    EXPECT_EQ(m0->getMask(), nullptr);  // colour 0
    // Touch mode 0 registers no listener at all, so such a box cannot take touches from what lies
    // beneath it.
    EXPECT_EQ(m0->getTouchListener(), nullptr);
    ASSERT_NE(inner(m0), nullptr);
    EXPECT_TRUE(inner(m0)->isPauseWhenParentHidden());
    EXPECT_TRUE(static_cast<bool>(inner(m0)->getI18nFunc()));
    // The last value decides: m0 gives 1 and m1 gives 0.
    EXPECT_FALSE(static_cast<bool>(inner(box(form, "m1"))->getI18nFunc()));
    // The ids: class of the stem, the block's action, sequence 0, looping.
    const kx::AnimationID main = m0->getAnimationIdByEditorAniId(UIAniBox::kMainAni);
    EXPECT_EQ(main.classId, 0);
    EXPECT_EQ(main.actionId, 0);
    EXPECT_EQ(main.sequenceId, 0);
    EXPECT_EQ(m0->getAnimationIdByEditorAniId(UIAniBox::kSecondAni).classId, 1);
    // The block of m0 has no third animation, so that id stays unset at -1. The second one names
    // class 1, "idle".
    EXPECT_EQ(m0->getAnimationIdByEditorAniId(UIAniBox::kThirdAni).classId, -1);
    // An id number with no animation behind it also gives an unset result.
    EXPECT_EQ(m0->getAnimationIdByEditorAniId(static_cast<UIAniBox::EditorAniID>(7)).actionId, -1);
    // Fewer than 8 values: the mask covers the whole screen, about its centre.
    UIAniBox* shortBox = box(form, "short");
    ASSERT_NE(shortBox->getMask(), nullptr);
    EXPECT_TRUE(shortBox->isWholeScreenMask());
    EXPECT_FLOAT_EQ(shortBox->getMask()->getScaleX(), UIAniBox::kMaskFullScale);
    EXPECT_FLOAT_EQ(shortBox->getMask()->getAnchorPoint().x, 0.5f);
    // The top byte of 0x80FF0000 becomes the opacity and the other three the colour.
    EXPECT_EQ(shortBox->getMask()->getOpacity(), 0x80);
    EXPECT_EQ(shortBox->getMask()->getColor(), engine::Color3B(0xFF, 0, 0));
    // A negative order keeps the mask beneath siblings of order 0 and above.
    EXPECT_EQ(shortBox->getMask()->getLocalZOrder(), -1);
    // A mask as wide as the design screen stretches across; its height covers the block.
    UIAniBox* bare = box(form, "bare");
    EXPECT_FALSE(bare->isVisible());
    // The block names no animation, so there is no player and, below, no program state to hand
    // out.
    EXPECT_EQ(bare->getAniPlayer(), nullptr);
    EXPECT_EQ(bare->getBaseGLProgramState(), nullptr);
}

// Box position from the block's centre, player and mask offsets, in block
// widths and heights (y upward).
struct AnchorRow {
    // The number is cast to UIBase::UIAnchorType.
    int type;
    float bx, by, px, py, mx, my;
};
// In every row the box and player offsets add up to (0, 0), and the box and mask offsets to (-0.5,
// -0.5). So whichever anchor is chosen, the picture stays at the block's centre and the mask
// starts at its bottom-left corner; only the box's own origin moves. A new row has to keep both
// sums.
const AnchorRow kAnchors[] = {
    {0, 0, 0, 0, 0, -0.5f, -0.5f},        {1, -0.5f, 0.5f, 0.5f, -0.5f, 0, -1},
    {2, -0.5f, -0.5f, 0.5f, 0.5f, 0, 0},  {3, 0.5f, 0.5f, -0.5f, -0.5f, -1, -1},
    {4, 0.5f, -0.5f, -0.5f, 0.5f, -1, 0}, {5, 0, 0.5f, 0, -0.5f, -0.5f, -1},
    {6, 0, -0.5f, 0, 0.5f, -0.5f, 0},     {7, -0.5f, 0, 0.5f, 0, 0, -0.5f},
    {8, 0.5f, 0, -0.5f, 0, -1, -0.5f},    {11, 0, 0, 0, 0, -0.5f, -0.5f},
};

TEST_F(AniBoxTest, AnchorTableWithAndWithoutAFatherBlock) {
    // Alone: the block's own frame, (150, 300, 100, 60) centred at (200, 950).
    UIAniBox* alone = ui()->createUIControlByName<UIAniBox*>("a", "kid", false);
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(alone->getMask(), nullptr);
    UIBase* form = show("a");
    UIAniBox* kid = box(form, "kid");
    ASSERT_NE(kid, nullptr);
    ASSERT_EQ(kid->getParent(), box(form, "holder"));
    // In the holder (100, 200, 400, 400): the centre relative to the holder's
    // block centre (300, 880) is (-100, 70).
    const struct {
        const char* name;
        UIAniBox* box;
        engine::Vec2 centre;
    } cases[] = {{"alone", alone, engine::Vec2(200, 950)}, {"in holder", kid, engine::Vec2(-100, 70)}};
    const float w = 100, h = 60;
    for (const auto& c : cases) {
        for (const AnchorRow& row : kAnchors) {
            SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(row.type));
            // The anchors are set one after another on the same box, so each must be worked out
            // from the block and not from the last position. For type 4 the lone box goes to (200
            // + 50, 950 - 30) = (250, 920), its player to (-50, 30) and its mask to (-100, 0).
            c.box->setAnchorType(static_cast<UIBase::UIAnchorType>(row.type));
            EXPECT_FLOAT_EQ(c.box->getPositionX(), c.centre.x + row.bx * w);
            EXPECT_FLOAT_EQ(c.box->getPositionY(), c.centre.y + row.by * h);
            // The saved position has to follow each change of anchor.
            EXPECT_EQ(c.box->getSavedPosition(), c.box->getPosition());
            EXPECT_FLOAT_EQ(c.box->getAniPlayer()->getPositionX(), row.px * w);
            EXPECT_FLOAT_EQ(c.box->getAniPlayer()->getPositionY(), row.py * h);
            EXPECT_FLOAT_EQ(c.box->getMask()->getPositionX(), row.mx * w);
            EXPECT_FLOAT_EQ(c.box->getMask()->getPositionY(), row.my * h);
            // The mask picture is 4 units square, so scales of 25 and 15 stretch it over the 100 x
            // 60 block.
            EXPECT_FLOAT_EQ(c.box->getMask()->getScaleX(), w / 4);
            EXPECT_FLOAT_EQ(c.box->getMask()->getScaleY(), h / 4);
            EXPECT_EQ(c.box->getContentSize(), engine::Size(w, h));
        }
    }
}

TEST_F(AniBoxTest, PlayModesZeroToThree) {
    UIBase* form = show("a");
    const struct {
        const char* name;
        int classAfter;
        kx::AniPlayState stateAfter;
        bool over;
    } rows[] = {
        {"m0", 0, kx::AniPlayStateLoop, false},  // loops on
        {"m1", 0, kx::AniPlayStateOnce, true},   // stops on its last frame
        {"m2", 1, kx::AniPlayStateLoop, false},  // the second animation loops
        {"m3", 1, kx::AniPlayStateOnce, true},   // the second animation plays once
    };
    // The second character of the name is the mode, so 'm2' must report 2.
    for (const auto& row : rows) EXPECT_EQ(box(form, row.name)->getPlayMode(), row.name[1] - '0');
    // The walk lasts 8 ticks and the idle 4. Forty frames are enough for the walk to end, the
    // switch to happen and, in m3, the idle to end as well.
    et::step(40);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kx::BaseAniPlayer* p = inner(box(form, row.name));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getClassID(), row.classAfter);
        EXPECT_EQ(p->getPlayState(), row.stateAfter);
        EXPECT_EQ(p->isPlayOver(), row.over);
        if (std::string(row.name) == "m1") {
            // The walk has sequences 0 to 3, so a clip played once must rest on 3 and not jump
            // back to 0.
            EXPECT_EQ(p->getSequenceID(), 3);
        }
    }
    // The switch clears the play-over function: the second animation's end
    // switches nothing again.
    EXPECT_FALSE(static_cast<bool>(inner(box(form, "m3"))->getPlayOverFunction()));
}

TEST_F(AniBoxTest, TheIntroSwitchesOnlyInTheFrameAfterItEnds) {
    UIBase* form = show("a");
    kx::BaseAniPlayer* p = inner(box(form, "m2"));
    int frames = 0;
    // Steps one frame at a time to catch the very frame in which the intro ends. The limit of 60
    // keeps an intro that never ends from hanging the test; the assertion after the loop then
    // fails.
    while (!p->isPlayOver() && frames < 60) {
        et::step(1);
        ++frames;
    }
    ASSERT_TRUE(p->isPlayOver());
    EXPECT_EQ(p->getClassID(), 0);  // the switch waits a frame
    // Leaves room beyond the one frame that the switch waits.
    et::step(3);
    EXPECT_EQ(inner(box(form, "m2"))->getClassID(), 1);
}

TEST_F(AniBoxTest, ABoxDestroyedBeforeItsIntroEndsSwitchesNothing) {
    UIBase* form = show("a");
    UIAniBox* m2 = box(form, "m2");
    // Holds the player alive after its box has gone; without this reference it could be destroyed
    // along with the box.
    const engine::RefPtr<AniPlayer> player(m2->getAniPlayer());
    // Expires when the box is destroyed. This lets the test prove that the box is really gone and
    // not just detached, and m2 must not be used after that.
    const std::weak_ptr<void> alive = m2->lifeToken();
    et::step(2);
    m2->removeFromParent();
    ASSERT_TRUE(alive.expired());
    // The player plays its intro to the end without the box.
    player->removeFromParent();
    // Under the running scene the player goes on being updated, so its intro can reach its end.
    scene->addChild(player.get());
    et::step(40);
    ASSERT_TRUE(player->getPlayer()->isPlayOver());
    // Class 0 is still the walk. With the box alive, mode 2 would have moved on to class 1.
    EXPECT_EQ(player->getPlayer()->getClassID(), 0);
}

TEST_F(AniBoxTest, HidingAndShowingRestartsTheAnimationWhichPausesWhileHidden) {
    UIBase* form = show("a");
    UIAniBox* m0 = box(form, "m0");
    et::step(5);
    const int running = inner(m0)->getSequenceID();
    // The walk must have left sequence 0, or a restart could not be told from a plain resume.
    ASSERT_GT(running, 0);
    m0->setVisible(false);
    EXPECT_FALSE(m0->getAniPlayer()->isVisible());
    et::step(4);
    // Four frames passed while hidden and the sequence did not move.
    EXPECT_EQ(inner(m0)->getSequenceID(), running);
    m0->setVisible(true);
    EXPECT_TRUE(m0->getAniPlayer()->isVisible());
    // The restart happens inside setVisible, with no frame needed.
    EXPECT_EQ(inner(m0)->getSequenceID(), 0);
    // Moves the walk off its first sequence again, so that keeping the place and restarting give
    // different numbers below.
    et::step(5);
    m0->setRestartWhenShown(false);
    const int before = inner(m0)->getSequenceID();
    m0->setVisible(false);
    m0->setVisible(true);
    EXPECT_EQ(inner(m0)->getSequenceID(), before);
}

TEST_F(AniBoxTest, AFrozenFrameStaysOnThatFrameWithTheBlockScale) {
    UIBase* form = show("a");
    UIAniBox* frozen = box(form, "frozen");
    ASSERT_NE(inner(frozen), nullptr);
    // Long enough for a running walk to have moved through its sequences. The block's third
    // animation value is 3, which freezes that sequence where -1 would loop.
    et::step(20);
    EXPECT_EQ(inner(frozen)->getPlayState(), kx::AniPlayStateFrozen);
    EXPECT_EQ(inner(frozen)->getSequenceID(), 3);
    // The block's scale is in percent: 150 and 50 give 1.5 and 0.5.
    EXPECT_FLOAT_EQ(frozen->getAniPlayer()->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(frozen->getAniPlayer()->getScaleY(), 0.5f);
}

TEST_F(AniBoxTest, AnUnknownStemGivesNoPlayerButKeepsMaskAndTapArea) {
    // Counts the touches that the box lets through, so a claimed touch and a refused one can be
    // told apart.
    listenBeneath();
    UIBase* form = show("t");
    UIAniBox* ghost = box(form, "ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getAniPlayer(), nullptr);
    ASSERT_NE(ghost->getMask(), nullptr);
    // The whole-screen value is 0 here, while "short", which leaves it out, gets the full mask.
    EXPECT_FALSE(ghost->isWholeScreenMask());
    EXPECT_EQ(ghost->getBoxTouchMode(), UIAniBox::kTouchTapArea);
    EXPECT_TRUE(ghost->isSwallowTouches());
    watch(ghost);
    et::tap(at(50, 50));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
    // The tap went to the box and was swallowed, so the listener beneath never saw it.
    EXPECT_EQ(beneathTouches, 0);
    et::tap(at(300, 600));  // outside: not claimed
    EXPECT_EQ(beneathTouches, 1);
    seen.clear();
    et::touchDown(at(50, 50));
    et::touchUp(at(300, 600));  // ends outside: no end callback
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    // Refusals: hidden (itself or its form), transparent, user touch off,
    // a touch-group bit the manager lacks.
    const struct {
        const char* name;
        // Called with true it sets up one reason to refuse, and with false it takes that reason
        // away, so the rows do not build on each other.
        std::function<void(bool)> refuse;
    } rows[] = {
        {"hidden", [ghost](bool on) { ghost->setVisible(!on); }},
        {"form hidden", [form](bool on) { form->setVisible(!on); }},
        {"transparent", [ghost](bool on) { ghost->setOpacity(on ? 0 : 255); }},
        {"user touch off", [ghost](bool on) { ghost->setEnableUserTouch(!on); }},
        {"touch mask", [ghost](bool on) { ghost->setTouchMask(on ? 8 : 1); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier taps have already reached the listener, so each row compares with the count at
        // its own start.
        const int before = beneathTouches;
        row.refuse(true);
        et::tap(at(50, 50));
        // A refused touch is not lost: it goes on to the listener beneath exactly once.
        EXPECT_EQ(beneathTouches, before + 1);
        row.refuse(false);
    }
}

TEST_F(AniBoxTest, TheModalBoxTakesEveryTouchAndRunsItsActionOnlyOutside) {
    listenBeneath();
    UIBase* form = show("m");
    UIAniBox* modal = box(form, "modal");
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getOutsideActionID(), 0);
    watch(modal);
    // The block spans 200 to 520 across and 400 to 880 down, so this is its centre.
    et::tap(at(360, 640));  // inside its block
    EXPECT_EQ(modal->getNumberOfRunningActions(), 0u);
    et::tap(at(10, 10));  // outside: action 0 (1 s) runs on the box
    EXPECT_EQ(modal->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(beneathTouches, 0);
    // Both taps report enter and end, so the callbacks alone do not tell inside from outside; only
    // the action does.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end", "enter", "end"}));
    // A modal box in a hidden form lets the screen through.
    form->setVisible(false);
    et::tap(at(10, 10));
    EXPECT_EQ(beneathTouches, 1);
    // Still the four entries from before, so the hidden box reported nothing.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(AniBoxTest, FormReadyPlacesABoxAtTheScaledBlocksPointOfItsAnchor) {
    // Set before the form is shown, because the placement is read right after that with no frame
    // in between. The factors stay in the shared UI manager until the fixture's TearDown sets them
    // back to 1.
    ui()->setScreenFactors(engine::Vec2(1.5f, 2.0f));
    UIBase* form = show("r");
    UIAniBox* ready = box(form, "ready");
    ASSERT_NE(ready, nullptr);
    // (100, 200, 200, 100) scaled to (150, 400, 300, 200); anchor 4 is the
    // bottom-right corner (450, 1280 - 600), in the form's space.
    const engine::Vec2 world = form->convertToWorldSpace(ready->getPosition());
    EXPECT_FLOAT_EQ(world.x, 450);
    EXPECT_FLOAT_EQ(world.y, 680);
    EXPECT_EQ(ready->getSavedPosition(), ready->getPosition());
    EXPECT_EQ(ready->getBlockRect(), engine::Rect(150, 400, 300, 200));
    // The player at the scaled block's centre, the mask over the scaled block.
    EXPECT_EQ(ready->getAniPlayer()->getPosition(), engine::Vec2(-150, 100));
    EXPECT_EQ(ready->getMask()->getPosition(), engine::Vec2(-300, 0));
    // The scaled block is 300 x 200, and a mask picture 4 units square needs 75 and 50 to cover
    // it.
    EXPECT_FLOAT_EQ(ready->getMask()->getScaleX(), 75);
    EXPECT_FLOAT_EQ(ready->getMask()->getScaleY(), 50);
    // Mode 1 keeps the content size and the picture scale.
    EXPECT_EQ(ready->getContentSize(), engine::Size(200, 100));
    EXPECT_FLOAT_EQ(ready->getAniPlayer()->getScaleX(), 1);
    // Mode 2 also sizes the box and scales the picture by the factors.
    UIAniBox* stretch = box(form, "stretch");
    EXPECT_EQ(stretch->getContentSize(), engine::Size(300, 200));
    // The block's own scale of 50 percent is multiplied by the factor: 0.5 * 1.5 = 0.75 across and
    // 1 * 2 = 2 upward.
    EXPECT_FLOAT_EQ(stretch->getAniPlayer()->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(stretch->getAniPlayer()->getScaleY(), 2.0f);
    // Anchor 0 is the centre: 150 + 150 = 300 across and 1280 - 400 - 100 = 780 up.
    EXPECT_EQ(form->convertToWorldSpace(stretch->getPosition()), engine::Vec2(300, 780));
}

TEST_F(AniBoxTest, PlayerOperationsWithAndWithoutAPlayer) {
    UIBase* form = show("a");
    UIAniBox* bare = box(form, "bare");
    // Without a player these do nothing.
    bare->reset();
    bare->setAnimationIDByEditorAniID(UIAniBox::kMainAni, kx::AniPlayStateOnce, [](void*) {});
    // With nothing to resize the answer is the neutral factor 1.
    EXPECT_FLOAT_EQ(bare->resizeAniplayerByCollisionBox(nullptr), 1.0f);
    et::step(1);
    EXPECT_EQ(bare->getAniPlayer(), nullptr);
    // An id of no class makes none; a real one makes the player, anchored.
    bare->setAnimationID(std::string("ghost"), 0, 0, true, kx::AniPlayStateLoop);
    EXPECT_EQ(bare->getAniPlayer(), nullptr);
    // The anchor is chosen while there is no player, and the player made next must still be placed
    // by it: half of the 40 x 40 block, (20, 20), from the bottom-left corner.
    bare->setAnchorType(UIBase::kAnchorBottomLeft);
    bare->setAnimationID(std::string("idle"), 0, 0, true, kx::AniPlayStateLoop);
    ASSERT_NE(bare->getAniPlayer(), nullptr);
    EXPECT_EQ(bare->getAniPlayer()->getPosition(), engine::Vec2(20, 20));
    EXPECT_TRUE(inner(bare)->isPauseWhenParentHidden());
    // The record of "bare" stops before the language value, and its player still gets a picture
    // function, unlike m1 with its explicit 0.
    EXPECT_TRUE(static_cast<bool>(inner(bare)->getI18nFunc()));

    // The collision box (40 x 20) fills the content size (200 x 100).
    UIAniBox* m0 = box(form, "m0");
    // The width gives 200 / 40 = 5 and the height 100 / 20 = 5, so both sides agree on one scale.
    EXPECT_FLOAT_EQ(m0->resizeAniplayerByCollisionBox(nullptr), 5.0f);
    EXPECT_FLOAT_EQ(m0->getAniPlayer()->getScaleY(), 5.0f);
    // Frame 1's collision box is empty: nothing scales.
    inner(m0)->setActionID(0, true, 0);
    // Sequence 1 shows frame 1, whose collision box is all zeros and gives no size to divide by.
    inner(m0)->setSequenceID(1);
    et::step(1);
    ASSERT_EQ(inner(m0)->getCollisionBox().size.width, 0);
    // The resize above left the scale at 5. Back at 1, the checks below can show that the empty
    // box changed nothing.
    m0->getAniPlayer()->setScale(1);
    EXPECT_FLOAT_EQ(m0->resizeAniplayerByCollisionBox(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(m0->getAniPlayer()->getScaleX(), 1.0f);

    // Once with a play-over function: it goes on a frame late.
    int over = 0;
    // The function adds to a local by reference, so the count must outlive the playing. That holds
    // here, as the clip is over well before the test ends.
    m0->setAnimationIDByEditorAniID(UIAniBox::kSecondAni, kx::AniPlayStateOnce, [&over](void*) { ++over; });
    EXPECT_FALSE(static_cast<bool>(inner(m0)->getPlayOverFunction()));
    et::step(40);
    EXPECT_EQ(inner(m0)->getClassID(), 1);
    // One call for the single play, although many more frames ran after the clip ended.
    EXPECT_EQ(over, 1);
    // Reset: back to the main animation from its first frame.
    m0->reset();
    // The reset is read only after a couple of frames, as with the other changes of animation.
    et::step(2);
    EXPECT_EQ(inner(m0)->getClassID(), 0);
    EXPECT_EQ(inner(m0)->getActionID(), 0);
}

TEST_F(AniBoxTest, CommonToolsReachTheBoxPlayer) {
    UIBase* form = show("a");
    UIAniBox* m0 = box(form, "m0");
    EXPECT_EQ(CommonTools::getAnimation(m0), m0->getAniPlayer());
    // A form is a UI node but no animation box, so the helpers give null for it, as they do for a
    // box without a player and for null itself.
    EXPECT_EQ(CommonTools::getAnimation(form), nullptr);
    EXPECT_EQ(CommonTools::getAnimation(box(form, "bare")), nullptr);
    EXPECT_EQ(CommonTools::getAnimation(nullptr), nullptr);
    kx::AnimationID id;
    id.classId = 1;
    id.actionId = -1;
    // An action of -1 makes the id unusable even with a valid class, so the change is turned down.
    EXPECT_EQ(CommonTools::changeAnimation(m0, id), nullptr);
    id.actionId = 0;
    EXPECT_EQ(CommonTools::changeAnimation(form, id), nullptr);
    // The change happens inside the existing player, so the pointer a caller holds stays the right
    // one.
    EXPECT_EQ(CommonTools::changeAnimation(m0, id), m0->getAniPlayer());
    et::step(2);
    EXPECT_EQ(inner(m0)->getClassID(), 1);
    id.classId = 0;
    // Back to the walk first, because the idle clip has only action 0 and the next step asks for
    // action 1.
    CommonTools::changeAnimation(m0, id);
    et::step(2);
    EXPECT_EQ(CommonTools::changeAniAction(m0, 1), m0->getAniPlayer());
    // Unlike a change of class, this is checked at once, with no frame stepped.
    EXPECT_EQ(inner(m0)->getActionID(), 1);
    EXPECT_EQ(CommonTools::changeAniAction(form, 1), nullptr);

    // Disabling means two things, hidden and closed to user touch, and enabling has to undo both.
    CommonTools::setBtnEnable(m0, false);
    EXPECT_FALSE(m0->isVisible());
    EXPECT_FALSE(m0->getEnableUserTouch());
    CommonTools::setBtnEnable(m0, true);
    EXPECT_TRUE(m0->isVisible());
    EXPECT_TRUE(m0->getEnableUserTouch());
    // A null button is accepted and nothing happens.
    CommonTools::setBtnEnable(nullptr, true);
}

}  // namespace
}  // namespace controls_test
