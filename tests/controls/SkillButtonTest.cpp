// The skill button: the display following its state provider frame by
// frame, the effect added a frame late and kept, and the touch callbacks of
// its inner button.
#include "engine/scene/Label.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UISkillButton.h"
#include "tests/controls/AniBoxFixture.h"

namespace controls_test {
namespace {

using kx::UIButton;
using kx::UISkillButton;

// Digits 0-9 of one 4 x 4 glyph each.
std::string digitsFnt() {
    // A text font description whose glyphs all share one page of 8 x 4 pixels. Width and height
    // here must match the picture written beside it, and the count of 10 must match the loop
    // below.
    std::string fnt =
        "info face=\"Digits\" size=8 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
        "padding=0,0,0,0 spacing=1,1\r\n"
        "common lineHeight=8 base=6 scaleW=8 scaleH=4 pages=1 packed=0\r\n"
        "page id=0 file=\"digits.png\"\r\n"
        "chars count=10\r\n";
    // std::to_string prints the character code, so '0' becomes id 48 and '9' id 57. All digits use
    // the same 4 x 4 area, which is enough because the tests read the label's text and not its
    // pixels.
    for (int c = '0'; c <= '9'; ++c)
        fnt += "char id=" + std::to_string(c) +
               " x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\r\n";
    return fnt;
}

// Values: the push button's 0-8, count font, unused, count colour, display mode.
const char* kForms = R"([{"name": "s", "elements": [
    {"name": "s", "rect": [0, 0, 720, 1280]},
    {"name": "skill", "z": 4, "rect": [200, 500, 200, 200], "ani1": [0, 1, -1], "ani2": [1, 0, -1]},
    {"name": "nofont", "rect": [0, 0, 100, 100], "ani1": [0, 1, -1]}]}])";
// 2164326144 is 0x8100FF00: alpha 0x81 in the top byte, then full green. The 7 at the end is the
// display mode handed on to the state provider. "nofont" names a font that the fixture does not
// write.
const char* kControls = R"([{"name": "s", "controls": [
    {"element": "skill", "type": "T9",
     "values": [0, 0, 1, -1, -1, 0, -1, -1, 1, "fonts/digits.fnt", 0, 2164326144, 7]},
    {"element": "nofont", "type": "T9",
     "values": [0, -1, -1, -1, -1, 0, -1, -1, 1, "fonts/none.fnt", 0, 4294967295, 0]}]}])";

// Writes the digit font before it builds the form, then keeps the form and its "skill" control for
// the tests.
class SkillButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Font and picture have to be on disk before the form is shown, because the button builds
        // its count label from them as it is created.
        root.write("fonts/digits.fnt", digitsFnt());
        // 8 x 4 pixels of four bytes, all 255: an opaque white page in the size that the font text
        // declares.
        std::vector<unsigned char> rgba(8 * 4 * 4, 255);
        root.write("fonts/digits.png", content::encodePng(rgba, 8, 4));
        load(kForms, kControls);
        form = show("s");
        ASSERT_NE(form, nullptr);
        skill = dynamic_cast<UISkillButton*>(form->findChildByName("s", "skill"));
        ASSERT_NE(skill, nullptr);
    }
    UIBase* form = nullptr;
    UISkillButton* skill = nullptr;
};

// Follows the record into the three parts: the inner button that takes the touches, and the mask
// and count label that hang on it and stay hidden until a provider reports something.
TEST_F(SkillButtonTest, BuiltWithAnInnerButtonMaskAndCountLabel) {
    UIButton* inner = skill->getInnerButton();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParent(), skill);
    // The inner button sits on the skill button's own origin, so both cover the same block.
    EXPECT_EQ(inner->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(inner->getFormName(), "s");
    // The inner button goes by the same form and element name as the skill button, so the names
    // alone do not tell the two apart.
    EXPECT_EQ(inner->getElementName(), "skill");
    EXPECT_EQ(skill->getLocalZOrder(), 4);
    EXPECT_EQ(skill->getEnterActionID(), 0);
    EXPECT_EQ(skill->getOutActionID(), 1);
    EXPECT_EQ(skill->getDisplayMode(), 7);
    EXPECT_EQ(skill->getContentSize(), engine::Size(200, 200));
    EXPECT_EQ(inner->getContentSize(), engine::Size(200, 200));
    ASSERT_NE(inner->getAniPlayer(), nullptr);  // the button's look from animation 1
    ASSERT_NE(skill->getMaskPlayer(), nullptr);
    EXPECT_EQ(skill->getMaskPlayer()->getParent(), inner);
    // Class 1 comes from the second animation of the element; the first, class 0, is the look of
    // the inner button.
    EXPECT_EQ(skill->getMaskPlayer()->getPlayer()->getClassID(), 1);
    EXPECT_FALSE(skill->getMaskPlayer()->isVisible());
    engine::Label* label = skill->getCountLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), inner);
    EXPECT_FALSE(label->isVisible());
    // Colour and opacity come from the same number, 0x8100FF00: 00, FF, 00 for the colour and 0x81
    // for the opacity.
    EXPECT_EQ(label->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(label->getOpacity(), 0x81);
    // Slots 9 and 10 of a push button are the skill button's own.
    EXPECT_EQ(inner->getPressLookMode(), UIButton::kPressShrink);
}

TEST_F(SkillButtonTest, TheDisplayFollowsTheProviderFrameByFrame) {
    struct Step {
        const char* name;
        bool ready;
        int count;
        bool mask, label;
        const char* text;
    };
    // The mask shows while the skill is not ready, the label while the count is above 0, and
    // neither depends on the other. The text follows the count even while the label is hidden,
    // hence "0" in the two middle rows.
    const Step steps[] = {
        {"cooling with 3", false, 3, true, true, "3"},
        {"count 0, still cooling", false, 0, true, false, "0"},
        {"ready", true, 0, false, false, "0"},
        {"ready with 12", true, 12, false, true, "12"},
    };
    int calls = 0;
    size_t at = 0;
    // The row index is captured by reference, so moving the loop on is all it takes to make the
    // provider report the next state.
    skill->stateProvider = [&](UISkillButton* b, UISkillButton::SkillState& state, int mode) {
        ++calls;
        EXPECT_EQ(b, skill);
        EXPECT_EQ(mode, 7);
        state.ready = steps[at].ready;
        state.count = steps[at].count;
    };
    for (; at < std::size(steps); ++at) {
        SCOPED_TRACE(steps[at].name);
        et::step(1);
        EXPECT_EQ(skill->getMaskPlayer()->isVisible(), steps[at].mask);
        EXPECT_EQ(skill->getCountLabel()->isVisible(), steps[at].label);
        EXPECT_EQ(skill->getCountLabel()->getString(), steps[at].text);
    }
    // Four frames, four calls: the provider is asked exactly once a frame.
    EXPECT_EQ(calls, 4);
}

TEST_F(SkillButtonTest, TheFirstEffectIsAddedAFrameLateAndKept) {
    kx::AnimationID effect;
    effect.classId = 1;
    effect.actionId = 0;
    // Captured by reference, so the change of class further down reaches the provider without
    // setting it again.
    skill->stateProvider = [&effect](UISkillButton*, UISkillButton::SkillState& state, int) {
        state.effect = effect;
    };
    et::step(1);
    kx::AniPlayer* player = skill->getEffectPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getParent(), nullptr);  // the pool drained at the frame's end; the queued add holds it
    // The second frame runs the queued add, which hangs the same player on the inner button.
    et::step(1);
    EXPECT_EQ(skill->getEffectPlayer(), player);
    EXPECT_EQ(player->getParent(), skill->getInnerButton());
    EXPECT_EQ(player->getPlayer()->getClassID(), 1);
    // A later effect changes the shown id but not the player.
    effect.classId = 0;
    // Two frames, because an effect is added a frame after it is reported: a second player would
    // have had time to appear.
    et::step(2);
    EXPECT_EQ(skill->getEffectPlayer(), player);
    EXPECT_EQ(player->getPlayer()->getClassID(), 1);
}

TEST_F(SkillButtonTest, AButtonDestroyedBeforeItsEffectIsAddedAddsNothing) {
    skill->stateProvider = [](UISkillButton*, UISkillButton::SkillState& state, int) {
        state.effect.classId = 0;
        state.effect.actionId = 0;
    };
    et::step(1);
    // The strong reference keeps the player alive past its button, so its parent can still be
    // asked for at the end.
    const engine::RefPtr<kx::AniPlayer> player(skill->getEffectPlayer());
    ASSERT_TRUE(player);
    // Removed between the frame that creates the player and the one that would add it, so the
    // queued add comes to run without its button.
    skill->removeFromParent();
    et::step(2);
    EXPECT_EQ(player->getParent(), nullptr);
}

TEST_F(SkillButtonTest, WithoutAProviderItIsAPushButtonWhoseCallbacksGetTheInnerButton) {
    std::vector<UIBase*> got;
    int holds = 0;
    skill->setTouchEnterCallback([&got](UIBase* b) { got.push_back(b); });
    skill->setTouchEndCallback([&got](UIBase* b) { got.push_back(b); });
    skill->setTouchCancelCallback([&got](UIBase* b) { got.push_back(b); });
    skill->setTouchAndHoldCallback([&holds](UIBase*) { ++holds; }, 0.1f);
    // The block's centre is 500 + 100 = 600 from the top, which is 680 from the bottom.
    const engine::Vec2 centre(300, 1280 - 600);
    et::touchDown(centre);
    // The long press is there for the hold callback: with a hold time of 0.1, 30 frames should be
    // enough to set it off if it were passed on.
    et::step(30);
    et::touchUp(centre);
    // One enter and one end. The cancel callback writes to the same list, so a stray cancel would
    // make it three.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], skill->getInnerButton());
    EXPECT_EQ(got[1], skill->getInnerButton());
    EXPECT_EQ(holds, 0);  // the hold callback is not forwarded
    EXPECT_FALSE(skill->getMaskPlayer()->isVisible());
    EXPECT_FALSE(skill->getCountLabel()->isVisible());
    // User touch and visibility reach the inner button.
    skill->setEnableUserTouch(false);
    EXPECT_FALSE(skill->getInnerButton()->getEnableUserTouch());
    et::tap(centre);
    EXPECT_EQ(got.size(), 2u);
    // Touch is switched on again before the button is hidden, so the next tap can fail for one
    // reason alone, the visibility.
    skill->setEnableUserTouch(true);
    skill->setVisible(false);
    EXPECT_FALSE(skill->getInnerButton()->isVisible());
    et::tap(centre);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(SkillButtonTest, ACountFontThatDoesNotLoadLeavesNoLabel) {
    auto* nofont = dynamic_cast<UISkillButton*>(form->findChildByName("s", "nofont"));
    ASSERT_NE(nofont, nullptr);
    EXPECT_EQ(nofont->getCountLabel(), nullptr);
    EXPECT_EQ(nofont->getMaskPlayer(), nullptr);  // no second animation
    // Not ready and a count of 5 would show both mask and label. Here neither exists, so the
    // update has to cope with their absence and still store the state.
    nofont->stateProvider = [](UISkillButton*, UISkillButton::SkillState& state, int) {
        state.ready = false;
        state.count = 5;
    };
    et::step(2);
    EXPECT_EQ(nofont->getSkillState().count, 5);
}

}  // namespace
}  // namespace controls_test
