// The built runner run as a child process, the way scripts and the
// end-to-end runs use it: a bad touch script or option stops it before the
// first frame, a fixed clock repeats run after run, and the back key and
// scripted touches reach a form preview through the GL view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "tests/runner/RunnerChild.h"

namespace {

using runnertest::RunnerRun;
using runnertest::runRunner;

class RunnerProgram : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
};

// Each kind of bad line, with good and comment lines before it, and bad
// option values: status 2, a message naming the line, nothing launched.
TEST_F(RunnerProgram, ABadTouchLineOrFrameValueStopsItBeforeTheFirstFrame) {
    const std::string head = "# taps on the form\n10 tap 360 640\n\n";
    const struct {
        const char* script;  // nullptr: no script
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"12 press 1 1\n", {}, "touches.txt:4: unknown verb 'press' (want down, move, up or tap)"},
        {"12 tap 5\n", {}, "touches.txt:4: missing Y (want F down|move|up|tap X Y)"},
        {"12\n", {}, "touches.txt:4: missing verb"},
        {"twelve tap 1 1\n", {}, "touches.txt:4: frame 'twelve' is not a whole number"},
        {"12 move x 1\n", {}, "touches.txt:4: X 'x' is not a number"},
        {"-12 down 1 1\n", {}, "touches.txt:4: frame -12 is negative"},
        {nullptr, {"--touches", "no-such-touches.txt"}, "no-such-touches.txt: cannot be read"},
        {nullptr, {"--back-at", "-3"}, "--back-at wants a frame number, not '-3'"},
        {nullptr, {"--back-at", "soon"}, "--back-at wants a frame number, not 'soon'"},
        {nullptr, {"--frames", "lots"}, "--frames wants a frame number, not 'lots'"},
        {nullptr, {"--clock", "noon"}, "--clock wants an epoch second from 0 to 253402300799, not 'noon'"},
        {nullptr, {"--clock", "-1"}, "--clock wants an epoch second from 0 to 253402300799, not '-1'"},
        {nullptr, {"--teach", "3"}, "--teach wants N@F, a tutorial and a frame number, not '3'"},
        {nullptr, {"--teach", "3@-1"}, "--teach wants N@F, a tutorial and a frame number, not '3@-1'"},
        {nullptr, {"--teach", "@10"}, "--teach wants N@F, a tutorial and a frame number, not '@10'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        if (c.script) args = {"--touches", dir.write("touches.txt", head + c.script + "20 tap 1 1\n")};
        const RunnerRun run = runRunner(dir, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_TRUE(run.lines.empty()) << "nothing started: " << run.out;
    }
}

// A second before a leap day's midnight, in UTC: the runner reports the
// date the engine clock gives the game, the clock after the frames, and two
// runs print the same lines.
TEST_F(RunnerProgram, AFixedClockRepeatsRunAfterRun) {
    const std::vector<std::string> args{"--clock", "1709251199", "--frames", "90"};
    const RunnerRun first = runRunner(dir, args);
    const RunnerRun second = runRunner(dir, args);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_TRUE(
        first.has("runner: clock fixed at 1709251199 s since the epoch, local 2024-02-29 23:59:59, "
                  "1/60 s a frame"))
        << first.out;
    EXPECT_TRUE(first.has("runner: clock at 1709251200.500000 s since the epoch, local 2024-03-01 00:00:00"))
        << first.out;

    // Another second: the clock lines follow it, the frames stay the same.
    const RunnerRun other = runRunner(dir, {"--clock", "0", "--frames", "90"});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_TRUE(
        other.has("runner: clock fixed at 0 s since the epoch, local 1970-01-01 00:00:00, 1/60 s a frame"))
        << other.out;
    EXPECT_EQ(other.frameLines(), first.frameLines());
    EXPECT_FALSE(first.frameLines().empty());
}

// "ui_main" with the modal "ui_popup" over it on a screen twice the design
// area. A tap inside the pop-up's box keeps it and the back key (which no
// sample form handles) changes nothing; a tap outside the box closes it by
// the pop-up's own action. Read as screen pixels rather than design points,
// the first tap would fall outside the box and the second inside it.
TEST_F(RunnerProgram, TheBackKeyAndScriptedTouchesReachAFormPreview) {
    const std::string script = dir.write("touches.txt",
                                         "# inside the box, then outside it\n"
                                         "30 tap 360 640\n"
                                         "50 tap 650 1200\n");
    const RunnerRun run =
        runRunner(dir, {"--form", "ui_main", "--popup", "ui_popup", "--frame-size", "1440x2560", "--back-at",
                        "20", "--back-at", "40", "--touches", script, "--frames", "90"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.has("runner: view \"Marrowgate\" 1440x2560, design 720x1280")) << run.out;

    std::vector<std::string> frames = run.frameLines();
    // The boot's scenes come first; from the preview's scene on:
    auto preview = std::find(frames.begin(), frames.end(), "frame 10: scene kx::BaseScene");
    ASSERT_NE(preview, frames.end()) << run.out;
    frames.erase(frames.begin(), preview);
    ASSERT_EQ(frames.size(), 7u) << run.out;
    EXPECT_EQ(frames[0], "frame 10: scene kx::BaseScene");
    EXPECT_EQ(frames[1], "frame 10: form ui_main");
    EXPECT_EQ(frames[2], "frame 10: top pop-up ui_popup");
    EXPECT_EQ(frames[3], "frame 11: pop-up ui_popup");
    EXPECT_EQ(frames[4], "frame 20: back key released");
    EXPECT_EQ(frames[5], "frame 40: back key released");
    // The out action shrinks and fades the box over 0.15 s, then closes the
    // form.
    long closed = -1;
    ASSERT_EQ(std::sscanf(frames[6].c_str(), "frame %ld: top pop-up none", &closed), 1) << frames[6];
    EXPECT_GE(closed, 50 + engine::testing::framesFor(0.15f) - 1);
    EXPECT_LE(closed, 50 + engine::testing::framesFor(0.15f) + 1);
}

// The demo tutorial over its form, played as the end-to-end script plays it:
// the tap on the lit button is the tutorial's own simulated tap, which opens
// the pop-up; the script closes it through the lit "ok" and then taps
// anywhere. Every step is reported in the frame it was entered, then the end;
// a start while one runs and one past the tutorials are refused with the
// manager's reason.
TEST_F(RunnerProgram, ATutorialStartedOverAFormReportsEachStepAndItsEnd) {
    const std::string script = dir.write("touches.txt",
                                         "# the lit ok of the pop-up\n"
                                         "160 tap 360 556\n"
                                         "# anywhere, once the last highlight may be tapped\n"
                                         "200 tap 100 200\n");
    const RunnerRun run = runRunner(dir, {"--form", "teach_demo", "--teach", "3@10", "--teach", "0@20",
                                          "--teach", "9@260", "--touches", script, "--frames", "270"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> seen;
    for (const std::string& line : run.frameLines())
        if (line.find(": teach ") != std::string::npos || line.find(": top pop-up") != std::string::npos)
            seen.push_back(line);
    const std::vector<std::string> expected{
        "frame 10: teach 3 step 0 (type 4)",
        "frame 20: teach 0 not started: teach 3 is running",
        "frame 28: teach 3 step 1 (type 0)",
        "frame 120: top pop-up teach_popup",
        "frame 121: teach 3 step 2 (type 6)",
        "frame 160: top pop-up none",
        "frame 160: teach 3 step 3 (type 6)",
        "frame 200: teach 3 step 4 (type 2)",
        "frame 230: teach 3 step 5 (type 3)",
        "frame 247: teach end",
        "frame 260: teach 9 not started: the tutorial data holds teaches 0 to 3",
    };
    EXPECT_EQ(seen, expected) << run.out;
}

}  // namespace
