// The drag-highlight type (1): drags from the lit source ("btn") into the lit
// target ("btn2") by their frames and paths, what reaches the UI beneath,
// and the finger travelling from source to target.
#include "tests/teach/TeachFixture.h"

namespace teach_test {
namespace {

using Change = std::pair<int, std::string>;

class DragHighlightTest : public TeachTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { startOn(GetParam()); }

    void runDrag(std::vector<Change> changes) {
        Values values = dragDefaults();
        for (const Change& c : changes) values.at(static_cast<size_t>(c.first)) = c.second;
        loadTeaches({{step("drag", values), probe(), probe()}});
        ASSERT_TRUE(manager()->runTeachByIndex(0));
    }
    bool decorated() {
        return decoration(UITeachLayerBase::kFirstShapeTag) &&
               decoration(UITeachLayerBase::kSecondShapeTag) && decoration(UITeachLayerBase::kFingerTag) &&
               decoration(UITeachLayerBase::kTipTag);
    }
    // The scene point of a path mark: S the source, T the target, O outside both.
    Vec2 point(char mark) const {
        if (mark == 'S') return buttonCentre();
        if (mark == 'T') return button2Centre();
        return elsewhere();
    }
};

// A tip and a finger too, so that every decoration can be seen to stay or go.
const std::vector<Change> kDecorated = {
    {13, "[0, 0]"}, {21, "1"}, {22, R"("Drag")"}, {23, "[100, 100, 200, 80]"}};

// Positions: 0 only the release completes, 1 leaving both rects locks, 19
// frames before touches count.
struct DragCase {
    const char* name;
    std::vector<Change> changes;
    int downAt;
    const char* path;       // marks: the down, the moves, the up (the last mark)
    int advancedAfterMove;  // moves after which the step is done in the next frame; -1 never
    bool decorationsLeft;   // after the release
    bool passed;            // the touch reached the UI beneath, from its down to its up
};

const DragCase kDragCases[] = {
    {"reaching the target completes, the release adds nothing", {}, 0, "SOTT", 2, false, true},
    {"only the release completes, wherever it is", {{0, "1"}}, 0, "STTO", -1, false, true},
    {"leaving both rects locks: the release keeps the hint", {{0, "1"}, {1, "1"}}, 0, "SOTT", -1, true, true},
    {"a drag begun outside the source does nothing and is swallowed", {}, 0, "OSTT", -1, true, false},
    {"a drag begun before its frames does nothing", {{19, "30"}}, 29, "STTT", -1, true, false},
    {"a drag begun at its frames counts", {{19, "30"}}, 30, "SSTT", 2, false, true},
};

TEST_P(DragHighlightTest, DragsByTheirFramesAndPaths) {
    for (const DragCase& c : kDragCases) {
        SCOPED_TRACE(c.name);
        std::vector<Change> changes = kDecorated;
        changes.insert(changes.end(), c.changes.begin(), c.changes.end());
        runDrag(changes);
        seen.clear();
        below = Counts();
        stepToFrame(c.downAt);
        const std::string path = c.path;
        et::touchDown(point(path[0]));
        bool advancedEarly = false;
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            et::touchMove(point(path[i]));
            et::step(1);
            if (manager()->getStepIndex() >= 1 && !advancedEarly) {
                advancedEarly = true;
                EXPECT_EQ(static_cast<int>(i), c.advancedAfterMove);
            }
        }
        EXPECT_EQ(advancedEarly, c.advancedAfterMove >= 0);
        et::touchUp(point(path.back()));
        et::step(2);
        const bool done = c.advancedAfterMove >= 0 || !c.decorationsLeft;
        EXPECT_EQ(manager()->getStepIndex(), done ? 1 : 0);
        if (!done) {
            EXPECT_EQ(decorated(), c.decorationsLeft);
        }
        if (c.passed) {
            // The source button was pressed, and let go when the drag left it.
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.front(), "btn enter");
            EXPECT_EQ(seen.back(), "btn cancel");
            EXPECT_EQ(below.began, 1);
            EXPECT_EQ(below.ended, 1);
        } else {
            EXPECT_TRUE(seen.empty());
            EXPECT_EQ(below.began, 0);
        }
        manager()->setTeachEnd();
        et::step(1);
    }
}

TEST_P(DragHighlightTest, ALockedDragCanBeTriedAgain) {
    runDrag({{0, "1"}, {1, "1"}});
    et::touchDown(buttonCentre());
    et::touchMove(elsewhere());
    et::touchUp(button2Centre());
    et::step(2);
    EXPECT_EQ(manager()->getStepIndex(), 0);
    et::touchDown(buttonCentre());
    et::touchMove(button2Centre());
    et::touchUp(button2Centre());
    et::step(2);
    EXPECT_EQ(manager()->getStepIndex(), 1);
}

TEST_P(DragHighlightTest, TheSourceTouchReachesTheUIBeneathToItsEnd) {
    runDrag({{0, "1"}});
    et::touchDown(buttonCentre());
    EXPECT_EQ(below.began, 1);
    et::touchMove(buttonCentre() + Vec2(4, 0));
    et::touchUp(buttonCentre() + Vec2(4, 0));
    EXPECT_EQ(below.moved, 1);
    EXPECT_EQ(below.ended, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"btn enter", "btn end"}));
    // Elsewhere: swallowed from the start to the end.
    et::touchDown(elsewhere());
    et::touchMove(button2Centre());
    et::touchUp(button2Centre());
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(below.ended, 1);
}

TEST_P(DragHighlightTest, TheFingerTravelsFromSourceToTargetOverAndOver) {
    runDrag({{13, "[0, 0]"}, {14, "1"}, {15, "0.5"}, {16, "[10, 20]"}});
    const Vec2 offset(10, -20);
    const Vec2 from = buttonCentre() + offset, to = button2Centre() + offset;
    engine::Node* finger = decoration(UITeachLayerBase::kFingerTag);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getPosition(), from);
    et::step(15);  // half way: 15 frames of the 30 the travel takes
    EXPECT_NEAR(finger->getPosition().x, (from.x + to.x) / 2, 1.0f);
    EXPECT_NEAR(finger->getPosition().y, (from.y + to.y) / 2, 1.0f);
    et::step(15);
    EXPECT_NEAR(finger->getPosition().x, to.x, 1.0f);
    EXPECT_NEAR(finger->getPosition().y, to.y, 1.0f);
    et::step(1);  // back in a hundredth of a second, and off again
    EXPECT_NEAR(finger->getPosition().y, from.y, 10.0f);
    et::step(15);
    EXPECT_NEAR(finger->getPosition().y, (from.y + to.y) / 2, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, DragHighlightTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

}  // namespace
}  // namespace teach_test
