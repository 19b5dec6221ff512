// The timed-pause (2), mask-action (3) and mask-fade (4) types: when each
// goes on (frames, actions on the mask, and at once when no action runs),
// the mask they share with later steps, and the touches they swallow.
#include "tests/teach/TeachFixture.h"

namespace teach_test {
namespace {

class MaskTypesTest : public TeachTest {};

// The test actions: 1 lasts 0.5 s (30 frames), 2 builds nothing, 99 is not
// in the action data.
struct MaskCase {
    const char* name;
    std::vector<std::string> steps;           // a probe follows them
    std::vector<std::pair<int, int>> checks;  // (frames stepped so far, step index then)
};

const MaskCase kMaskCases[] = {
    {"a pause of 0 frames without a mask ends on its first update", {pause(0)}, {{0, 0}, {1, 1}}},
    {"a pause of 30 frames ends on its 31st update", {pause(30)}, {{30, 0}, {31, 1}}},
    {"a negative pause is a pause of 0 frames", {pause(-5)}, {{0, 0}, {1, 1}}},
    {"a pause's end action on the mask is waited for",
     {maskFade(-1), pause(2, -1, 1)},
     {{3, 1}, {25, 1}, {40, 2}}},
    {"a pause's end action without a mask is not", {pause(2, -1, 1)}, {{2, 0}, {3, 1}}},
    {"a pause's end action that is not in the data is not",
     {maskFade(-1), pause(2, -1, 99)},
     {{2, 1}, {3, 2}}},
    {"a mask action without a mask goes on inside its enter", {maskAction(1)}, {{0, 1}}},
    {"a mask action on the mask is waited for", {maskFade(-1), maskAction(1)}, {{0, 1}, {25, 1}, {40, 2}}},
    {"a mask action not in the data goes on at once", {maskFade(-1), maskAction(99)}, {{0, 2}}},
    {"a mask action that builds nothing goes on at once", {maskFade(-1), maskAction(2)}, {{0, 2}}},
    {"a negative mask action goes on at once", {maskFade(-1), maskAction(-1)}, {{0, 2}}},
    {"a mask fade is waited for", {maskFade(1)}, {{0, 0}, {25, 0}, {40, 1}}},
    {"a mask fade without an action goes on at once", {maskFade(-1)}, {{0, 1}}},
    {"a mask fade not in the data goes on at once", {maskFade(99)}, {{0, 1}}},
};

TEST_F(MaskTypesTest, EachGoesOnWhenItsFramesOrItsActionAreDone) {
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> steps = c.steps;
        steps.push_back(probe());
        loadTeaches({steps});
        ASSERT_TRUE(manager()->runTeachByIndex(0));
        int stepped = 0;
        for (const auto& check : c.checks) {
            et::step(check.first - stepped);
            stepped = check.first;
            EXPECT_EQ(manager()->getStepIndex(), check.second) << "after " << stepped << " frames";
        }
        manager()->setTeachEnd();
        et::step(1);
    }
}

TEST_F(MaskTypesTest, TheFadeMakesAFullBlackMaskThatLaterStepsKeep) {
    loadTeaches({{maskFade(1), probe(), tap({{2, "100"}}), pause(0, 1)}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    auto* made = dynamic_cast<engine::LayerColor*>(mask());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getOpacity(), 255);
    EXPECT_EQ(made->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(made->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(overlay()->isTouchCallBackLocked());
    EXPECT_TRUE(overlay()->isSwallowTouches());
    et::step(40);
    ASSERT_EQ(manager()->getStepIndex(), 1);

    manager()->runNextTeachData();  // the tap step sets the same mask's opacity
    EXPECT_EQ(mask(), made);
    EXPECT_EQ(made->getOpacity(), 100);
    EXPECT_EQ(overlay()->getClippingNode()->getChildren().size(), 1u);

    manager()->runNextTeachData();  // the pause runs its start action on it
    EXPECT_EQ(mask(), made);
    EXPECT_EQ(made->getNumberOfRunningActions(), 1u);
}

TEST_F(MaskTypesTest, TouchesDuringThePauseAreClaimedAndSwallowed) {
    loadTeaches({{pause(1000)}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    et::step(100);
    et::tap(buttonCentre());
    et::touchDown(elsewhere());
    et::touchMove(buttonCentre());
    et::touchUp(buttonCentre());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(below.began, 0);
    EXPECT_EQ(manager()->getStepIndex(), 0);
}

}  // namespace
}  // namespace teach_test
