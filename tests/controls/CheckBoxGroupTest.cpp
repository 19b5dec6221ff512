// The radio group and the tab group under real taps on their check boxes:
// one member checked, the others' delegates silent, layers created once and
// sent out and in, the skip-enter set, and a member without a layer.
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UICheckBoxGroup.h"
#include "qorCore/widgets/UIMultiLayerCheckBoxGroup.h"
#include "tests/controls/AniBoxFixture.h"

namespace controls_test {
namespace {

using kx::UICheckBox;
using kx::UICheckBoxGroup;
using kx::UIMultiLayerCheckBoxGroup;

// Check box values: anchor, enter, out, starts checked, check action,
// uncheck action, user touch, look mode, language, swallow.
const char* kForms = R"([
  {"name": "g", "elements": [
    {"name": "g", "rect": [0, 0, 720, 1280]},
    {"name": "radio", "rect": [0, 100, 720, 200], "ani1": [0, 0, -1]},
    {"name": "r0", "father": "radio", "rect": [0, 100, 200, 200]},
    {"name": "r1", "father": "radio", "rect": [250, 100, 200, 200]},
    {"name": "r2", "father": "radio", "rect": [500, 100, 200, 200]},
    {"name": "deco", "father": "radio", "rect": [0, 0, 10, 10]},
    {"name": "stranger", "rect": [0, 1100, 100, 100]},
    {"name": "tabs", "z": 3, "rect": [0, 400, 720, 200]},
    {"name": "t0", "father": "tabs", "rect": [0, 400, 200, 200]},
    {"name": "t1", "father": "tabs", "rect": [250, 400, 200, 200]},
    {"name": "t2", "father": "tabs", "rect": [500, 400, 200, 200]}]},
  {"name": "layer_a", "elements": [
    {"name": "layer_a", "rect": [0, 0, 720, 1280]},
    {"name": "panel", "rect": [0, 700, 720, 300]}]},
  {"name": "layer_b", "elements": [
    {"name": "layer_b", "rect": [0, 0, 720, 1280]},
    {"name": "panel", "rect": [0, 700, 720, 300]}]}
])";
// The radio's list names five elements although three qualify: "stranger" has no father in kForms
// and "deco" is of type T0. Of its boxes just r0 starts checked (fourth value 1). The tabs' record
// pairs members and layers by position, t0 with layer_a and t1 with layer_b, so t2 is left without
// a layer. Each panel has enter action 0 and out action 1, which is what the tests look for when a
// layer comes or goes.
const char* kControls = R"([
  {"name": "g", "controls": [
    {"element": "radio", "type": "T6", "values": [0, -1, -1, "r0|r1|r2|stranger|deco"]},
    {"element": "r0", "type": "T5", "values": [0, -1, -1, 1, -1, -1, 1, 0, 0, 1]},
    {"element": "r1", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]},
    {"element": "r2", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]},
    {"element": "deco", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 0, 0, 0]},
    {"element": "stranger", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]},
    {"element": "tabs", "type": "T7", "values": [0, -1, -1, "t0|t1|t2", "layer_a|layer_b", 0, 5]},
    {"element": "t0", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]},
    {"element": "t1", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]},
    {"element": "t2", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]}]},
  {"name": "layer_a", "controls": [{"element": "panel", "type": "T0", "values": [0, 0, 1, 0, 0, -1, 0, 0, 0]}]},
  {"name": "layer_b", "controls": [{"element": "panel", "type": "T0", "values": [0, 0, 1, 0, 0, -1, 0, 0, 0]}]}
])";

// Centres of the members (design points).
engine::Vec2 radioAt(int i) { return engine::Vec2(100 + 250.0f * i, 1080); }
// Blocks count y down from the top and touches count it up. The tabs' row spans 400 to 600, its
// middle is 500, and 1280 - 500 = 780. In x, t2 starts at 500 and is 200 wide, so its centre is
// 600 = 100 + 250 * 2.
engine::Vec2 tabAt(int i) { return engine::Vec2(100 + 250.0f * i, 780); }

// Both groups live in one form, and one log serves all seven check boxes, so the order of entries
// in fired shows which delegates ran across the groups and which stayed silent.
class CheckBoxGroupTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        load(kForms, kControls);
        form = show("g");
        ASSERT_NE(form, nullptr);
        et::step(1);  // the radio wiring
        radio = dynamic_cast<UICheckBoxGroup*>(form->findChildByName("g", "radio"));
        tabs = dynamic_cast<UIMultiLayerCheckBoxGroup*>(form->findChildByName("g", "tabs"));
        ASSERT_NE(radio, nullptr);
        ASSERT_NE(tabs, nullptr);
        for (const char* name : {"r0", "r1", "r2", "stranger", "t0", "t1", "t2"}) {
            UICheckBox* b = box(name);
            ASSERT_NE(b, nullptr) << name;
            // Handlers are added after the form is built and wired, so whatever r0 fires while it
            // becomes the initial choice is not in the log. The lambda keeps a pointer to a string
            // literal, which outlives the loop.
            b->onCheckChanged += [this, name](UIBase*) { fired.push_back(name); };
        }
    }
    // Gives null both for an unknown name and for an element that is no check box, such as "deco".
    UICheckBox* box(const char* name) { return dynamic_cast<UICheckBox*>(form->findChildByName("g", name)); }
    // One digit for each name, in the order given: "010" means that the second box is checked. The
    // result of box() is used directly, so every name must belong to a check box.
    std::string checked(const std::vector<const char*>& names) {
        std::string s;
        for (const char* n : names) s += box(n)->isChecked() ? '1' : '0';
        return s;
    }
    // The panel is examined instead of the layer's root because the records give the enter and out
    // actions to the panel. A null layer gives null.
    static UIBase* panel(UIBase* layer) {
        return layer ? layer->findChildByName(layer->getFormName(), "panel") : nullptr;
    }
    // Counts the roots of one form among the group's elements. The comparison yields 0 or 1 for
    // each element, and a result of 2 would mean that a switch built the layer again.
    int layerCopies(const std::string& name) const {
        int n = 0;
        for (UIBase* e : tabs->getElements()) n += e->getFormName() == name && e->isFormRoot();
        return n;
    }

    UIBase* form = nullptr;
    UICheckBoxGroup* radio = nullptr;
    UIMultiLayerCheckBoxGroup* tabs = nullptr;
    std::vector<std::string> fired;
};

TEST_F(CheckBoxGroupTest, TheRadioGroupKeepsOneMemberCheckedAndOthersDelegatesSilent) {
    EXPECT_TRUE(radio->isVisible());
    ASSERT_NE(radio->getAniPlayer(), nullptr);  // the box's animation behind the members
    // Members: the check boxes among its children; "stranger" (not a child)
    // and "deco" (no check box) are ignored.
    ASSERT_EQ(radio->getMemberBoxes().size(), 3u);
    // The index follows the "|" list of the record: r0, r1, r2 give 0, 1, 2. The two ignored names
    // stand after them and shift nothing.
    EXPECT_EQ(radio->getMemberIndexByName().at("r2"), 2);
    // The records hold no check mode. The group puts its members into kCheckOnly, which is why a
    // second tap cannot uncheck them, while the stranger keeps toggling.
    for (const char* n : {"r0", "r1", "r2"}) EXPECT_EQ(box(n)->getCheckMode(), UICheckBox::kCheckOnly);
    EXPECT_EQ(box("stranger")->getCheckMode(), UICheckBox::kCheckToggle);
    EXPECT_EQ(checked({"r0", "r1", "r2"}), "100");
    et::tap(radioAt(1));
    EXPECT_EQ(checked({"r0", "r1", "r2"}), "010");
    // r0 went from checked to unchecked in this tap, yet its delegate did not fire; the log holds
    // the tapped box alone.
    EXPECT_EQ(fired, (std::vector<std::string>{"r1"}));
    // The checked member tapped again changes nothing.
    et::tap(radioAt(1));
    EXPECT_EQ(checked({"r0", "r1", "r2"}), "010");
    EXPECT_EQ(fired.size(), 1u);
    et::tap(radioAt(2));
    EXPECT_EQ(checked({"r0", "r1", "r2"}), "001");
    // The stranger toggles alone.
    et::tap(engine::Vec2(50, 130));
    et::tap(engine::Vec2(50, 130));
    // The stranger's digit is back at 0 because two taps cancel out, and r2 is still checked
    // although a box named in the radio's list was tapped.
    EXPECT_EQ(checked({"r0", "r1", "r2", "stranger"}), "0010");
    EXPECT_EQ(fired, (std::vector<std::string>{"r1", "r2", "stranger", "stranger"}));
}

TEST_F(CheckBoxGroupTest, TabSwitchesCreateEachLayerOnceAndSendTheOldOneOut) {
    // Nothing is selected at the start: no tab box is built checked, and a layer is made when its
    // member is first chosen.
    EXPECT_EQ(tabs->getCurrentLayerIndex(), -1);
    EXPECT_EQ(tabs->getLayerCount(), 2u);
    et::tap(tabAt(0));
    UIBase* a = tabs->getLayer(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFormName(), "layer_a");
    // The group's own z of 3 plus the last value of its record, 5, gives 8.
    EXPECT_EQ(a->getLocalZOrder(), 3 + 5);
    EXPECT_NE(panel(a)->getActionByTag(UIBase::kEnterActionTag), nullptr);
    et::tap(tabAt(1));
    UIBase* b = tabs->getLayer(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 1);
    EXPECT_NE(panel(a)->getActionByTag(UIBase::kOutActionTag), nullptr);
    // The outgoing layer lands on 9 and the incoming one on 8, so the old layer stays in front
    // while its out action plays.
    EXPECT_EQ(a->getLocalZOrder(), 3 + 1 + 5);  // slot 5 is 0: one step above
    EXPECT_EQ(b->getLocalZOrder(), 3 + 5);
    // The set is asked with a form name and an element name. A layer's root bears its form's name,
    // hence the same word twice.
    EXPECT_TRUE(ui()->isSkipEnterActionElement("layer_a", "layer_a"));
    EXPECT_FALSE(ui()->isSkipEnterActionElement("layer_b", "layer_b"));
    EXPECT_EQ(checked({"t0", "t1", "t2"}), "010");
    et::tap(tabAt(0));
    EXPECT_EQ(tabs->getLayer(0), a);  // reused, not built again
    EXPECT_EQ(layerCopies("layer_a"), 1);
    EXPECT_EQ(layerCopies("layer_b"), 1);
    EXPECT_NE(panel(b)->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_NE(panel(a)->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_FALSE(ui()->isSkipEnterActionElement("layer_a", "layer_a"));
    EXPECT_TRUE(ui()->isSkipEnterActionElement("layer_b", "layer_b"));
    EXPECT_EQ(checked({"t0", "t1", "t2"}), "100");
    // Three taps give three entries. The member that loses its check at each switch, t0 and then
    // t1, adds none.
    EXPECT_EQ(fired, (std::vector<std::string>{"t0", "t1", "t0"}));
}

TEST_F(CheckBoxGroupTest, ALayerNotShownSkipsTheGroupsEnterAction) {
    et::tap(tabAt(0));
    et::tap(tabAt(1));
    UIBase* a = tabs->getLayer(0);
    UIBase* b = tabs->getLayer(1);
    // The switch left an out action on a's panel and an enter action on b's. They are stopped so
    // that an action found later can come from runEnterAction alone.
    panel(a)->stopAllActions();
    panel(b)->stopAllActions();
    // Clears the check behind the group's back and without the delegate, so that runEnterAction
    // has something to restore.
    box("t1")->setCheckedWithoutChangeCallFunc(false);
    tabs->runEnterAction();
    EXPECT_TRUE(box("t1")->isChecked());  // the current layer's member
    // layer_a went into the skip-enter set at the switch, so its panel stays still while layer_b,
    // the current layer, plays.
    EXPECT_EQ(panel(a)->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_NE(panel(b)->getActionByTag(UIBase::kEnterActionTag), nullptr);
    tabs->runOutAction();
    // The out action also unchecks the current member, the counterpart of the check that
    // runEnterAction restored.
    EXPECT_FALSE(box("t1")->isChecked());
    // Leaving the stage takes every layer out of the set.
    tabs->removeFromParent();
    EXPECT_FALSE(ui()->isSkipEnterActionElement("layer_a", "layer_a"));
    EXPECT_FALSE(ui()->isSkipEnterActionElement("layer_b", "layer_b"));
}

TEST_F(CheckBoxGroupTest, WithoutACurrentLayerEnterAndOutCheckNothing) {
    // With no tap before, the index is -1. Both calls must cope with that and must not take it for
    // a member's position.
    tabs->runEnterAction();
    tabs->runOutAction();
    EXPECT_EQ(checked({"t0", "t1", "t2"}), "000");
    EXPECT_EQ(tabs->getCurrentLayerIndex(), -1);
}

TEST_F(CheckBoxGroupTest, AMemberWithoutALayerSelectsNothing) {
    et::tap(tabAt(0));
    UIBase* a = tabs->getLayer(0);
    et::tap(tabAt(2));
    // t2 is the third member but there are two layers, so position 2 has no partner. The current
    // layer stays 0 and layer_a gets no out action, although the check itself moves from t0 to t2.
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 0);
    EXPECT_EQ(tabs->getLayer(0), a);
    EXPECT_EQ(tabs->getLayer(1), nullptr);
    EXPECT_EQ(panel(a)->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_EQ(checked({"t0", "t1", "t2"}), "001");
}

TEST_F(CheckBoxGroupTest, SetCurrentLayerSendsTheOldLayerOutOnce) {
    et::tap(tabAt(0));
    UIBase* a = tabs->getLayer(0);
    int outs = 0;
    // The counter is attached after the tap, so it sees just the out actions that follow. A switch
    // that sent the layer out directly and again through the changed check would count 2.
    a->outActionStartDelegate += [&outs](UIBase*) { ++outs; };
    tabs->setCurrentLayer(1);
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 1);
    ASSERT_NE(tabs->getLayer(1), nullptr);
    // Switching by index, without a touch, still has to bring the members into line: t0 loses its
    // check here, and t1 loses its own on the way back.
    EXPECT_FALSE(box("t0")->isChecked());
    EXPECT_TRUE(ui()->isSkipEnterActionElement("layer_a", "layer_a"));
    // Created: its enter action, through the skip-enter set as it stands
    // (layer_a is in it since the switch), so nothing replays.
    tabs->setCurrentLayer(0);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 0);
    EXPECT_EQ(panel(a)->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_EQ(layerCopies("layer_a"), 1);
    EXPECT_FALSE(box("t1")->isChecked());
}

TEST_F(CheckBoxGroupTest, AMovedGroupMovesANewLayerWithIt) {
    tabs->setPosition(tabs->getPosition() + engine::Vec2(30, -40));
    // The finger is shifted with the group, because the boxes are its children and moved along.
    et::tap(tabAt(0) + engine::Vec2(30, -40));
    UIBase* a = tabs->getLayer(0);
    ASSERT_NE(a, nullptr);
    // The layer is a child of the group, so its position is relative to it and has to be turned
    // into world space before it can be compared.
    const engine::Vec2 world = tabs->convertToWorldSpace(a->getPosition());
    EXPECT_EQ(a->getSavedPosition(), a->getPosition());
    // The layer form sits where it would without the move, shifted by it.
    UIBase* plain = ui()->createFormByName("layer_a", false);
    // The reference form is never added to a parent, so its own position can stand for the unmoved
    // place. The layer must lie 30 to the right of it and, with y pointing up, 40 below.
    EXPECT_FLOAT_EQ(world.x, plain->getPositionX() + 30);
    EXPECT_FLOAT_EQ(world.y, plain->getPositionY() - 40);
}

}  // namespace
}  // namespace controls_test
