// The ordinary game-over form "lose": the count-up of the score against the
// best score, frame by frame, its looping sound, and its buttons.
#include <cmath>
#include <string>
#include <vector>

#include "qorCore/widgets/UILabelBase.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "tests/boardforms/BoardFormsFixture.h"

namespace boardforms_test {
namespace {

using qor::UIFormLose;

class LoseFormTest : public BoardFormsTest {
protected:
    UIFormLose* openLose(int score, int best) {
        UIFormLose* form = open<UIFormLose>("lose");
        if (form) form->initWithScore(score, best);
        return form;
    }
    static std::string text(UIBase* form, const char* element) {
        auto* label = dynamic_cast<kx::UILabelBase*>(child(form, element));
        return label ? label->getString() : "<none>";
    }
    static float bar(UIBase* form) {
        auto* progress = dynamic_cast<kx::UIProgressBar*>(child(form, "tb5"));
        return progress ? progress->getPercent() : NAN;
    }
    // The buttons that pop in when the count-up ends.
    static bool revealed(UIBase* form) {
        return shown(form, "bt2") && shown(form, "bt3") && shown(form, "bt4");
    }
};

// One update a frame: the bar gains half a percent, "tb1" the truncated
// step, never above the score; the frame after the bar reaches its target
// shows the score, pops the buttons in and stops the loop.
TEST_F(LoseFormTest, CountUpByFrames) {
    struct Probe {
        int frame;
        float bar;
        std::string shown;
    };
    struct Case {
        int score, best;
        int countingFrames;  // frames that move the bar; the next one ends the count-up
        float target;
        std::string missing;  // "tb4"
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Nothing to count: done on the first frame, the bar empty.
        {0, 100, 0, 0.0f, "100", {}},
        // A step of 1 point per percent, half a point a frame, truncated:
        // the number waits at 0 and lands on the score at the end.
        {100, 100, 200, 100.0f, "0", {{1, 0.5f, "0"}, {100, 50.0f, "0"}, {200, 100.0f, "0"}}},
        // 1 of 1,000: a tenth of a percent, one frame; the step of 9 points
        // would show 4, clamped to the score.
        {1, 1000, 1, 0.1f, "999", {{1, 0.1f, "1"}}},
        // No best score yet: the bar fills whole with nothing to count.
        {0, 0, 200, 100.0f, "0", {{1, 0.5f, "0"}, {200, 100.0f, "0"}}},
        // 5 points a frame, exactly on the score when the bar is at 50.
        {500, 1000, 100, 50.0f, "500", {{1, 0.5f, "5"}, {10, 5.0f, "50"}, {100, 50.0f, "500"}}},
        // Above the best (an equal best counts as no new best): the bar
        // stops at 100, "tb4" goes negative.
        {300, 200, 200, 100.0f, "-100", {{2, 1.0f, "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " of " + std::to_string(c.best));
        UIFormLose* form = openLose(c.score, c.best);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(text(form, "tb1"), "0");
        EXPECT_EQ(text(form, "tb3"), std::to_string(c.best));
        EXPECT_EQ(text(form, "tb4"), c.missing);
        EXPECT_TRUE(shown(form, "tb5"));
        EXPECT_TRUE(shown(form, "bt1"));
        EXPECT_FALSE(shown(form, "bt2"));
        EXPECT_TRUE(loopPlaying(UIFormLose::kCountSound));

        size_t next = 0;
        for (int frame = 1; frame <= c.countingFrames; ++frame) {
            et::step(1);
            if (next < c.probes.size() && c.probes[next].frame == frame) {
                SCOPED_TRACE("frame " + std::to_string(frame));
                EXPECT_FLOAT_EQ(bar(form), c.probes[next].bar);
                EXPECT_EQ(text(form, "tb1"), c.probes[next].shown);
                ++next;
            }
            ASSERT_FALSE(revealed(form)) << "frame " << frame;
            ASSERT_LE(std::stoi(text(form, "tb1")), std::max(c.score, 0)) << "frame " << frame;
        }
        EXPECT_EQ(next, c.probes.size());
        EXPECT_TRUE(loopPlaying(UIFormLose::kCountSound));
        et::step(1);
        EXPECT_TRUE(revealed(form));
        EXPECT_FLOAT_EQ(bar(form), c.target);
        EXPECT_EQ(text(form, "tb1"), std::to_string(c.score));
        EXPECT_FALSE(loopPlaying(UIFormLose::kCountSound));
        EXPECT_EQ(sound()->getLoopSoundId(UIFormLose::kCountSound), -1);
        et::step(30);
        EXPECT_EQ(text(form, "tb1"), std::to_string(c.score)) << "the count-up has stopped";

        ui()->removePopUpFormByName("lose");
        et::step(1);
    }
}

// The revealed buttons grow from nothing to full size in half a second,
// from the frame that ends the count-up.
TEST_F(LoseFormTest, ButtonsPopInWhenTheCountUpEnds) {
    UIFormLose* form = openLose(0, 100);
    ASSERT_NE(form, nullptr);
    et::step(1);
    for (const char* name : {"bt2", "bt3", "bt4"}) {
        ASSERT_TRUE(shown(form, name)) << name;
        EXPECT_LT(child(form, name)->getScale(), 0.05f) << name << ": one frame of growth";
    }
    et::advance(0.25f);
    EXPECT_GT(child(form, "bt2")->getScale(), 0.1f);
    EXPECT_LT(child(form, "bt2")->getScale(), 0.9f);
    et::advance(0.3f);
    for (const char* name : {"bt2", "bt3", "bt4"})
        EXPECT_FLOAT_EQ(child(form, name)->getScale(), 1.0f) << name;
}

// The board's play-again callback closes the form by name; played again in
// the middle of the count-up, the form's loop must not run on into the next
// game, while a loop of the same file started by a newer form stays.
TEST_F(LoseFormTest, PlayingAgainDuringTheCountUpTakesTheLoopAlong) {
    UIFormLose* form = openLose(900, 1000);
    ASSERT_NE(form, nullptr);
    form->playAgainCallback = [](UIBase*) { ui()->removePopUpFormByName("lose"); };
    et::advance(0.5f);  // the enter action; the count-up runs on
    ASSERT_FALSE(revealed(form));
    ASSERT_TRUE(loopPlaying(UIFormLose::kCountSound));

    engine::RefPtr<UIBase> held(form);
    tapOn(child(form, "bt1"));
    EXPECT_FALSE(ui()->isPopUpFormExit("lose"));
    et::step(2);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_FALSE(loopPlaying(UIFormLose::kCountSound));
    EXPECT_EQ(sound()->getLoopSoundId(UIFormLose::kCountSound), -1);

    // Closed and reopened before the old one has left the scene.
    UIFormLose* first = openLose(900, 1000);
    ASSERT_NE(first, nullptr);
    ui()->removePopUpFormByName("lose");
    UIFormLose* second = openLose(900, 1000);
    ASSERT_NE(second, nullptr);
    const int secondLoop = sound()->getLoopSoundId(UIFormLose::kCountSound);
    et::step(2);
    EXPECT_EQ(sound()->getLoopSoundId(UIFormLose::kCountSound), secondLoop);
    EXPECT_TRUE(loopPlaying(UIFormLose::kCountSound));
}

TEST_F(LoseFormTest, BothPlayAgainButtonsHandTheTouchedButtonToTheCallback) {
    UIFormLose* form = openLose(0, 100);
    ASSERT_NE(form, nullptr);
    et::advance(0.6f);  // counted up, buttons grown
    // Before the opener sets it: nothing happens.
    tapOn(child(form, "bt1"));
    tapOn(child(form, "bt2"));
    et::step(1);
    EXPECT_TRUE(ui()->isPopUpFormExit("lose"));

    std::vector<UIBase*> touched;
    form->playAgainCallback = [&touched](UIBase* button) { touched.push_back(button); };
    tapOn(child(form, "bt1"));
    tapOn(child(form, "bt2"));
    EXPECT_EQ(touched, (std::vector<UIBase*>{child(form, "bt1"), child(form, "bt2")}));
}

TEST_F(LoseFormTest, ShareAndLeaderboardReachThePlatform) {
    UIFormLose* form = openLose(0, 100);
    ASSERT_NE(form, nullptr);
    et::advance(0.6f);
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "clearCalls");
    tapOn(child(form, "bt3"));
    EXPECT_EQ(recordedJavaCalls(), std::vector<std::string>{"share()"});
    tapOn(child(form, "bt4"));
    EXPECT_EQ(recordedJavaCalls(), (std::vector<std::string>{"share()", "showGoogleLeaderBoard(全球排行)"}));
    EXPECT_TRUE(ui()->isPopUpFormExit("lose"));
}

}  // namespace
}  // namespace boardforms_test
