// The runner's frame loop in process: input arrives before its frame through
// the GL view, the fixed clock moves with the frames, the top pop-up form's
// changes are reported, and the director's end stops the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventKeyboard.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/scene/Node.h"
#include "playerdata/DayNumber.h"
#include "tests/uicore/UICoreFixture.h"
#include "tools/runner/FrameLoop.h"

namespace {

using uicore_test::ui;

const char* kForms = R"([
    {"name": "pop", "elements": [{"name": "pop", "rect": [0, 0, 720, 1280]},
                                 {"name": "box", "rect": [200, 200, 100, 100]}]},
    {"name": "other", "elements": [{"name": "other", "rect": [0, 0, 720, 1280]},
                                   {"name": "x", "rect": [0, 0, 10, 10]}]}])";
const char* kControls = R"([
    {"name": "pop", "controls": [{"element": "box", "type": "T0"}]},
    {"name": "other", "controls": [{"element": "x", "type": "T0"}]}])";

// Local dates read in UTC for the life of the object.
class UtcZone {
public:
    UtcZone() {
        if (const char* tz = std::getenv("TZ")) _saved = tz, _had = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (_had)
            setenv("TZ", _saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string _saved;
    bool _had = false;
};

// What a node of the running scene saw, each with the number of frames of
// the loop run before it.
struct Seen {
    struct Input {
        std::string what;
        int framesBefore;
        engine::Vec2 point;
    };
    std::vector<Input> inputs;
    std::vector<int64_t> clockAtFrame;  // the engine clock in each frame's update
    std::vector<int> dayAtFrame;        // the game's day number in each frame's update
};

// The screen is 1.5 times the design area (1080 x 1920 over 720 x 1280), so
// a design point handed on as a screen point would arrive at two thirds of
// where it was meant.
class FrameLoopTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        start(1080, 1920);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        uicore_test::loadUI(kForms, kControls);
        probe = engine::Node::create();
        scene->addChild(probe);
        probe->schedule(
            [this](float) {
                ++updates;
                seen.clockAtFrame.push_back(engine::Clock::nowMicroseconds());
                seen.dayAtFrame.push_back(dayNumber());
            },
            "probe");

        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code, engine::Event*) {
            seen.inputs.push_back({"key " + std::to_string(code), updates, {}});
        };
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.inputs.push_back({"down", updates, t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen.inputs.push_back({"move", updates, t->getLocation()});
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen.inputs.push_back({"up", updates, t->getLocation()});
            if (endOnTouchUp) engine::Director::getInstance()->end();
        };
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithSceneGraphPriority(keys, probe);
        events->addEventListenerWithSceneGraphPriority(touches, probe);
    }

    void TearDown() override {
        engine::Clock::useSystem();
        uicore_test::UICoreTest::TearDown();
    }

    // Runs the loop with `hook` after each frame; the lines it printed.
    std::vector<std::string> run(const FramePlan& plan, const std::function<bool(long)>& hook = nullptr) {
        std::vector<std::string> lines;
        updates = 0;
        result = runFrameLoop(plan, hook, [&](const std::string& line) { lines.push_back(line); });
        return lines;
    }

    static ScriptedTouch touch(long frame, ScriptedTouch::Kind kind, float x, float y) {
        ScriptedTouch t;
        t.frame = frame;
        t.kind = kind;
        t.point = engine::Vec2(x, y);
        return t;
    }

    engine::Node* probe = nullptr;
    int updates = 0;
    bool endOnTouchUp = false;
    Seen seen;
    FrameLoopResult result;
};

using Kind = ScriptedTouch::Kind;

TEST_F(FrameLoopTest, BackKeysAndTouchesArriveBeforeTheirFrameAtTheirDesignPoints) {
    FramePlan plan;
    plan.frames = 6;
    plan.backAt = {4, 2, 2};
    plan.touches = {touch(1, Kind::Down, 100, 200), touch(1, Kind::Move, 150, 250),
                    touch(3, Kind::Up, 150, 250), touch(4, Kind::Tap, 650, 1200)};
    const std::vector<std::string> lines = run(plan);

    EXPECT_EQ(lines, (std::vector<std::string>{"frame 0: scene engine::Scene", "frame 2: back key released",
                                               "frame 2: back key released", "frame 4: back key released"}));
    const struct {
        const char* what;
        int framesBefore;
        float x, y;
    } want[] = {{"down", 1, 100, 200}, {"move", 1, 150, 250}, {"key 6", 2, 0, 0},     {"key 6", 2, 0, 0},
                {"up", 3, 150, 250},   {"key 6", 4, 0, 0},    {"down", 4, 650, 1200}, {"up", 4, 650, 1200}};
    ASSERT_EQ(seen.inputs.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.inputs[i].what, want[i].what);
        EXPECT_EQ(seen.inputs[i].framesBefore, want[i].framesBefore);
        if (seen.inputs[i].what.compare(0, 3, "key") == 0) continue;
        EXPECT_NEAR(seen.inputs[i].point.x, want[i].x, 0.01f);
        EXPECT_NEAR(seen.inputs[i].point.y, want[i].y, 0.01f);
    }
    EXPECT_EQ(result.framesRun, 6);
    EXPECT_FALSE(result.directorEnded);
}

// The clock a second before a leap day's midnight: the game's day number
// turns to 1 March after 60 frames, and every frame reads the epoch second
// plus the frames run, the same in a second run.
TEST_F(FrameLoopTest, AFixedClockMovesByTheFrameTimeAndGivesTheGameItsDay) {
    UtcZone utc;
    FramePlan plan;
    plan.frames = 120;
    plan.fixedClock = true;
    plan.clockSeconds = 1709251199;  // 2024-02-29 23:59:59 UTC
    run(plan);
    ASSERT_EQ(seen.clockAtFrame.size(), 120u);
    for (size_t n = 0; n < seen.clockAtFrame.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(seen.clockAtFrame[n], 1709251199LL * 1000000 + std::llround(n * 1e6 / 60));
        EXPECT_EQ(seen.dayAtFrame[n], n < 60 ? dayNumber(2024, 2, 29) : dayNumber(2024, 3, 1));
    }
    // After the loop the clock reads the end of the last frame.
    EXPECT_EQ(engine::Clock::nowMicroseconds(), 1709251201LL * 1000000);
    EXPECT_EQ(describeClock(), "1709251201 s since the epoch, local 2024-03-01 00:00:01");

    const Seen first = seen;
    seen = Seen();
    run(plan);
    EXPECT_EQ(seen.clockAtFrame, first.clockAtFrame);
    EXPECT_EQ(seen.dayAtFrame, first.dayAtFrame);
}

// Pop-ups opened and closed after frames (as a form's touch or timer does):
// a line for each change of the top form, by identity, none for the frames
// in between.
TEST_F(FrameLoopTest, EachChangeOfTheTopPopUpIsOneLine) {
    FramePlan plan;
    plan.frames = 12;
    const std::vector<std::string> lines = run(plan, [](long frame) {
        switch (frame) {
            case 1:
                ui()->popUpFormByName("pop", false);
                break;
            case 3:
                ui()->popUpFormByName("other", false);
                break;
            case 5:
                ui()->removePopUpForm();  // back to "pop" under it
                break;
            case 6:
                ui()->removePopUpForm();
                break;
            case 8:
                ui()->popUpFormByName("pop", false);
                break;
            case 9:  // closed and opened again under the same name
                ui()->removePopUpForm();
                ui()->popUpFormByName("pop", false);
                break;
            case 10:  // opened and closed within one frame gap: no change seen
                ui()->popUpFormByName("other", false);
                ui()->removePopUpForm();
                break;
        }
        return true;
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"frame 0: scene engine::Scene", "frame 1: top pop-up pop",
                                               "frame 3: top pop-up other", "frame 5: top pop-up pop",
                                               "frame 6: top pop-up none", "frame 8: top pop-up pop",
                                               "frame 9: top pop-up pop"}));
}

// Ended in a frame (as a timer or an action would) or by a touch between
// frames (as a quit button does): the next frame releases the scenes,
// "director ended" is the last line, and no hook runs after it. Either way
// frame 4 is the last one drawn.
class DirectorEndTest : public FrameLoopTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DirectorEndTest, TheDirectorsEndStopsTheLoopInTheFrameItTakesEffect) {
    const bool byTouch = GetParam();
    endOnTouchUp = byTouch;
    FramePlan plan;
    plan.frames = 20;
    plan.touches = {touch(5, Kind::Tap, 360, 640)};
    std::vector<long> hooked;
    const std::vector<std::string> lines = run(plan, [&](long frame) {
        hooked.push_back(frame);
        if (frame == 2) ui()->popUpFormByName("pop", false);
        if (frame == 4 && !byTouch) engine::Director::getInstance()->end();
        return true;
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"frame 0: scene engine::Scene", "frame 2: top pop-up pop",
                                               "director ended"}));
    EXPECT_TRUE(result.directorEnded);
    EXPECT_EQ(result.framesRun, 6);  // frames 0 to 4, and the one in which the end took effect
    EXPECT_EQ(hooked, (std::vector<long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(InAFrameOrByATouch, DirectorEndTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByATouch" : "InAFrame";
                         });

}  // namespace
